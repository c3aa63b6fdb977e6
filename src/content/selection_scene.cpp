#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/animal_catalogue.h"
#include "content/scenes.h"
#include "content/selection_stage.h"
#include "content/sounds.h"
#include "content/ui.h"
#include "menus/ButtonTweening.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Env_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "menus/panelDelay.h"
#include "menus/selectionMode.h"
#include "menus/selectionPanels.h"
#include "menus/tweenButtons.h"
#include "platform/audio.h"
#include "platform/class_info.h"
#include "state/Load_Scene.h"
#include "state/saved_keys.h"

// The selection scene: the environment screen, the animal-kind screen and one animal screen per
// kind, each with its 3D stage. The environment screen is the one shown when the scene opens;
// selectionPanels switches straight to an animal screen when a kind is still recorded.
//
//   Canvas/EnvPanel      two city cards with highlights, a next control under each, back, coins
//   Canvas/KindPanel     three kind cards with highlights, next, back, coins
//   Canvas/DinoPanel     (and GorillaPanel, SnakePanel) the animal screen over its stage
//   Canvas/EnvLoading    the 8-second panels of the environment and kind screens
//   Canvas/KindLoading
//   Dinos, Gorillas, Snakes   the stages: a stand per animal with its model, the camera, backdrops
namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr Color kGlow{1.0f, 0.86f, 0.2f, 1};
constexpr Color kWarning{1.0f, 0.35f, 0.3f, 1};

// Objects that take the menus' entrance motion and timed panels. Each slot is a full-size group
// at local (0, 0) holding one control, so that moving the slot moves the control:
//   slideDown      slides down into place each time it is shown (local y from 155 to 0)
//   slideSideways  slides sideways to local x 0, its place, each time it is shown
//   timedPanels    the loading panel fills its bar over the wait and then hides itself
struct EntranceMotion {
  std::vector<GameObject*> slideDown;
  std::vector<GameObject*> slideSideways;
  std::vector<std::pair<GameObject*, engine::Image*>> timedPanels;  // panel, its bar
  float timedPanelSeconds = selectionMode::kLoadingWait;
};

void addEntranceMotion(const EntranceMotion& motion) {
  for (GameObject* o : motion.slideDown) {
    engine::Vec3 p = o->transform().localPosition();
    o->transform().setLocalPosition({p.x, tweenButtons::kStartY, p.z});
    o->addComponent<tweenButtons>();
  }
  // The arrows come in from beyond their own side of the screen.
  constexpr float kSlideFrom = 240;  // reference pixels
  for (GameObject* o : motion.slideSideways) {
    bool left = o->name.rfind("Left", 0) == 0;
    engine::Vec3 p = o->transform().localPosition();
    o->transform().setLocalPosition({left ? -kSlideFrom : kSlideFrom, p.y, p.z});
    o->addComponent<ButtonTweening>().value = 0;
  }
  for (auto [panel, bar] : motion.timedPanels) {
    auto& delay = panel->addComponent<panelDelay>();
    delay.Bar = bar;
    delay.TimeDelay = motion.timedPanelSeconds;
  }
}

// Shows the catalogue name of the animal on show, following the animal screen's index.
class AnimalNameLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  keys::Kind kind = keys::Kind::Dino;
  std::function<int()> shownIndex;  // the screen's index of the animal on show

  void onEnable() override { refresh(); }
  void lateUpdate() override { refresh(); }

 private:
  void refresh() {
    engine::Text* text = label.get();
    if (!text || !shownIndex) return;
    const auto& animals = animalsOf(kind);
    int i = shownIndex();
    std::string name = i >= 0 && i < static_cast<int>(animals.size()) ? std::string(animals[i].name) : "";
    if (text->text != name) text->text = std::move(name);
  }
};

// Highlights the card of the kind whose flag is 1. The kind panel's opening and its kind buttons
// change the flags; the buttons refresh the highlight after their operation ran.
class KindHighlight : public engine::Component {
 public:
  std::array<engine::Ref<GameObject>, 3> glows;  // dinosaur, gorilla, snake

  void onEnable() override { refresh(); }
  void refresh() {
    auto& store = world().store();
    const keys::Kind kinds[] = {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake};
    for (int k = 0; k < 3; ++k)
      if (auto* glow = glows[k].get()) glow->setActive(store.getInt(keys::modeFlag(kinds[k])) == 1);
  }
};

const engine::Registration<AnimalNameLabel> kNameLabelRegistration([] {
  return engine::ClassBuilder<AnimalNameLabel>("AnimalNameLabel").field("label", &AnimalNameLabel::label).build();
});
const engine::Registration<KindHighlight> kKindHighlightRegistration([] {
  return engine::ClassBuilder<KindHighlight>("KindHighlight").op("refresh", &KindHighlight::refresh).build();
});

engine::Text& makeTitle(GameObject& parent, std::string text) {
  return bold(makeLabel(parent, "Title", std::move(text), 52, kTop, {0, -28}, {700, 76}));
}

/// A button that shows a sprite instead of a label; round when `round`.
engine::Button& makeIconButton(GameObject& parent, std::string name, const char* sprite, Vec2 anchor, Vec2 offset,
                               float size, bool round = true) {
  engine::Button& button = makeButton(parent, std::move(name), "");
  place(button, anchor, offset, {size, size});
  if (round) button.getComponent<engine::Image>()->sprite = kSpriteCircle;
  engine::Image& icon = makeImage(button.gameObject(), "Icon", sprite, {0.15f, 0.1f, 0.05f, 1});
  icon.raycastTarget = false;
  icon.preserveAspect = true;
  stretch(icon.gameObject(), size * 0.2f);
  return button;
}

engine::Button& makeBackButton(GameObject& parent) {
  return makeIconButton(parent, "BackButton", kSpriteArrowLeft, kTopLeft, {24, -24}, 96);
}

/// The coin balance in the top right corner: a coin and the number. Returns the number's text.
engine::Text& makeCoinCounter(GameObject& parent) {
  engine::Image& box = makeImage(parent, "Coins", kSpritePill, kShade);
  box.raycastTarget = false;
  place(box, kTopRight, {-24, -30}, {240, 70});
  engine::Image& coin = makeImage(box.gameObject(), "Coin", kSpriteCoin, kCoinGold);
  coin.raycastTarget = false;
  place(coin, kLeft, {10, 0}, {54, 54});
  engine::Text& number = bold(makeLabel(box.gameObject(), "CoinsText", "0", 36, kRight, {-22, 0}, {160, 60}));
  number.alignment = engine::TextAlign::Right;
  return number;
}

/// A big labelled button at the bottom centre, on a slot that the entrance motion slides down.
engine::Button& makeBigButton(GameObject& parent, std::string name, std::string label, Vec2 offset,
                              EntranceMotion& motion) {
  GameObject& slot = makeGroup(parent, name + "Slot");
  motion.slideDown.push_back(&slot);
  engine::Button& button = makeButton(slot, std::move(name), std::move(label));
  place(button, kBottom, offset, {340, 100});
  return button;
}

/// A full-screen loading panel, hidden, with a label and a bar that starts empty.
struct LoadingPanel {
  GameObject* panel;
  engine::Image* bar;
};

LoadingPanel makeLoadingPanel(GameObject& parent, std::string name, std::string label) {
  GameObject& panel = makePanel(parent, std::move(name), {0.05f, 0.06f, 0.1f, 0.94f});
  bold(makeLabel(panel, "Text", std::move(label), 56, kCenter, {0, 40}, {800, 90}));
  engine::Image& track = makeImage(panel, "Track", kSpritePill, {1, 1, 1, 0.15f});
  track.raycastTarget = false;
  place(track, kCenter, {0, -60}, {640, 36});
  engine::Image& bar = makeBar(track.gameObject(), "Bar", kGlow, 0);
  bar.sprite = kSpritePill;
  panel.setActive(false);
  return {&panel, &bar};
}

/// A message over the bottom controls (hidden); its wording is the screen's.
engine::Text& makeMessage(GameObject& parent, std::string name, std::string text) {
  engine::Text& message = makeText(parent, std::move(name), std::move(text), 34);
  message.bold = true;
  message.color = kWarning;
  engine::Image& back = message.gameObject().addComponent<engine::Image>();
  back.sprite = kSpritePill;
  back.color = {0, 0, 0, 0.7f};
  back.raycastTarget = false;
  place(message, kBottom, {0, 262}, {560, 64});
  message.gameObject().setActive(false);
  return message;
}

/// The price box over the bottom controls: a coin and the price. Returns the price's text; the
/// box is its parent.
engine::Text& makePriceBox(GameObject& parent, std::string name) {
  engine::Image& box = makeImage(parent, std::move(name), kSpritePill, kShade);
  box.raycastTarget = false;
  place(box, kBottom, {0, 176}, {300, 70});
  engine::Image& coin = makeImage(box.gameObject(), "Coin", kSpriteCoin, kCoinGold);
  coin.raycastTarget = false;
  place(coin, kLeft, {14, 0}, {52, 52});
  return bold(makeLabel(box.gameObject(), "Price", "0", 38, kCenter, {26, 0}, {220, 60}));
}

/// The browse arrows at the screen's sides, each on a slot that the entrance motion slides in.
std::pair<engine::Button*, engine::Button*> makeArrows(GameObject& parent, EntranceMotion& motion) {
  GameObject& leftSlot = makeGroup(parent, "LeftSlot");
  GameObject& rightSlot = makeGroup(parent, "RightSlot");
  motion.slideSideways.push_back(&leftSlot);
  motion.slideSideways.push_back(&rightSlot);
  engine::Button& left = makeIconButton(leftSlot, "LeftArrow", kSpriteArrowLeft, kLeft, {36, 0}, 116);
  engine::Button& right = makeIconButton(rightSlot, "RightArrow", kSpriteArrowRight, kRight, {-36, 0}, 116);
  return {&left, &right};
}

/// The loading panel of an animal screen, made last so that it is drawn over everything else on
/// the screen; the level grid loads behind it.
LoadingPanel finishWithLoading(GameObject& panel, Load_Scene& loader) {
  LoadingPanel loading = makeLoadingPanel(panel, "Loading", "LOADING...");
  loader.load = loading.panel;
  loader.filling = loading.bar;
  return loading;
}

/// Binds `button` to go on to the level grid: the screen's own step first, then the load.
void bindGoOn(engine::Button& button, engine::Component& screen, std::string step, Load_Scene& loader, int grid) {
  button.bind(screen, std::move(step));
  button.bind(loader, "load_screen", grid);
}

/// The back control of an animal screen: its own operation clears the kind, then the scene
/// switches back to the kind panel and hides the stage.
void bindBackToKinds(engine::Button& back, engine::Component& screen, std::string operation, GameObject& panel,
                     GameObject& stage, GameObject& kindPanel) {
  back.bind(screen, std::move(operation));
  engine::Ref<GameObject> p(&panel), s(&stage), k(&kindPanel);
  back.addListener([p, s, k] {
    if (auto* o = p.get()) o->setActive(false);
    if (auto* o = s.get()) o->setActive(false);
    if (auto* o = k.get()) o->setActive(true);
  });
}

void addNameLabel(GameObject& panel, GameObject& controls, keys::Kind kind, std::function<int()> shownIndex) {
  engine::Text& name = bold(makeLabel(controls, "AnimalName", "", 40, kTop, {0, -104}, {600, 56}));
  auto& label = panel.addComponent<AnimalNameLabel>();
  label.label = &name;
  label.kind = kind;
  label.shownIndex = std::move(shownIndex);
}

struct Screens {
  GameObject* canvas = nullptr;
  GameObject* envPanel = nullptr;
  GameObject* kindPanel = nullptr;
  GameObject* dinoPanel = nullptr;
  GameObject* gorillaPanel = nullptr;
  GameObject* snakePanel = nullptr;
  Stage dinos, gorillas, snakes;
  EntranceMotion motion;
  int levelGrid = 3;  // build index of the level grid
};

void buildEnvironmentScreen(Screens& s, LoadingPanel loading) {
  GameObject& panel = *s.envPanel;
  auto& screen = panel.addComponent<Env_Selection_ZR>();
  panel.addComponent<engine::AudioSource>();
  screen.buttonSound = sound("buttonClick");
  screen.envSelection = &panel;
  screen.modeSelection = s.kindPanel;
  screen.loading_panal = loading.panel;
  s.motion.timedPanels.push_back({loading.panel, loading.bar});

  makeTitle(panel, "CHOOSE A CITY");
  makeBackButton(panel).bind(screen, "backButton");
  screen.coinsText = &makeCoinCounter(panel);

  struct City {
    const char* name;
    const char* label;
    Color sky, ground;
    float x;
    const char* pick;
    const char* next;
  };
  const City cities[] = {
      {"City1", "TOON CITY", {0.45f, 0.78f, 0.95f, 1}, {0.98f, 0.62f, 0.25f, 1}, -290, "ENV1Selection", "next11"},
      {"City2", "URBAN CITY", {0.5f, 0.58f, 0.72f, 1}, {0.32f, 0.34f, 0.4f, 1}, 290, "ENV2Selection", "next22"},
  };
  for (int c = 0; c < 2; ++c) {
    const City& city = cities[c];
    // The highlight is a frame behind the card, drawn before it.
    engine::Image& glow = makeImage(panel, std::string(city.name) + "Glow", kSpriteRoundedRect, kGlow);
    glow.raycastTarget = false;
    place(glow, kCenter, {city.x, 20}, {500, 340});
    screen.GLOW.emplace_back(&glow.gameObject());

    engine::Button& card = makeButton(panel, city.name, "", screen, city.pick);
    place(card, kCenter, {city.x, 20}, {470, 310});
    card.getComponent<engine::Image>()->color = city.sky;
    engine::Image& ground = makeImage(card.gameObject(), "Picture", kSpriteRoundedRect, city.ground);
    ground.raycastTarget = false;
    place(ground, kBottom, {0, 0}, {470, 120});
    bold(makeLabel(card.gameObject(), "Name", city.label, 40, kBottom, {0, 30}, {440, 60}));

    // Each city's own next control stands under its card.
    engine::Button& next = makeButton(panel, c == 0 ? "Next1" : "Next2", "NEXT", screen, city.next);
    place(next, kCenter, {city.x, -230}, {300, 96});
    (c == 0 ? screen.next : screen.next1) = &next.gameObject();
  }
  // The first city is picked when the screen first shows.
  screen.GLOW[1]->setActive(false);
  screen.next1->setActive(false);
}

void buildKindScreen(Screens& s, LoadingPanel loading) {
  GameObject& panel = *s.kindPanel;
  auto& screen = panel.addComponent<selectionMode>();
  panel.addComponent<engine::AudioSource>();
  auto& highlight = panel.addComponent<KindHighlight>();  // after selectionMode: sees the flags it wrote
  screen.buttonSound = sound("buttonClick");
  screen.modeSelection = &panel;
  screen.envSelection = s.envPanel;
  screen.loadingadpanal = loading.panel;
  screen.dinoMode = {s.dinoPanel, s.dinos.root};
  screen.gorillaMode = {s.gorillaPanel, s.gorillas.root};
  screen.snakeMode = {s.snakePanel, s.snakes.root};
  s.motion.timedPanels.push_back({loading.panel, loading.bar});

  makeTitle(panel, "CHOOSE YOUR ANIMAL");
  makeBackButton(panel).bind(screen, "backButton");
  screen.coinsText = &makeCoinCounter(panel);

  struct Kind {
    const char* name;
    const char* label;
    const char* sprite;
    const char* pick;
    float x;
  };
  const Kind kinds[] = {
      {"Dino", "DINOSAUR", kSpriteDino, "Dino_Selection_ZR", -400},
      {"Gorilla", "GORILLA", kSpriteGorilla, "Gorilla_Selection_ZR", 0},
      {"Snake", "SNAKE", kSpriteSnake, "Snake_Selection_ZR", 400},
  };
  engine::Ref<KindHighlight> refresh(&highlight);
  for (int k = 0; k < 3; ++k) {
    const Kind& kind = kinds[k];
    engine::Image& glow = makeImage(panel, std::string(kind.name) + "Glow", kSpriteRoundedRect, kGlow);
    glow.raycastTarget = false;
    place(glow, kCenter, {kind.x, 30}, {364, 404});
    glow.gameObject().setActive(k == 0);
    highlight.glows[k] = &glow.gameObject();

    engine::Button& card = makeButton(panel, std::string(kind.name) + "Button", "", screen, kind.pick);
    place(card, kCenter, {kind.x, 30}, {340, 380});
    card.getComponent<engine::Image>()->color = {0.96f, 0.93f, 0.85f, 1};
    card.addListener([refresh] {
      if (auto* h = refresh.get()) h->refresh();
    });
    makeIcon(card.gameObject(), "Icon", kind.sprite, {0.2f, 0.45f, 0.25f, 1}, kTop, {0, -24}, {280, 250});
    bold(makeLabel(card.gameObject(), "Name", kind.label, 40, kBottom, {0, 24}, {320, 60}, {0.15f, 0.1f, 0.05f, 1}));
  }
  makeBigButton(panel, "NextButton", "NEXT", {0, 40}, s.motion).bind(screen, "nextButton");
}

void buildDinoScreen(Screens& s) {
  GameObject& panel = *s.dinoPanel;
  auto& screen = panel.addComponent<Dino_Selection_ZR>();
  panel.addComponent<engine::AudioSource>();
  screen.buttonSound = sound("buttonClick");
  const Stage& stage = s.dinos;
  screen.toonCity = stage.toonCity;
  screen.UrbanCity = stage.urbanCity;
  screen.mCam = stage.camera;
  screen.GOList = stage.models;
  screen.pos = stage.pos;
  screen.rot = stage.rot;
  for (const AnimalEntry& dino : animalsOf(keys::Kind::Dino))
    if (dino.index > 0) screen.totalAmount.push_back(dino.price);

  GameObject& controls = makeGroup(panel, "Controls");
  screen.PlayerSelectionPanel = &controls;
  makeTitle(controls, "CHOOSE YOUR DINOSAUR");
  addNameLabel(panel, controls, keys::Kind::Dino, [d = engine::Ref<Dino_Selection_ZR>(&screen)] {
    return d ? d->_currentID : 0;
  });
  bindBackToKinds(makeBackButton(controls), screen, "ButtonBack", panel, *stage.root, *s.kindPanel);
  auto [left, right] = makeArrows(controls, s.motion);
  left->bind(screen, "ShowPrevious");
  right->bind(screen, "ShowNext");

  engine::Text& price = makePriceBox(controls, "PriceBox");
  screen.amountToPurchase = &price;
  screen.amountBox = price.gameObject().parent();
  screen.messageBox = &makeMessage(controls, "Message", "NOT ENOUGH COINS!");

  auto& loader = panel.addComponent<Load_Scene>();
  // The buy controls of dinosaurs 1 to 9 share one place; the screen shows the one on show.
  GameObject& buySlot = makeGroup(controls, "BuySlot");
  s.motion.slideDown.push_back(&buySlot);
  const char* buyOps[] = {"BuyPlayer",  "BuyPlayer2", "BuyPlayer3", "BuyPlayer4", "BuyPlayer5",
                          "BuyPlayer6", "BuyPlayer7", "BuyPlayer8", "BuyPlayer9"};
  for (int n = 1; n <= 9; ++n) {
    engine::Button& buy = makeButton(buySlot, "BuyButton" + std::to_string(n), "BUY", screen, buyOps[n - 1], n);
    place(buy, kBottom, {0, 40}, {340, 100});
    buy.gameObject().setActive(false);
    screen.BuyButton.emplace_back(&buy.gameObject());
  }
  engine::Button& playBig = makeBigButton(controls, "PlayBigButton", "PLAY", {0, 40}, s.motion);
  bindGoOn(playBig, screen, "ButtonNexLevel", loader, s.levelGrid);
  screen.PlayBigButton = &playBig.gameObject();
  engine::Button& play = makeIconButton(controls, "PlayButton", kSpritePlay, kBottomRight, {-36, 36}, 120);
  bindGoOn(play, screen, "ButtonNexLevel", loader, s.levelGrid);
  screen.PlayButton = &play.gameObject();
  engine::Button& free = makeButton(controls, "SelectUnlockButton", "FREE DINO", screen, "selectUnlockObject");
  place(free, kBottomLeft, {36, 46}, {280, 84});
  free.gameObject().setActive(false);
  screen.SelectUnlockButton = &free.gameObject();

  // The coins stay outside the controls: going on hides the controls and the number separately.
  screen.scoretext = &makeCoinCounter(panel);
  screen.Loading = finishWithLoading(panel, loader).panel;
}

/// The four ownership controls of the gorilla and snake screens: play, buy, back to the free
/// animal, and the small play button.
struct OwnershipControls {
  engine::Button* play;
  engine::Button* buy;
  engine::Button* free;
  engine::Button* smallPlay;
};

OwnershipControls makeOwnershipControls(GameObject& controls, std::string freeLabel, EntranceMotion& motion) {
  OwnershipControls c{};
  c.play = &makeBigButton(controls, "PlayBigButton", "PLAY", {0, 40}, motion);
  c.buy = &makeBigButton(controls, "BuyButton", "BUY", {0, 40}, motion);
  c.buy->gameObject().setActive(false);
  c.free = &makeButton(controls, "SelectUnlockButton", std::move(freeLabel));
  place(*c.free, kBottomLeft, {36, 46}, {300, 84});
  c.free->gameObject().setActive(false);
  c.smallPlay = &makeIconButton(controls, "PlayButton", kSpritePlay, kBottomRight, {-36, 36}, 120);
  return c;
}

template <class Screen>
void buildPricedScreen(Screens& s, GameObject& panel, Screen& screen, const Stage& stage, keys::Kind kind,
                       const std::string& title, const std::string& freeLabel, std::string modeOperation,
                       std::vector<engine::Ref<GameObject>>& modelList, engine::Ref<engine::Text>& priceLabel,
                       std::vector<int>& prices, std::function<int()> shownIndex) {
  panel.addComponent<engine::AudioSource>();
  screen.buttonSound = sound("buttonClick");
  screen.toonCity = stage.toonCity;
  screen.UrbanCity = stage.urbanCity;
  screen.mCam = stage.camera;
  screen.pos = stage.pos;
  screen.rot = stage.rot;
  modelList = stage.models;
  for (const AnimalEntry& animal : animalsOf(kind)) prices.push_back(animal.price);

  GameObject& controls = makeGroup(panel, "Controls");
  makeTitle(controls, title);
  addNameLabel(panel, controls, kind, std::move(shownIndex));
  bindBackToKinds(makeBackButton(controls), screen, std::move(modeOperation), panel, *stage.root, *s.kindPanel);
  auto [left, right] = makeArrows(controls, s.motion);
  left->bind(screen, "ClickLeft");
  right->bind(screen, "ClickRight");
  priceLabel = &makePriceBox(controls, "PriceBox");
  screen.showMesssage = &makeMessage(controls, "Message", "NOT ENOUGH COINS!");

  auto& loader = panel.addComponent<Load_Scene>();
  OwnershipControls c = makeOwnershipControls(controls, freeLabel, s.motion);
  bindGoOn(*c.play, screen, "SelectButton", loader, s.levelGrid);
  c.buy->bind(screen, "buyButton");
  c.free->bind(screen, "selectUnlockObject");
  bindGoOn(*c.smallPlay, screen, "SelectButton", loader, s.levelGrid);
  screen.Buttons = {&c.play->gameObject(), &c.buy->gameObject(), &c.free->gameObject(), &c.smallPlay->gameObject()};

  screen.coinsText = &makeCoinCounter(panel);
  screen.loadingPanel = finishWithLoading(panel, loader).panel;
}

void buildGorillaScreen(Screens& s) {
  GameObject& panel = *s.gorillaPanel;
  auto& screen = panel.addComponent<Gorilla_Selection_ZR>();
  engine::Ref<Gorilla_Selection_ZR> ref(&screen);
  buildPricedScreen(s, panel, screen, s.gorillas, keys::Kind::Gorilla, "CHOOSE YOUR GORILLA", "FREE GORILLA", "Back",
                    screen.gorillaList, screen.gorillaPrize, screen.gorillaCost, [ref] { return ref ? ref->index : 0; });
  // A row of picks under the name, one per gorilla.
  GameObject& controls = *panel.find("Controls");
  const int count = static_cast<int>(screen.gorillaList.size());
  for (int i = 0; i < count; ++i) {
    engine::Button& pick = makeButton(controls, "Pick" + std::to_string(i), std::to_string(i + 1), screen, "moveCamera", i);
    pick.getComponent<engine::Image>()->sprite = kSpriteCircle;
    float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 80;
    place(pick, kTop, {x, -168}, {64, 64});
  }
}

void buildSnakeScreen(Screens& s) {
  GameObject& panel = *s.snakePanel;
  auto& screen = panel.addComponent<Snake_Selection_ZR>();
  engine::Ref<Snake_Selection_ZR> ref(&screen);
  buildPricedScreen(s, panel, screen, s.snakes, keys::Kind::Snake, "CHOOSE YOUR SNAKE", "FREE SNAKE", "Back",
                    screen.snakeList, screen.snakePrize, screen.snakeCost, [ref] { return ref ? ref->index : 0; });
}

}  // namespace

void buildPlayerSelection(engine::World& world) {
  Screens s;
  if (auto grid = world.catalogue().indexOf("Level_Selection")) s.levelGrid = *grid;

  // Stages side by side, far enough apart that one camera never sees another stage.
  s.dinos = makeStage(world, "Dinos", keys::Kind::Dino, {0, 0, 0}, {12, 3.2f, 9, 1.8f});
  s.gorillas = makeStage(world, "Gorillas", keys::Kind::Gorilla, {300, 0, 0}, {10, 2.2f, 6.5f, 1.3f});
  s.snakes = makeStage(world, "Snakes", keys::Kind::Snake, {600, 0, 0}, {8, 1.6f, 5, 0.4f});

  s.canvas = &makeCanvas(world);
  s.envPanel = &makePanel(*s.canvas, "EnvPanel", {0.13f, 0.4f, 0.6f, 1});
  s.kindPanel = &makePanel(*s.canvas, "KindPanel", {0.2f, 0.48f, 0.3f, 1});
  s.dinoPanel = &makeGroup(*s.canvas, "DinoPanel");
  s.gorillaPanel = &makeGroup(*s.canvas, "GorillaPanel");
  s.snakePanel = &makeGroup(*s.canvas, "SnakePanel");
  LoadingPanel envLoading = makeLoadingPanel(*s.canvas, "EnvLoading", "LOADING...");
  LoadingPanel kindLoading = makeLoadingPanel(*s.canvas, "KindLoading", "LOADING...");

  buildEnvironmentScreen(s, envLoading);
  buildKindScreen(s, kindLoading);
  buildDinoScreen(s);
  buildGorillaScreen(s);
  buildSnakeScreen(s);
  for (GameObject* hidden : {s.kindPanel, s.dinoPanel, s.gorillaPanel, s.snakePanel}) hidden->setActive(false);

  auto& panels = world.createObject("SelectionPanels").addComponent<selectionPanels>();
  panels.envPanel = s.envPanel;
  panels.modePanel = s.kindPanel;
  panels.dinoPanel = s.dinoPanel;
  panels.gorillaPanel = s.gorillaPanel;
  panels.snakePanel = s.snakePanel;
  panels.dinos = s.dinos.root;
  panels.gorillas = s.gorillas.root;
  panels.snakes = s.snakes.root;

  addEntranceMotion(s.motion);
}

}  // namespace content

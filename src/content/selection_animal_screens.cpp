#include <functional>
#include <string>
#include <vector>

#include "content/animal_catalogue.h"
#include "content/selection_parts.h"
#include "content/sounds.h"
#include "content/ui.h"
#include "menus/AnimalNameLabel.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/MainScript_ZR.h"
#include "menus/PurchaseConfirm.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/audio/audio.h"
#include "state/Load_Scene.h"
#include "state/saved_keys.h"

// The selection scene's animal screens, one per kind, each over its stage.
namespace content::selection {

namespace {

using engine::GameObject;

/// The loading panel of an animal screen, made last so that it is drawn over everything else on
/// the screen; the level grid loads behind it.
LoadingPanel finishWithLoading(GameObject& panel, Load_Scene& loader) {
  // The loader gets the panel and its bar here, so a screen must call this before a player can
  // press a control that loads.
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
  // The listener runs long after this function has returned, so it holds Refs and tests each one
  // on the click instead of keeping the plain references.
  engine::Ref<GameObject> p(&panel), s(&stage), k(&kindPanel);
  back.addListener([p, s, k] {
    if (auto* o = p.get()) o->setActive(false);
    if (auto* o = s.get()) o->setActive(false);
    if (auto* o = k.get()) o->setActive(true);
  });
}

// Names are copied in catalogue order and looked up by what `shownIndex` returns, so that order
// must match the screen's own numbering. A callback is used because the index changes as the
// player browses.
void addNameLabel(GameObject& panel, GameObject& controls, keys::Kind kind, std::function<int()> shownIndex) {
  engine::Text& name = bold(makeLabel(controls, "AnimalName", "", 40, kTop, {0, -104}, {600, 56}));
  auto& label = panel.addComponent<AnimalNameLabel>();
  label.label = &name;
  for (const AnimalEntry& animal : animalsOf(kind)) label.names.emplace_back(animal.name);
  label.shownIndex = std::move(shownIndex);
}

/// The banner and the flung coins that celebrate a purchase, hidden until one.
void addCelebration(GameObject& panel, PurchaseConfirm& confirm) {
  engine::Image& banner = makeImage(panel, "Celebration", kSpritePill, {0.1f, 0.12f, 0.18f, 0.94f});
  banner.raycastTarget = false;
  // Over the name, for a moment, so that the model hopping below stays in view.
  place(banner, kTop, {0, -88}, {720, 96});
  engine::Text& text = bold(makeLabel(banner.gameObject(), "Text", "", 50, kCenter, {0, 0}, {700, 80}, kCoinGold));
  constexpr int kSparks = 12;
  for (int i = 0; i < kSparks; ++i) {
    engine::Image& coin = makeIcon(banner.gameObject(), "Spark" + std::to_string(i), kSpriteCoin, kCoinGold, kCenter,
                                   {0, 0}, {40, 40});
    confirm.sparks.emplace_back(&coin.gameObject());
  }
  banner.gameObject().setActive(false);
  confirm.banner = &banner.gameObject();
  confirm.bannerText = &text;
}

/// The question before coins go on an animal, over the animal screen `panel` (whose audio source
/// it shares): the name, the price, the coins in hand, BUY and CANCEL.
PurchaseConfirm& addPurchaseQuestion(GameObject& panel) {
  auto& confirm = panel.addComponent<PurchaseConfirm>();
  confirm.buttonSound = sound("buttonClick");
  confirm.cheer = sound("Complete");
  addCelebration(panel, confirm);

  GameObject& question = makePanel(panel, "BuyConfirm", {0, 0, 0, 0.55f});
  engine::Image& box = makeImage(question, "Box", kSpriteRoundedRect, {0.1f, 0.12f, 0.18f, 0.96f});
  place(box, kCenter, {0, 0}, {640, 420});
  GameObject& b = box.gameObject();
  confirm.nameText = &bold(makeLabel(b, "Name", "", 52, kTop, {0, -26}, {600, 70}, kCoinGold));
  bold(makeLabel(b, "Question", "BUY THIS ANIMAL?", 30, kTop, {0, -96}, {600, 44}));
  makeIcon(b, "Coin", kSpriteCoin, kCoinGold, kCenter, {-100, 30}, {60, 60});
  engine::Text& price = bold(makeLabel(b, "Price", "", 52, kCenter, {55, 30}, {220, 70}));
  price.alignment = engine::TextAlign::Left;
  confirm.priceText = &price;
  confirm.coinsText = &makeLabel(b, "Coins", "", 28, kCenter, {0, -34}, {600, 40}, {0.8f, 0.82f, 0.86f, 1});
  engine::Button& buy = makeButton(b, "Buy", "BUY", confirm, "confirm");
  place(buy, kBottom, {-150, 66}, {260, 90});
  buy.isDefault = true;  // Enter buys, as the hint says, until an arrow moves the focus
  engine::Button& cancel = makeButton(b, "Cancel", "CANCEL", confirm, "cancel");
  cancel.cancel = true;
  place(cancel, kBottom, {150, 66}, {260, 90});
  cancel.getComponent<engine::Image>()->color = {0.75f, 0.77f, 0.8f, 1};
  makeLabel(b, "Keys", "ENTER: BUY     ESC: CANCEL", 22, kBottom, {0, 18}, {600, 34}, {0.7f, 0.72f, 0.76f, 1});
  question.setActive(false);
  confirm.panel = &question;
  return confirm;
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
  // Play and buy occupy the same spot, so one of them must be inactive at a time. Buy and the
  // free-animal control start inactive; the screen receives all four and can switch them.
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
  c.free->bind(screen, "selectUnlockObject");
  bindGoOn(*c.smallPlay, screen, "SelectButton", loader, s.levelGrid);
  screen.Buttons = {&c.play->gameObject(), &c.buy->gameObject(), &c.free->gameObject(), &c.smallPlay->gameObject()};

  screen.coinsText = &makeCoinCounter(panel);
  // The buy control asks first; the screen's own purchase runs once the player confirms.
  PurchaseConfirm& confirm = addPurchaseQuestion(panel);
  c.buy->bind(confirm, "ask");
  engine::Ref<Screen> ref(&screen);
  confirm.offer = [ref, kind] {
    Screen* on = ref.get();
    if (!on) return PurchaseConfirm::Offer{};
    const AnimalEntry* animal = animalAt(kind, on->index);
    return PurchaseConfirm::Offer{animal ? std::string(animal->name) : "", on->priceOf(on->index), MainScript_ZR::score,
                                  on->affords(on->index), on->index};
  };
  confirm.purchase = [ref] {
    if (Screen* on = ref.get()) on->buyButton();
  };
  confirm.owned = [ref](int i) { return ref && ref->owns(i); };
  confirm.model = [models = stage.models](int i) -> GameObject* {
    return i >= 0 && i < static_cast<int>(models.size()) ? models[static_cast<size_t>(i)].get() : nullptr;
  };
  screen.loadingPanel = finishWithLoading(panel, loader).panel;
}

}  // namespace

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
  std::vector<engine::Button*> buys;
  for (int n = 1; n <= 9; ++n) {
    engine::Button& buy = makeButton(buySlot, "BuyButton" + std::to_string(n), "BUY");
    place(buy, kBottom, {0, 40}, {340, 100});
    buy.gameObject().setActive(false);
    screen.BuyButton.emplace_back(&buy.gameObject());
    buys.push_back(&buy);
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
  // Each buy control asks first; the dinosaur's own buy entry runs once the player confirms.
  PurchaseConfirm& confirm = addPurchaseQuestion(panel);
  for (engine::Button* buy : buys) buy->bind(confirm, "ask");
  screen.keysTakenBy = confirm.panel;
  engine::Ref<Dino_Selection_ZR> ref(&screen);
  confirm.offer = [ref] {
    Dino_Selection_ZR* on = ref.get();
    if (!on) return PurchaseConfirm::Offer{};
    const int i = on->_currentID;
    const AnimalEntry* dino = animalAt(keys::Kind::Dino, i);
    return PurchaseConfirm::Offer{dino ? std::string(dino->name) : "", on->priceOf(i),
                                  on->world().store().getInt(keys::kScore), on->affords(i), i};
  };
  confirm.purchase = [ref] {
    Dino_Selection_ZR* on = ref.get();
    if (!on) return;
    // Each dinosaur on show has a buy operation of its own.
    switch (int i = on->_currentID) {
      case 1: on->BuyPlayer(i); break;
      case 2: on->BuyPlayer2(i); break;
      case 3: on->BuyPlayer3(i); break;
      case 4: on->BuyPlayer4(i); break;
      case 5: on->BuyPlayer5(i); break;
      case 6: on->BuyPlayer6(i); break;
      case 7: on->BuyPlayer7(i); break;
      case 8: on->BuyPlayer8(i); break;
      case 9: on->BuyPlayer9(i); break;
      default: break;
    }
  };
  confirm.owned = [ref](int i) { return ref && ref->owns(i); };
  confirm.model = [models = stage.models](int i) -> GameObject* {
    return i >= 0 && i < static_cast<int>(models.size()) ? models[static_cast<size_t>(i)].get() : nullptr;
  };
  screen.Loading = finishWithLoading(panel, loader).panel;
}

void buildGorillaScreen(Screens& s) {
  GameObject& panel = *s.gorillaPanel;
  auto& screen = panel.addComponent<Gorilla_Selection_ZR>();
  // Lets the label's callback below notice if the screen has been destroyed.
  engine::Ref<Gorilla_Selection_ZR> ref(&screen);
  buildPricedScreen(s, panel, screen, s.gorillas, keys::Kind::Gorilla, "CHOOSE YOUR GORILLA", "FREE GORILLA", "Back",
                    screen.gorillaList, screen.gorillaPrize, screen.gorillaCost, [ref] { return ref ? ref->index : 0; });
  // A row of picks under the name, one per gorilla.
  GameObject& controls = *panel.find("Controls");
  // The list is filled by buildPricedScreen, so this must come after that call; before it the
  // count would be 0 and no picks would appear.
  const int count = static_cast<int>(screen.gorillaList.size());
  for (int i = 0; i < count; ++i) {
    engine::Button& pick = makeButton(controls, "Pick" + std::to_string(i), std::to_string(i + 1), screen, "moveCamera", i);
    // Relies on the button's object carrying an Image, since the result is used without a test.
    pick.getComponent<engine::Image>()->sprite = kSpriteCircle;
    // Centres the row with 80 between picks: ten gorillas run from -4.5 * 80 = -360 to 360.
    // Dividing as float keeps an even count centred.
    float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 80;
    place(pick, kTop, {x, -168}, {64, 64});
  }
}

// Uses the shared layout as it is, without a row of picks, so the arrows are the controls for
// browsing here.
void buildSnakeScreen(Screens& s) {
  GameObject& panel = *s.snakePanel;
  auto& screen = panel.addComponent<Snake_Selection_ZR>();
  engine::Ref<Snake_Selection_ZR> ref(&screen);
  buildPricedScreen(s, panel, screen, s.snakes, keys::Kind::Snake, "CHOOSE YOUR SNAKE", "FREE SNAKE", "Back",
                    screen.snakeList, screen.snakePrize, screen.snakeCost, [ref] { return ref ? ref->index : 0; });
}

}  // namespace content::selection

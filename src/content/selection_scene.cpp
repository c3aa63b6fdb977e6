#include <array>
#include <string>

#include "ads/LoadingAdscript.h"
#include "ads/adsBannerManager.h"
#include "content/city_maps.h"
#include "content/links.h"
#include "content/scenes.h"
#include "content/selection_parts.h"
#include "content/sounds.h"
#include "content/ui.h"
#include "menus/Env_Selection_ZR.h"
#include "menus/KindHighlight.h"
#include "menus/selectionMode.h"
#include "menus/selectionPanels.h"
#include "platform/core/assets.h"
#include "platform/audio/audio.h"
#include "state/catalogue.h"

// The selection scene: the environment screen, the animal-kind screen and one animal screen per
// kind, each with its 3D stage. The environment screen is the one shown when the scene opens;
// selectionPanels switches straight to an animal screen when a kind is still recorded.
//
//   Canvas/EnvPanel      two city cards with highlights, a next control under each, back, coins
//   Canvas/KindPanel     three kind cards with highlights, next, back, coins
//   Canvas/DinoPanel     (and GorillaPanel, SnakePanel) the animal screen over its stage
//   Canvas/EnvLoading    the 8-second panels of the environment and kind screens, each with a
//   Canvas/KindLoading   banner for the promoted game (PromoBanner)
//   Dinos, Gorillas, Snakes   the stages: a stand per animal with its model, the camera, backdrops
namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using namespace selection;

/// The city's overhead map on its card, over the sky; a map file that cannot be read leaves the
/// card as plain colour and says why in the log.
void addCityMap(GameObject& card, const catalogue::City& city) {
  CityMap map = defineCityMap(engine::SpriteLibrary::global(), city.name, engine::assetPath(city.map));
  if (map.error) {
    card.world().log().write("content", "no map on the city card: " + *map.error);
    return;
  }
  GameObject& frame = makeGroup(card, "Map");
  place(frame, kCenter, {0, 38}, {206, 206});
  engine::Image& base = makeImage(frame, "Base", Color{0.76f, 0.74f, 0.69f, 1});
  base.raycastTarget = false;
  place(base, kCenter, {0, 0}, {206, 206});
  for (const CityMapLayer& layer : map.layers) {
    engine::Image& image = makeImage(frame, layer.sprite, layer.sprite, layer.color);
    image.raycastTarget = false;
    place(image, kCenter, {0, 0}, {200, 200});
  }
}

/// The wait of the environment and kind screens is the game's ad panel: it hides itself after
/// its eight seconds and carries a banner for the promoted game.
void addPromotedBanner(LoadingPanel loading) {
  loading.panel->addComponent<LoadingAdscript>();
  auto& banner = loading.panel->addComponent<adsBannerManager>();
  engine::Button& button = makeButton(*loading.panel, "PromoBanner", "TRY OUR NEW GAME!", banner, "gameURL",
                                      promotedGameLink());
  place(button, kBottom, {0, 48}, {620, 92});
  if (auto* label = button.gameObject().getComponentInChildren<engine::Text>()) label->fontSize = 32;
}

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

  // The cards of the catalogue's first two cities: what the screen's operations pick.
  struct Card {
    const char* name;
    float x;
    const char* pick;
    const char* next;
  };
  const Card cards[] = {{"City1", -290, "ENV1Selection", "next11"}, {"City2", 290, "ENV2Selection", "next22"}};
  for (int c = 0; c < 2; ++c) {
    const Card& city = cards[c];
    const catalogue::City& shown = catalogue::cities()[static_cast<size_t>(c)];
    auto colour = [](const std::array<float, 4>& v) { return Color{v[0], v[1], v[2], v[3]}; };
    // The highlight is a frame behind the card, drawn before it.
    engine::Image& glow = makeImage(panel, std::string(city.name) + "Glow", kSpriteRoundedRect, kGlow);
    glow.raycastTarget = false;
    place(glow, kCenter, {city.x, 20}, {500, 340});
    screen.GLOW.emplace_back(&glow.gameObject());

    engine::Button& card = makeButton(panel, city.name, "", screen, city.pick);
    place(card, kCenter, {city.x, 20}, {470, 310});
    card.getComponent<engine::Image>()->color = colour(shown.sky);
    engine::Image& ground = makeImage(card.gameObject(), "Picture", kSpriteRoundedRect, colour(shown.ground));
    ground.raycastTarget = false;
    place(ground, kBottom, {0, 0}, {470, 120});
    bold(makeLabel(card.gameObject(), "Name", shown.label, 40, kBottom, {0, 30}, {440, 60}));
    addCityMap(card.gameObject(), shown);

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

}  // namespace

void buildPlayerSelection(engine::World& world) {
  Screens s;
  if (auto grid = world.catalogue().indexOf("Level_Selection")) s.levelGrid = *grid;

  // Stages side by side, far enough apart that one camera never sees another stage.
  // Each view keeps its animal between the name (the gorilla's picks) and the price pill, and
  // inside the arrows. The gorillas and snakes stand far enough apart that no view shows a
  // neighbour, as their screens leave the other models shown; the dinosaur screen hides them.
  s.dinos = makeStage(world, "Dinos", keys::Kind::Dino, {0, 0, 0}, {12, 9, kAnimalScreenClear});
  s.gorillas = makeStage(world, "Gorillas", keys::Kind::Gorilla, {300, 0, 0}, {20, 8, kPickedScreenClear});
  s.snakes = makeStage(world, "Snakes", keys::Kind::Snake, {600, 0, 0}, {20, 14, kAnimalScreenClear});

  s.canvas = &makeMenuCanvas(world);
  s.envPanel = &makePanel(*s.canvas, "EnvPanel", {0.13f, 0.4f, 0.6f, 1});
  s.kindPanel = &makePanel(*s.canvas, "KindPanel", {0.2f, 0.48f, 0.3f, 1});
  s.dinoPanel = &makeGroup(*s.canvas, "DinoPanel");
  s.gorillaPanel = &makeGroup(*s.canvas, "GorillaPanel");
  s.snakePanel = &makeGroup(*s.canvas, "SnakePanel");
  LoadingPanel envLoading = makeLoadingPanel(*s.canvas, "EnvLoading", "LOADING...");
  LoadingPanel kindLoading = makeLoadingPanel(*s.canvas, "KindLoading", "LOADING...");

  addPromotedBanner(envLoading);
  addPromotedBanner(kindLoading);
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

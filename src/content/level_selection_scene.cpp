#include <string>
#include <utility>
#include <vector>

#include "content/scenes.h"
#include "content/sounds.h"
#include "content/ui.h"
#include "menus/ButtonTweening.h"
#include "menus/Level_Selection_Dino_ZR.h"
#include "menus/Level_Selection_Gorrila_ZR.h"
#include "menus/Level_Selection_Mode_ZR.h"
#include "menus/Level_Selection_Snake_ZR.h"
#include "menus/LevelCardLooks.h"
#include "menus/LevelStripLocks.h"
#include "menus/tweenButtons.h"
#include "platform/services/ad_mediation.h"
#include "platform/audio/audio.h"

// The level-selection scene: the chosen city under a flying camera, and per animal kind a mode
// panel (challenge, or free mode once all ten levels are open) and a level panel (the level
// card on show with its arrows and PLAY, and a strip of the ten levels). Only the chosen kind's
// panels are shown; the loading overlay and the locked-free-mode message are shared.
//
// Object paths, for scenarios (KIND is Dino, Gorilla or Snake):
//   Canvas/KIND/ModePanel/Back, .../Modes/ChallengeMode, .../Modes/FreeMode (its Lock overlay
//   answers a press while free mode is locked), Canvas/KIND/LevelPanel/Back, Left, Right, Play,
//   Open, Locked, LastOpen, LockedNote (Text), Cards/LevelN (Lock, Done, Number), Grid/LevelN (Lock,
//   Done), Canvas/KIND/Coins/Text,
//   Canvas/KINDHeader, Overlay/Message (Ok), Overlay/Loading (Bar/Fill),
//   Level_Selection/ToonCity, Level_Selection/UrbanCity, Level_Selection/CameraRig/LevelCamera.
namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

constexpr int kLevelCount = 10;

constexpr Color kInk{0.12f, 0.08f, 0.04f, 1};
constexpr Color kLockColor{0.95f, 0.85f, 0.35f, 1};
constexpr Color kTickGreen{0.2f, 0.7f, 0.3f, 1};

// A green disc with a white tick in the top left corner: the level was completed.
GameObject& makeTick(GameObject& parent, float size, Vec2 offset) {
  engine::Image& disc = makeIcon(parent, "Done", kSpriteCircle, kTickGreen, kTopLeft, offset, {size, size});
  makeIcon(disc.gameObject(), "Tick", kSpriteCheck, Color::white(), kCenter, {0, 0}, {size * 0.7f, size * 0.7f});
  disc.gameObject().setActive(false);
  return disc.gameObject();
}

struct KindLook {
  std::string name;   // the kind's group, "Dino"
  std::string title;  // banner text
  const char* sprite;
  Color color;  // cards and mode buttons
};

// What the three kinds share: the camera, the overlay and its message.
struct Shared {
  GameObject* camera = nullptr;
  GameObject* loading = nullptr;
  engine::Image* fill = nullptr;
  GameObject* message = nullptr;
};

engine::Image& imageOf(engine::Component& control) { return *control.gameObject().getComponent<engine::Image>(); }

void setColor(engine::Button& button, Color color) { imageOf(button).color = color; }

// A back control in the top left corner.
engine::Button& backButton(GameObject& parent, LevelGrid& grid, std::string operation) {
  engine::Button& back = makeButton(parent, "Back", "", grid, std::move(operation));
  back.cancel = true;  // Escape goes back
  place(back, kTopLeft, {24, -20}, {170, 64});
  makeIcon(back.gameObject(), "Arrow", kSpriteArrowLeft, kInk, kLeft, {14, 0}, {36, 36});
  bold(makeLabel(back.gameObject(), "Text", "BACK", 30, kRight, {-18, 0}, {100, 50}, kInk));
  return back;
}

// The camera's viewpoint over the city for level card i: from west to east, high and looking
// down, turning slowly from left to right.
struct Viewpoint {
  engine::Vec3 position;
  engine::Vec3 angles;  // Euler angles, degrees
};

Viewpoint viewpoint(int card) {
  auto i = static_cast<float>(card);
  return {{-40.0f + 9.0f * i, card % 2 ? 20.0f : 24.0f, -36.0f}, {32, -20.0f + 40.0f * i / (kLevelCount - 1), 0}};
}

void cameraPath(LevelGrid& grid) {
  for (int i = 0; i < kLevelCount; ++i) {
    Viewpoint v = viewpoint(i);
    grid.pos.push_back(v.position);
    grid.rot.push_back({v.angles.x, v.angles.y, v.angles.z, 0});
  }
}

void buildModePanel(GameObject& group, LevelGrid& grid, const KindLook& look, GameObject& levelPanel) {
  GameObject& panel = makeGroup(group, "ModePanel");
  backButton(panel, grid, "ButtonBack");
  bold(makeLabel(panel, "Heading", "CHOOSE A MODE", 46, kTop, {0, -112}, {800, 60}));

  // The two mode buttons drop in together each time the panel shows.
  GameObject& modes = makeGroup(panel, "Modes");
  modes.addComponent<tweenButtons>();

  engine::Button& challenge = makeButton(modes, "ChallengeMode", "", grid, "ChallengeMode");
  place(challenge, kCenter, {-220, -30}, {400, 280});
  setColor(challenge, look.color);
  makeIcon(challenge.gameObject(), "Icon", kSpriteStar, Color::white(), kTop, {0, -26}, {90, 90});
  bold(makeLabel(challenge.gameObject(), "Title", "CHALLENGE", 44, kCenter, {0, -14}, {360, 60}));
  bold(makeLabel(challenge.gameObject(), "Caption", "MISSIONS, LEVEL BY LEVEL", 22, kBottom, {0, 30}, {370, 40}));
  Ref<GameObject> modePanel = &panel, levels = &levelPanel;
  challenge.addListener([modePanel, levels] {
    if (modePanel) modePanel->setActive(false);
    if (levels) levels->setActive(true);
  });

  // Free mode stays greyed under its lock until the grid opens it; pressing the lock says why.
  engine::Button& free = makeButton(modes, "FreeMode", "", grid, "freeMode");
  place(free, kCenter, {220, -30}, {400, 280});
  setColor(free, look.color);
  free.interactable = false;
  engine::Image& lock = makeImage(free.gameObject(), "Lock", kSpriteRoundedRect, {0, 0, 0, 0.35f});
  lock.gameObject().addComponent<engine::Button>().bind(grid, "freeMode");
  makeIcon(lock.gameObject(), "Icon", kSpriteLock, kLockColor, kTopRight, {-16, -16}, {60, 60});
  makeIcon(free.gameObject(), "Icon", kSpritePlay, Color::white(), kTop, {0, -26}, {90, 90});
  bold(makeLabel(free.gameObject(), "Title", "FREE MODE", 44, kCenter, {0, -14}, {360, 60}));
  bold(makeLabel(free.gameObject(), "Caption", "ROAM FREE, NO MISSION", 22, kBottom, {0, 30}, {370, 40}));
  grid.freemode = &free.gameObject();
}

void buildLevelPanel(GameObject& panel, LevelGrid& grid, const KindLook& look, GameObject& modePanel) {
  engine::Button& back = backButton(panel, grid, "Mode_Back");
  Ref<GameObject> levels = &panel, modes = &modePanel;
  back.addListener([levels, modes] {
    if (levels) levels->setActive(false);
    if (modes) modes->setActive(true);
  });
  bold(makeLabel(panel, "Heading", "CHOOSE A LEVEL", 46, kTop, {0, -112}, {800, 60}));
  // Why a pressed level is locked, for a few seconds over the heading; clicks pass through it.
  engine::Image& note = makeImage(panel, "LockedNote", kSpritePill, {0.1f, 0.1f, 0.12f, 1});
  note.raycastTarget = false;
  place(note, kTop, {0, -108}, {900, 64});
  makeIcon(note.gameObject(), "Icon", kSpriteLock, kLockColor, kLeft, {20, 0}, {40, 40});
  engine::Text& reason = bold(makeLabel(note.gameObject(), "Text", "", 26, kCenter, {24, 0}, {820, 56}, kLockColor));
  note.gameObject().setActive(false);
  grid.lockedNote = &note.gameObject();
  grid.lockedText = &reason;

  // How each level stands shows on its card and its strip button: completed, open or locked.
  auto& looks = panel.addComponent<LevelCardLooks>();
  looks.grid = &grid;
  looks.openColor = look.color;
  looks.levels.resize(kLevelCount);

  // The cards share one place; the grid shows only the card of the level on show.
  GameObject& cards = makeGroup(panel, "Cards");
  for (int n = 1; n <= kLevelCount; ++n) {
    engine::Button& card = makeButton(cards, "Level" + std::to_string(n), "", grid, "Levels", n);
    place(card, kCenter, {0, 55}, {360, 210});
    setColor(card, look.color);
    makeIcon(card.gameObject(), "Lock", kSpriteLock, kInk, kTopRight, {-14, -14}, {64, 64});
    auto& level = looks.levels[static_cast<size_t>(n - 1)];
    level.faces.emplace_back(&imageOf(card));
    level.ticks.emplace_back(&makeTick(card.gameObject(), 64, {14, -14}));
    bold(makeLabel(card.gameObject(), "Title", "LEVEL", 32, kTop, {0, -22}, {300, 44}, kInk));
    bold(makeLabel(card.gameObject(), "Number", std::to_string(n), 110, kCenter, {0, -24}, {240, 130}, kInk));
    card.gameObject().setActive(false);
    grid.levelsContent.push_back(&card.gameObject());
  }

  engine::Button& left = makeButton(panel, "Left", "", grid, "ClickLeft");
  place(left, kCenter, {-290, 55}, {100, 100});
  imageOf(left).sprite = kSpriteArrowLeft;
  imageOf(left).color = Color::white();
  engine::Button& right = makeButton(panel, "Right", "", grid, "ClickRight");
  place(right, kCenter, {290, 55}, {100, 100});
  imageOf(right).sprite = kSpriteArrowRight;
  imageOf(right).color = Color::white();
  // The arrows slide in from further out to their places each time the panel shows.
  left.transform().setLocalPosition({-490, left.transform().localPosition().y, left.transform().localPosition().z});
  left.gameObject().addComponent<ButtonTweening>().value = -290;
  right.transform().setLocalPosition({490, right.transform().localPosition().y, right.transform().localPosition().z});
  right.gameObject().addComponent<ButtonTweening>().value = 290;

  // The controls of an open level (shown at first: the card shown first is always open) ...
  engine::Button& play = makeButton(panel, "Play", "PLAY", grid, "playButton");
  place(play, kCenter, {0, -110}, {320, 88});
  engine::Image& open = makeIcon(panel, "Open", kSpritePlay, kInk, kCenter, {134, 114}, {56, 56});
  // ... and of a locked one, which says why when pressed.
  engine::Image& locked = makeImage(panel, "Locked", kSpritePill, {0.25f, 0.25f, 0.28f, 0.95f});
  place(locked, kCenter, {0, -110}, {320, 88});
  locked.gameObject().addComponent<engine::Button>().bind(grid, "playButton");
  makeIcon(locked.gameObject(), "Icon", kSpriteLock, kLockColor, kLeft, {28, 0}, {50, 50});
  bold(makeLabel(locked.gameObject(), "Text", "LOCKED", 36, kCenter, {24, 0}, {220, 60}));
  locked.gameObject().setActive(false);
  engine::Button& lastOpen = makeButton(panel, "LastOpen", "HIGHEST OPEN LEVEL", grid, "unlockSelectButton");
  place(lastOpen, kCenter, {0, -192}, {420, 60});
  lastOpen.gameObject().find("Text")->getComponent<engine::Text>()->fontSize = 28;
  lastOpen.gameObject().setActive(false);
  grid.Buttons = {&play.gameObject(), &open.gameObject(), &locked.gameObject(), &lastOpen.gameObject()};

  // The strip of all ten levels: an open one starts at a press.
  GameObject& strip = makeGroup(panel, "Grid");
  auto& locks = strip.addComponent<LevelStripLocks>();
  for (int n = 1; n <= kLevelCount; ++n) {
    engine::Button& level = makeButton(strip, "Level" + std::to_string(n), "", grid, "Levels", n);
    place(level, kBottom, {(static_cast<float>(n) - 5.5f) * 92.0f, 30}, {78, 78});
    setColor(level, look.color);
    bold(makeLabel(level.gameObject(), "Number", std::to_string(n), 32, kCenter, {0, -2}, {70, 60}, kInk));
    engine::Image& lock = makeIcon(level.gameObject(), "Lock", kSpriteLock, kInk, kTopRight, {-3, -3}, {26, 26});
    auto& looked = looks.levels[static_cast<size_t>(n - 1)];
    looked.faces.emplace_back(&imageOf(level));
    looked.ticks.emplace_back(&makeTick(level.gameObject(), 28, {-4, 4}));
    locks.locks.push_back({grid.levelsContent[static_cast<size_t>(n - 1)]->children().front(), &lock.gameObject()});
  }
}

// A kind's two grid objects: its panels (carrying the grid) and its banner.
template <class Grid>
std::vector<Ref<GameObject>> buildKind(GameObject& canvas, const KindLook& look, const Shared& shared) {
  GameObject& group = makeGroup(canvas, look.name);
  group.setActive(false);
  auto& grid = group.addComponent<Grid>();
  group.addComponent<engine::AudioSource>();  // plays the grid's clicks
  grid.buttonSound = sound("buttonClick");
  grid.buttonSound1 = sound("buttonClick");
  grid.mCam = shared.camera;
  grid.loadingPannel = shared.loading;
  grid.filling = shared.fill;
  grid.showMessage = shared.message;
  cameraPath(grid);

  GameObject& levelPanel = makeGroup(group, "LevelPanel");
  levelPanel.setActive(false);
  buildModePanel(group, grid, look, levelPanel);
  buildLevelPanel(levelPanel, grid, look, *group.find("ModePanel"));

  engine::Image& coins = makeImage(group, "Coins", kSpritePill, kShade);
  place(coins, kTopRight, {-24, -20}, {240, 64});
  makeIcon(coins.gameObject(), "Icon", kSpriteCoin, kCoinGold, kLeft, {10, 0}, {48, 48});
  engine::Text& balance = bold(makeLabel(coins.gameObject(), "Text", "0", 34, kRight, {-20, 0}, {160, 56}));
  balance.alignment = engine::TextAlign::Right;
  grid.scoretext = &balance;

  GameObject& header = makeGroup(canvas, look.name + "Header");
  header.setActive(false);
  engine::Image& banner = makeImage(header, "Banner", kSpritePill, kShade);
  place(banner, kTop, {0, -20}, {440, 72});
  makeIcon(banner.gameObject(), "Icon", look.sprite, look.color, kLeft, {22, 0}, {90, 58});
  bold(makeLabel(banner.gameObject(), "Title", look.title, 38, kCenter, {40, 0}, {300, 56}));
  return {&group, &header};
}

void buildOverlay(engine::World& world, Shared& shared) {
  GameObject& overlay = makeMenuCanvas(world, 10, "Overlay");

  GameObject& message = makePanel(overlay, "Message", kShade);
  engine::Image& box = makeImage(message, "Box", kSpriteRoundedRect, {0.15f, 0.15f, 0.2f, 0.97f});
  place(box, kCenter, {0, 0}, {660, 300});
  makeIcon(box.gameObject(), "Icon", kSpriteLock, kLockColor, kTop, {0, -24}, {64, 64});
  bold(makeLabel(box.gameObject(), "Text", "FREE MODE OPENS ONCE ALL 10 LEVELS ARE UNLOCKED.", 28, kCenter, {0, 8},
                 {600, 100}));
  engine::Button& ok = makeButton(box.gameObject(), "Ok", "OK");
  ok.cancel = true;  // Escape closes the message too
  place(ok, kBottom, {0, 24}, {220, 72});
  Ref<GameObject> shown = &message;
  ok.addListener([shown] {
    if (shown) shown->setActive(false);
  });
  message.setActive(false);

  GameObject& loading = makePanel(overlay, "Loading", {0.04f, 0.05f, 0.08f, 0.94f});
  bold(makeLabel(loading, "Title", "LOADING...", 56, kCenter, {0, 70}, {700, 80}));
  engine::Image& bar = makeImage(loading, "Bar", kSpritePill, {0.2f, 0.2f, 0.24f, 1});
  bar.raycastTarget = false;
  place(bar, kCenter, {0, -20}, {720, 40});
  engine::Image& fill = makeBar(bar.gameObject(), "Fill", {1.0f, 0.78f, 0.18f, 1}, 0);
  fill.sprite = kSpritePill;
  stretch(fill.gameObject(), 5);
  bold(makeLabel(loading, "Tip", "STOMP, SMASH AND EAT YOUR WAY THROUGH THE CITY!", 26, kCenter, {0, -100}, {900, 44}));
  loading.setActive(false);

  shared.loading = &loading;
  shared.fill = &fill;
  shared.message = &message;
}

}  // namespace

void buildLevelSelection(engine::World& world) {
  GameObject& root = world.createObject("Level_Selection");
  auto& mode = root.addComponent<Level_Selection_Mode_ZR>();
  // The two cities' backdrops; their streets are built into them with the gameplay scenes.
  GameObject& toonCity = world.createObject("ToonCity", &root);
  toonCity.setActive(false);
  GameObject& urbanCity = world.createObject("UrbanCity", &root);
  urbanCity.setActive(false);
  mode.toonCity = &toonCity;
  mode.UrbanCity = &urbanCity;

  Shared shared;
  GameObject& rig = world.createObject("CameraRig", &root);
  shared.camera = &world.createObject("LevelCamera", &rig);
  // It waits over level 1; the grid flies it to the current level as it opens.
  shared.camera->transform().setLocalPosition(viewpoint(0).position);
  shared.camera->transform().setLocalEulerAngles(viewpoint(0).angles);

  GameObject& canvas = makeMenuCanvas(world);
  buildOverlay(world, shared);
  mode.dinoLevel_Selection_Dino_ZR =
      buildKind<Level_Selection_Dino_ZR>(canvas, {"Dino", "DINOSAUR", kSpriteDino, {0.45f, 0.8f, 0.3f, 1}}, shared);
  mode.gorillaLevel_Selection_Dino_ZR = buildKind<Level_Selection_Gorrila_ZR>(
      canvas, {"Gorilla", "GORILLA", kSpriteGorilla, {0.9f, 0.6f, 0.3f, 1}}, shared);
  mode.snakeLevel_Selection_Dino_ZR =
      buildKind<Level_Selection_Snake_ZR>(canvas, {"Snake", "SNAKE", kSpriteSnake, {0.35f, 0.78f, 0.75f, 1}}, shared);
  // The screen's opening is a moment for a full-screen ad.
  root.addComponent<engine::AdPanelTrigger>().panel = "LevelSelection";
}

}  // namespace content

#include <string>

#include "content/city_figures.h"
#include "content/city_maps.h"
#include "content/gameplay_parts.h"
#include "content/ui.h"
#include "level/GameDialogs.h"
#include "level/GameHandler.h"
#include "level/GameManager.h"
#include "level/Game_Dailogue.h"
#include "level/PanelKeys.h"
#include "level/StatementHandler.h"
#include "platform/services/ad_mediation.h"
#include "platform/core/class_info.h"
#include "platform/canvas/minimap.h"

// The HUD of a level (score, level, stamina, mission counters, minimap, controls) and its panels
// (mission, play, pause, completion, failure, break, loading), in the layout of a landscape phone.
namespace content {

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr engine::Color kPanelBox{0.1f, 0.12f, 0.16f, 0.92f};
constexpr engine::Color kGood{0.35f, 0.85f, 0.4f, 1};
constexpr engine::Color kBad{0.95f, 0.35f, 0.3f, 1};

/// Shows the level's running score as coins each time its panel opens.
class EarnedCoins : public engine::Component {
 public:
  void onEnable() override {
    if (auto* text = getComponent<engine::Text>()) text->text = "+" + std::to_string(GameHandler::currentscore) + " COINS";
  }
};
const engine::Registration<EarnedCoins> kEarnedCoins([] {
  return engine::ClassBuilder<EarnedCoins>("EarnedCoins").build();
});

/// A rounded box in the middle of a panel, for its title and buttons.
GameObject& panelBox(GameObject& panel, Vec2 size) {
  engine::Image& box = makeImage(panel, "Box", kSpriteRoundedRect, kPanelBox);
  place(box, kCenter, {0, 0}, size);
  return box.gameObject();
}

/// One mission counter: a caption and the count the city's components keep up to date.
GameObject& counter(GameObject& row, const std::string& name, const char* caption, engine::Ref<engine::Text>& count) {
  GameObject& group = makeGroup(row, name);
  place(group, kLeft, {10, 0}, {260, 44});
  makeLabel(group, "Caption", caption, 26, kLeft, {0, 0}, {170, 44}).alignment = engine::TextAlign::Left;
  engine::Text& shown = bold(makeLabel(group, "Count", "0", 30, kLeft, {175, 0}, {80, 44}));
  shown.alignment = engine::TextAlign::Right;
  count = &shown;
  group.setActive(false);
  return group;
}

GameObject& targetRow(GameObject& parent, const std::string& name, float y, engine::Text*& total) {
  GameObject& row = makeGroup(parent, name);
  place(row, kTopLeft, {0, y}, {360, 44});
  makeImage(row, "Back", kSpriteRoundedRect, kShade).raycastTarget = false;
  makeLabel(row, "Slash", "/", 30, kLeft, {262, 0}, {20, 44});
  total = &makeLabel(row, "Total", "0", 30, kLeft, {285, 0}, {70, 44});
  total->alignment = engine::TextAlign::Left;
  row.setActive(false);
  return row;
}

}  // namespace

LevelHud buildLevelHud(engine::World& world, Game_Dailogue& dialogue, GameHandler& handler, StatementHandler& statement,
                       GameManager& manager, GameDialogs& dialogs, const std::string& mapFile) {
  LevelHud hud;
  GameObject& canvas = makeCanvas(world, 0, "Canvas");
  makePopups(canvas);
  hud.canvas = &canvas;

  // Score and level, top left.
  GameObject& scoreBar = makeGroup(canvas, "ScoreBar");
  place(scoreBar, kTopLeft, {20, -16}, {300, 56});
  makeImage(scoreBar, "Back", kSpritePill, kShade).raycastTarget = false;
  makeIcon(scoreBar, "Coin", kSpriteCoin, kCoinGold, kLeft, {8, 0}, {44, 44});
  engine::Text& score = bold(makeLabel(scoreBar, "Score", "0", 36, kLeft, {64, 0}, {220, 56}, kCoinGold));
  score.alignment = engine::TextAlign::Left;
  GameObject& levelBox = makeGroup(canvas, "LevelBox");
  place(levelBox, kTop, {0, -16}, {220, 56});
  makeImage(levelBox, "Back", kSpritePill, kShade).raycastTarget = false;
  makeLabel(levelBox, "Caption", "LEVEL", 28, kLeft, {20, 0}, {110, 56});
  engine::Text& levelNumber = bold(makeLabel(levelBox, "Level", "1", 36, kLeft, {135, 0}, {70, 56}));

  // Stamina: the kind's bar with the energy that attacks spend.
  engine::Image& stamina = makeImage(canvas, "StaminaBar", kSpriteRoundedRect, {0, 0, 0, 0.45f});
  place(stamina, kTopLeft, {20, -84}, {300, 26});
  engine::Image& energy = makeBar(stamina.gameObject(), "HealthBar", {0.95f, 0.35f, 0.15f, 1}, 1);
  stamina.gameObject().setActive(false);

  // Mission rows under it: the first target (animals or buses), the second (pedestrians or
  // buildings); each row shows the counter of the level's kind of target.
  GameObject& mission = makeGroup(canvas, "levelingBar");
  place(mission, kTopLeft, {20, -122}, {360, 100});
  engine::Text *first = nullptr, *second = nullptr;
  GameObject& row0 = targetRow(mission, "Row0", 0, first);
  GameObject& row1 = targetRow(mission, "Row1", -50, second);
  GameObject& animals = counter(row0, "Animals", "ANIMALS", dialogue.animalsText);
  GameObject& buses = counter(row0, "Buses", "BUSES", dialogue.busesCountText);
  GameObject& people = counter(row1, "People", "PEOPLE", dialogue.pedestriansText);
  GameObject& buildings = counter(row1, "Buildings", "BUILDINGS", dialogue.buildingsCountText);
  dialogue.totalTargetText = first;
  dialogue.totalTarget1Text = second;
  dialogue.targets = {&animals, &people, &buses, &buildings};
  dialogue.checkTargets = {&row0, &row1};

  GameObject& pointsBar = makeGroup(canvas, "pointsBar");
  place(pointsBar, kTopLeft, {20, -228}, {300, 40});
  makeImage(pointsBar, "Back", kSpriteRoundedRect, kShade).raycastTarget = false;
  dialogue.pointsText = &makeLabel(pointsBar, "Points", "0 / 0", 26, kCenter, {0, 0}, {300, 40});

  engine::Text& info = makeLabel(canvas, "MissionInfo", "", 24, kTop, {0, -84}, {700, 60});
  engine::Button& infoButton = makeButton(canvas, "infoButton", "?", statement, "message");
  place(infoButton, kTop, {150, -16}, {56, 56});
  engine::Text& message = makeText(canvas, "Message", "NOT ENOUGH ENERGY! EAT TO FILL THE BAR.", 34);
  place(message, kCenter, {0, 120}, {900, 60});
  message.gameObject().setActive(false);

  // Pause, camera and the minimap, top right.
  engine::Button& pause = makeButton(canvas, "PauseButton", "II", dialogue, "DailoguePause");
  place(pause, kTopRight, {-20, -16}, {70, 70});
  engine::Button& cameraButton = makeButton(canvas, "CameraButton", "CAM");
  place(cameraButton, kTopRight, {-100, -16}, {90, 70});
  engine::Image& mapBack = makeImage(canvas, "MiniMap", kSpriteCircle, {0.08f, 0.1f, 0.12f, 0.7f});
  place(mapBack, kTopRight, {-20, -100}, {200, 200});
  mapBack.raycastTarget = false;
  auto& minimap = mapBack.gameObject().addComponent<engine::MinimapController>();
  minimap.range = 90;
  // The streets first, so that the player's arrow and the markers lie over them.
  if (auto problem = addCityGround(minimap, mapFile)) world.log().write("content", "no streets on the minimap: " + *problem);
  minimap.playerIcon = &makeIcon(mapBack.gameObject(), "Player", kSpriteArrowUp, {1, 1, 1, 1}, kCenter, {0, 0}, {22, 22})
                            .gameObject();

  // The controls: stick, movement buttons, and the attack controls of every animal.
  GameObject& controls = makeGroup(canvas, "Controls");
  makeJoystick(controls, "Joystick");
  struct Pad {
    const char* name;
    const char* label;
    Vec2 offset;
  };
  for (Pad p : {Pad{"Jump", "JUMP", {-60, 60}}, Pad{"Sprint", "RUN", {-210, 60}}, Pad{"Fire", "FIRE", {-60, 210}}})
    place(makeInputButton(controls, p.name, p.name, p.label, 130), kBottomRight, p.offset, {130, 130});
  hud.controls = &controls;
  hud.attacks = &makeGroup(controls, "Attacks");

  // The countdown to a break and the play button.
  GameObject& timer = makeGroup(canvas, "Timer");
  place(timer, kCenter, {0, 200}, {120, 120});
  engine::Image& timerRing = makeImage(timer, "Ring", kSpriteCircle, {0.95f, 0.75f, 0.2f, 0.9f});
  timerRing.fillMethod = engine::FillMethod::Radial;
  engine::Text& timerText = bold(makeLabel(timer, "Count", "5", 56, kCenter, {0, 0}, {120, 120}));
  timer.setActive(false);

  // The panels draw above the HUD and stay when it is hidden.
  GameObject& panels = makeCanvas(world, 1, "Panels");
  GameObject& statementPanel = makePanel(panels, "StatementPanel", {0, 0, 0, 0.35f});
  GameObject& statementBox = panelBox(statementPanel, {900, 300});
  statementPanel.addComponent<engine::AdHold>().reason = "mission";  // no ad over the typed mission
  bold(makeLabel(statementBox, "Title", "MISSION", 40, kTop, {0, -20}, {800, 60}, kCoinGold));
  engine::Text& missionText = makeLabel(statementBox, "Text", "", 34, kCenter, {0, 10}, {840, 120});
  engine::Button& start = makeButton(statementBox, "Start", "START", statement, "startMission");
  place(start, kBottom, {0, 24}, {260, 80});
  // The play button comes up over the mission while time stands still.
  engine::Button& play = makeButton(panels, "PlayButton", "PLAY", manager, "StartGame");
  place(play, kCenter, {0, -240}, {300, 100});
  play.gameObject().setActive(false);

  GameObject& pausePanel = makePanel(panels, "PausePanel");
  GameObject& pauseBox = panelBox(pausePanel, {520, 460});
  pausePanel.addComponent<engine::AdPanelTrigger>().panel = "Pause";
  bold(makeLabel(pauseBox, "Title", "PAUSED", 48, kTop, {0, -24}, {480, 70}));
  engine::Button& resume = makeButton(pauseBox, "Resume", "RESUME", dialogue, "Resume_btn");
  place(resume, kCenter, {0, 40}, {340, 80});
  place(makeButton(pauseBox, "Restart", "RESTART", dialogue, "Restart"), kCenter, {0, -60}, {340, 80});
  place(makeButton(pauseBox, "Menu", "MAIN MENU", dialogue, "Btn_Main"), kCenter, {0, -160}, {340, 80});

  // Completion and failure use the in-level controller's own references: success by eating
  // ends on it.
  GameObject& completePanel = makePanel(panels, "CompletePanel", {0, 0, 0, 0.25f});
  GameObject& completeBox = panelBox(completePanel, {560, 470});
  completePanel.addComponent<engine::AdPanelTrigger>().panel = "Success";
  bold(makeLabel(completeBox, "Title", "LEVEL COMPLETE!", 48, kTop, {0, -24}, {520, 70}, kGood));
  makeLabel(completeBox, "Earned", "", 32, kTop, {0, -90}, {520, 44}, kCoinGold).gameObject().addComponent<EarnedCoins>();
  engine::Button& next = makeButton(completeBox, "Next", "NEXT", dialogue, "Btn_Next");
  place(next, kCenter, {0, 50}, {340, 80});
  place(makeButton(completeBox, "Restart", "RESTART", dialogue, "Restart"), kCenter, {0, -45}, {340, 80});
  place(makeButton(completeBox, "Menu", "MAIN MENU", dialogue, "Btn_Main"), kCenter, {0, -140}, {340, 80});

  GameObject& failedPanel = makePanel(panels, "FailedPanel");
  GameObject& failedBox = panelBox(failedPanel, {560, 380});
  failedPanel.addComponent<engine::AdPanelTrigger>().panel = "Failure";
  bold(makeLabel(failedBox, "Title", "LEVEL FAILED", 48, kTop, {0, -24}, {520, 70}, kBad));
  // What ended the level; a defender's catch puts its own line here.
  engine::Text& failReason = makeLabel(failedBox, "Reason", "Your animal fell", 30, kTop, {0, -96}, {520, 44});
  engine::Button& retry = makeButton(failedBox, "Restart", "RESTART", dialogue, "Restart");
  place(retry, kCenter, {0, 0}, {340, 80});
  place(makeButton(failedBox, "Menu", "MAIN MENU", dialogue, "Btn_Main"), kCenter, {0, -100}, {340, 80});

  GameObject& rate = makePanel(panels, "Rate");
  GameObject& rateBox = panelBox(rate, {620, 340});
  bold(makeLabel(rateBox, "Title", "ENJOYING STOMPTOWN?", 40, kTop, {0, -30}, {580, 60}));
  engine::Button& rateNow = makeButton(rateBox, "RateNow", "RATE US", manager, "OnRate");
  place(rateNow, kCenter, {-140, -40}, {240, 80});
  place(makeButton(rateBox, "Later", "LATER", manager, "OnLater"), kCenter, {140, -40}, {240, 80});
  GameObject& ad = makePanel(panels, "CAdd");
  GameObject& adBox = panelBox(ad, {620, 340});
  bold(makeLabel(adBox, "Title", "BREAK TIME", 40, kTop, {0, -30}, {580, 60}));
  engine::Button& closeAd = makeButton(adBox, "Close", "CONTINUE", manager, "closeCAdds");
  place(closeAd, kCenter, {0, -40}, {300, 80});

  // The loading overlay: the city loaders fill its bar; the selection loader climbs its slider.
  GameObject& loading = makePanel(panels, "Loading", {0.02f, 0.03f, 0.05f, 1});
  bold(makeLabel(loading, "Title", "LOADING...", 48, kCenter, {0, 60}, {600, 80}));
  engine::Image& fill = makeBar(loading, "Bar", {1, 0.8f, 0.1f, 1});
  place(fill, kCenter, {0, -40}, {600, 24});
  engine::Slider& slider = makeSlider(loading, "Slider");
  place(slider, kCenter, {0, -100}, {600, 24});
  engine::Text& percent = makeLabel(loading, "Percent", "", 28, kCenter, {0, -150}, {300, 50});
  // The next button opens the overlay for either loader.
  next.addListener([overlay = engine::Ref<GameObject>(&loading)] {
    if (GameObject* o = overlay.get()) o->setActive(true);
  });

  for (GameObject* p : {&pausePanel, &completePanel, &failedPanel, &rate, &ad, &loading}) p->setActive(false);

  // Wiring.
  auto wire = [&](Game_Dailogue& d) {
    d.load = &loading;
    d.filling = &fill;
    d.loadingSlider = &slider;
    d.loadingText = &percent;
    d.UIcanvas = &canvas;
    d.ScoreBar = &scoreBar;
    d.StaminaBar = &stamina.gameObject();
    d.Controls = &controls;
    d.PauseButton = &pause.gameObject();
    d.CameraButton = &cameraButton.gameObject();
    d.pointsBar = &pointsBar;
    d.levelingBar = &mission;
    d.infoButton = &infoButton.gameObject();
    d.messageText = &message.gameObject();
    d.miniMap = &mapBack.gameObject();
    d.HealthBar = &energy;
    d.CompletePanel = &completePanel;
    d.FailedPanel = &failedPanel;
    d.failReason = &failReason;
    d.PausePanel = &pausePanel;
  };
  wire(dialogue);
  handler.targets = dialogue.targets;
  handler.checkTargets = dialogue.checkTargets;
  wire(handler);
  handler.SText = &score;
  handler.Level = &levelNumber;

  statement.statementPanel = &statementPanel;
  statement.controls = &controls;
  statement.missionTextMesh = &missionText;
  statement.missionMessageTextMesh = &info;

  manager.PlayButton = &play.gameObject();
  manager.TimerParent = &timer;
  manager.TimerTxt = &timerText;
  manager.TimerImg = &timerRing;
  manager.Controls = &controls;
  manager.Rate = &rate;
  manager.CAdd = &ad;
  dialogs.mobileControls = &controls;
  dialogs.PauseBtn = &pause.gameObject();
  dialogs.failedPanel = &failedPanel;

  auto& keysOf = world.createObject("PanelKeys").addComponent<PanelKeys>();
  keysOf.pause = &pause;
  keysOf.panels = {{&statementPanel, &start}, {&play.gameObject(), &play}, {&pausePanel, &resume, true},
                   {&completePanel, &next},   {&failedPanel, &retry},     {&rate, &rateNow},
                   {&ad, &closeAd}};
  return hud;
}

}  // namespace content

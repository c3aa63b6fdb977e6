/*
 * Builds a whole level from bare objects so that tests can step it and read its state. The
 * constructor writes the saved keys and the selected animal, then loads scene 4 or 5, whose
 * builder creates the objects and wires the level components to them. That order matters: the
 * saved state has to be in place before the components start. The world owns all objects, and the
 * rig's raw pointers are borrowed views that build() sets again at each load of a level scene.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level/GameDialogs.h"
#include "level/GameHandler.h"
#include "level/GameManager.h"
#include "level/Game_Dailogue.h"
#include "level/ScriptHolder.h"
#include "level/ScriptHolder_Three.h"
#include "level/ScriptHolder_Two.h"
#include "level/StatementHandler.h"
#include "level/rotateCamera.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Level_Selection_Dino_ZR.h"
#include "menus/Level_Selection_Gorrila_ZR.h"
#include "menus/Level_Selection_Snake_ZR.h"
#include "menus/MainScript_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/graphics/camera.h"
#include "platform/canvas/minimap.h"
#include "state/Globalscript.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

namespace level_test {

/// What the level is started with: the saved keys the menus would have written.
struct Start {
  keys::Kind kind = keys::Kind::Dino;
  int level = 1;
  bool challenge = true;
  // Counted from 0, like the AnimalN objects under each kind's root: Dino has 0 to 11, Gorilla and
  // Snake 0 to 9.
  int selected = 0;  // playerSelectionIndex of the kind
  int env = 1;       // 1 or 2 writes that city's flag; 0 neither
  bool rootsLast = false;  // the kinds' roots come after the controllers, the chosen one active: it starts last
};

/// A gameplay scene of plain objects at build index 4 (and 5), with every level component wired
/// to its widgets. Scenes 0 to 3 are empty stand-ins named as the game's, so loads by name and
/// index resolve. Each frame is 0.1 s unless told otherwise.
struct LevelRig {
  std::unique_ptr<engine::World> world;
  Start start;
  // Set while the scene is built.
  Game_Dailogue* dialogue = nullptr;
  // Also a Game_Dailogue, so it gets the same wiring as dialogue and shares its widgets.
  GameHandler* handler = nullptr;
  StatementHandler* statement = nullptr;
  // Stays null, as does dialogs, when the rig is built without a manager; tests that use either
  // need the default.
  GameManager* manager = nullptr;
  GameDialogs* dialogs = nullptr;
  engine::MinimapController* map = nullptr;
  std::vector<engine::GameObject*> dinos, gorillas, snakes, spawnPoints;
  bool withManager = true;

  explicit LevelRig(Start s, bool manager = true) : start(s), withManager(manager) {
    // The lambda keeps the rig's address for later loads, so the rig must stay where it was
    // constructed: after a move, build() would still write to the old object.
    auto level = [this](engine::World& w) { build(w); };
    auto empty = [](engine::World&) {};
    world = testing_support::makeWorld({{"Splash", empty},
                                        {"MainMenu_ZR", empty},
                                        {"Player_Selection_ZR", empty},
                                        {"Level_Selection", empty},
                                        {"ENV1", level},
                                        {"ENV2", level}});
    engine::KeyValueStore& store = world->store();
    // The mode and level go under the chosen kind's own keys, while challenge and free mode are
    // written as opposites. {Gorilla, 4, false} gives level 4 for Gorilla, challenge 0 and free 1.
    store.setInt(keys::modeFlag(s.kind), 1);
    store.setInt(keys::currentLevel(s.kind), s.level);
    store.setInt(keys::kChallengeMode, s.challenge ? 1 : 0);
    store.setInt(keys::kFreeMode, s.challenge ? 0 : 1);
    if (s.env == 1) store.setInt(keys::kEnv1, 1);
    if (s.env == 2) store.setInt(keys::kEnv2, 1);
    // These indices are static and outlast the rig. Only the started kind's index is set; the
    // other two keep whatever they held before.
    switch (s.kind) {
      case keys::Kind::Dino: Dino_Selection_ZR::playerSelectionIndex = s.selected; break;
      case keys::Kind::Gorilla: Gorilla_Selection_ZR::playerSelectionIndex = s.selected; break;
      case keys::Kind::Snake: Snake_Selection_ZR::playerSelectionIndex = s.selected; break;
    }
    // The index is the position in the scene table above: 4 is ENV1, 5 is ENV2. With env 0 the
    // level is still ENV1, but neither city flag is written.
    world->loadScene(s.env == 2 ? 5 : 4);
  }

  void frames(int n, float dt = 0.1f) { testing_support::run(*world, n, dt); }
  void seconds(float s, float dt = 0.1f) { testing_support::runSeconds(*world, s, dt); }
  engine::KeyValueStore& store() { return world->store(); }
  float timeScale() { return world->time().timeScale(); }
  // Passing true lets the search reach inactive objects too, which the hidden panels need.
  engine::GameObject* find(const std::string& path) { return world->find(path, true); }
  // Looks at the object's own flag alone, so a child under a hidden parent still counts as shown.
  // A path that finds nothing gives false, just like a hidden object.
  bool shown(const std::string& path) {
    engine::GameObject* o = find(path);
    return o && o->activeSelf();
  }
  /// Presses the play button of the game-flow manager after its half-second gate.
  void play() {
    // Six frames of 0.1 s carry the clock past the half second. Without a manager this only waits.
    seconds(0.6f);
    if (manager) manager->StartGame();
  }

 private:
  // The active flag is set before the object is returned, so components that the caller adds to a
  // hidden object join it while it is already inactive.
  engine::GameObject& make(engine::World& w, const std::string& name, engine::GameObject* parent, bool active = true) {
    engine::GameObject& o = w.createObject(name, parent);
    o.setActive(active);
    return o;
  }
  engine::Text& text(engine::World& w, const std::string& name, engine::GameObject* parent) {
    return make(w, name, parent).addComponent<engine::Text>();
  }

  template <class Holder>
  void buildKind(engine::World& w, const std::string& rootName, int count, std::vector<engine::GameObject*>& animals,
                 engine::GameObject*& root) {
    // The root starts hidden, and so do its animals and attack objects. Index i means the same
    // animal in the rig's vector, in Players and in Attack.
    root = &make(w, rootName, nullptr, false);
    auto& holder = make(w, "Holder", root).addComponent<Holder>();
    for (int i = 0; i < count; ++i) {
      engine::GameObject& animal = make(w, "Animal" + std::to_string(i), root, false);
      make(w, "Body", &animal);
      make(w, "Celebration", &animal, false);
      animals.push_back(&animal);
      holder.Players.push_back(&animal);
      holder.Attack.push_back(&make(w, "Attack" + std::to_string(i), root, false));
    }
    // The spawn points have to exist by now. All three holders list the same ten objects.
    for (engine::GameObject* p : spawnPoints) holder.SpawnPoint.push_back(p);
  }

  void build(engine::World& w) {
    // The lists are appended to below, so a second load without this would leave pointers to the
    // earlier scene's objects at the front.
    dinos.clear(), gorillas.clear(), snakes.clear(), spawnPoints.clear();
    engine::GameObject& camera = make(w, "MainCamera", nullptr);
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>();
    engine::GameObject& orbit = make(w, "CanvasCamera", nullptr, false);
    orbit.addComponent<engine::Camera>();
    orbit.addComponent<rotateCamera>();
    orbit.transform().setPosition({0, 10, -20});

    engine::GameObject& points = make(w, "SpawnPoints", nullptr);
    for (int i = 0; i < 10; ++i) {
      engine::GameObject& p = make(w, "Point" + std::to_string(i), &points);
      // Each point has its own place and heading, so a test can tell which one was used: point 3
      // stands at (30, 0, 5), turned 27 degrees.
      p.transform().setPosition({10.0f * i, 0, 5});
      p.transform().setRotation(engine::Quat::euler(0, 9.0f * i, 0));
      spawnPoints.push_back(&p);
    }
    engine::GameObject *dinoRoot = nullptr, *gorillaRoot = nullptr, *snakeRoot = nullptr;
    auto buildKinds = [&] {
      buildKind<ScriptHolder>(w, "Dinos", 12, dinos, dinoRoot);
      buildKind<ScriptHolder_Two>(w, "Gorillas", 10, gorillas, gorillaRoot);
      buildKind<ScriptHolder_Three>(w, "Snakes", 10, snakes, snakeRoot);
    };
    if (!start.rootsLast) buildKinds();

    engine::GameObject& ui = make(w, "UI", nullptr);
    engine::GameObject& groups = make(w, "Groups", nullptr);
    // Runs once for dialogue and once for handler. Each widget is looked up before it is made, so
    // the second run reuses the first one's objects instead of adding duplicates, while each
    // component still fills its own lists.
    auto wire = [&](Game_Dailogue& d) {
      d.checkDino_Selection_ZR = dinoRoot;
      d.checkGorilla_Selection_ZR = gorillaRoot;
      d.checkSnake_Selection_ZR = snakeRoot;
      d.canvasCamera = &orbit;
      d.UIcanvas = &ui;
      for (const char* n : {"ScoreBar", "Controls", "PauseButton", "CameraButton", "pointsBar", "levelingBar",
                            "infoButton", "messageText"})
        if (!ui.find(n)) make(w, n, &ui);
      d.ScoreBar = ui.find("ScoreBar");
      d.Controls = ui.find("Controls");
      d.PauseButton = ui.find("PauseButton");
      d.CameraButton = ui.find("CameraButton");
      d.pointsBar = ui.find("pointsBar");
      d.levelingBar = ui.find("levelingBar");
      d.infoButton = ui.find("infoButton");
      d.messageText = ui.find("messageText");
      if (!ui.find("StaminaBar")) make(w, "StaminaBar", &ui, false).addComponent<engine::Image>();
      d.StaminaBar = ui.find("StaminaBar");
      for (const char* n : {"CompletePanel", "FailedPanel", "PausePanel", "Loading"})
        if (!w.find(std::string("Panels/") + n, true)) make(w, n, w.find("Panels", true), false);
      d.CompletePanel = w.find("Panels/CompletePanel", true);
      d.FailedPanel = w.find("Panels/FailedPanel", true);
      d.PausePanel = w.find("Panels/PausePanel", true);
      d.load = w.find("Panels/Loading", true);
      for (int i = 0; i < 5; ++i) {
        std::string n = "Group" + std::to_string(i);
        if (!groups.find(n)) make(w, n, &groups, false);
        d.leveling.push_back(groups.find(n));
      }
      for (int i = 0; i < 4; ++i) {
        std::string n = "Target" + std::to_string(i);
        if (!ui.find(n)) make(w, n, &ui, false);
        d.targets.push_back(ui.find(n));
      }
      for (int i = 0; i < 2; ++i) {
        std::string n = "Row" + std::to_string(i);
        if (!ui.find(n)) make(w, n, &ui, false);
        d.checkTargets.push_back(ui.find(n));
      }
      for (const char* n : {"TotalTarget", "TotalTarget1", "Points"})
        if (!ui.find(n)) text(w, n, &ui);
      d.totalTargetText = ui.find("TotalTarget")->getComponent<engine::Text>();
      d.totalTarget1Text = ui.find("TotalTarget1")->getComponent<engine::Text>();
      d.pointsText = ui.find("Points")->getComponent<engine::Text>();
    };
    // Has to come before wire(), which hangs the result panels under this object and finds them by
    // the path "Panels/...".
    make(w, "Panels", nullptr);
    engine::GameObject& mapObject = make(w, "MiniMap", &ui);
    mapObject.addComponent<engine::RectTransform>().place({1, 1}, {-20, -20}, {200, 200});
    map = &mapObject.addComponent<engine::MinimapController>();

    dialogue = &make(w, "GameDialogue", nullptr).addComponent<Game_Dailogue>();
    wire(*dialogue);
    dialogue->miniMap = &mapObject;
    dialogue->loadingSlider = &make(w, "LoadingBar", w.find("Panels", true)).addComponent<engine::Slider>();
    handler = &make(w, "GameHandler", nullptr).addComponent<GameHandler>();
    wire(*handler);
    handler->SText = &text(w, "Score", &ui);
    handler->Level = &text(w, "Level", &ui);

    // Left active, unlike the result panels, so the statement is on view from the first frame.
    engine::GameObject& panel = make(w, "StatementPanel", nullptr);
    statement = &make(w, "Statement", nullptr).addComponent<StatementHandler>();
    statement->statementPanel = &panel;
    statement->controls = ui.find("Controls");
    statement->missionTextMesh = &text(w, "Mission", &panel);
    statement->missionMessageTextMesh = &text(w, "MissionInfo", &ui);

    if (withManager) {
      dialogs = &make(w, "GameDialogs", nullptr).addComponent<GameDialogs>();
      dialogs->failedPanel = w.find("Panels/FailedPanel", true);
      dialogs->PauseBtn = ui.find("PauseButton");
      dialogs->GameControls = ui.find("Controls");
      manager = &make(w, "GameManager", nullptr).addComponent<GameManager>();
      manager->PlayButton = &make(w, "PlayButton", &ui, false);
      // Made before the timer's text and image, which take it as their parent.
      manager->TimerParent = &make(w, "Timer", &ui, false);
      manager->TimerTxt = &text(w, "TimerText", manager->TimerParent.get());
      manager->TimerImg = &make(w, "TimerImage", manager->TimerParent.get()).addComponent<engine::Image>();
      manager->Rate = &make(w, "Rate", &ui, false);
      manager->CAdd = &make(w, "CAdd", &ui, false);
      manager->TimeDelay = 20;
    }
    if (start.rootsLast) {
      buildKinds();
      (start.kind == keys::Kind::Dino ? dinoRoot : start.kind == keys::Kind::Gorilla ? gorillaRoot : snakeRoot)
          ->setActive(true);
      // wire() ran before the roots existed and copied null pointers, so both components are given
      // the real ones here. The cast gives the list a single element type.
      for (Game_Dailogue* d : {dialogue, static_cast<Game_Dailogue*>(handler)}) {
        d->checkDino_Selection_ZR = dinoRoot;
        d->checkGorilla_Selection_ZR = gorillaRoot;
        d->checkSnake_Selection_ZR = snakeRoot;
      }
    }
  }
};

}  // namespace level_test

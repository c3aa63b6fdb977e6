#include <string>
#include <vector>

#include "animal/CameraFollow.h"
#include "animal/DinoController.h"
#include "content/animal_setup.h"
#include "content/city_figures.h"
#include "content/gameplay_parts.h"
#include "content/meshes.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "content/ui.h"
#include "level/ButtonKeys.h"
#include "level/GameDialogs.h"
#include "level/GameHandler.h"
#include "level/GameManager.h"
#include "level/Game_Dailogue.h"
#include "level/ScriptHolder.h"
#include "level/ScriptHolder_Three.h"
#include "level/ScriptHolder_Two.h"
#include "level/level_kinds.h"
#include "level/StatementHandler.h"
#include "level/rotateCamera.h"
#include "platform/core/assets.h"
#include "platform/graphics/camera.h"
#include "platform/core/class_info.h"
#include "platform/scene/scene_file.h"
#include "state/saved_keys.h"

// A gameplay scene: the shared level file (the animal's frame, its effects, the sun and the
// camera), the city's file (ground, streets, buildings, where each kind's animals stand, the
// spawn points and the mission-target groups), and around them the kinds' animals with their
// set-up holders, the HUD, the panels and the level's controllers, made here.
namespace content {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kLevelFile = "cities/Level.json";
constexpr float kStandSpacing = 9;              // metres between the animals of a kind where they stand
// From the animal, before its follow camera takes over: the dinosaurs stand two to three times
// taller than the gorillas and snakes.
constexpr Vec3 kDinoCameraOffset{0, 20, -34};
constexpr Vec3 kCameraOffset{0, 14, -24};
constexpr int kTargetGroups = 5;

std::string cityFile(int environment) { return environment == 2 ? "cities/ENV2.json" : "cities/ENV1.json"; }

/// Sends the game back to the main menu at the start of the first frame.
class ReturnToMenu : public engine::Component {
 public:
  void start() override { world().loadScene("MainMenu_ZR"); }
};
const engine::Registration<ReturnToMenu> kReturnToMenu([] {
  return engine::ClassBuilder<ReturnToMenu>("ReturnToMenu").build();
});

/// A kind's animals as the level makes them: the names of their objects and how many the kind's
/// selection screen offers.
struct KindData {
  const char* label;
  keys::Kind kind;
  int animals;
};

KindData kindData(keys::Kind kind) {
  switch (kind) {
    case keys::Kind::Gorilla: return {"GORILLA", kind, 10};
    case keys::Kind::Snake: return {"SNAKE", kind, 10};
    case keys::Kind::Dino: break;
  }
  return {"DINOSAUR", keys::Kind::Dino, 12};
}

/// What a kind takes from the files and where its animals go.
struct KindPlaces {
  GameObject* stand = nullptr;   // where the kind's animals stand in a row
  GameObject* spawns = nullptr;  // parent of the ten spawn points, level 1 first
};

struct Built {
  GameObject* root = nullptr;    // the kind's scene root, hidden until the dialogue wakes
  GameObject* chosen = nullptr;  // the animal that plays, when the selection is in range
};

/// One attack control group per animal: the attack, bite and swipe buttons bound to its controller.
GameObject& attackControls(GameObject& attacks, const std::string& name, DinoController& controller) {
  GameObject& group = makeGroup(attacks, name);
  engine::Button& attack = makeButton(group, "Attack", "ATTACK", controller, "AttackSimple");
  place(attack, kBottomRight, {-360, 40}, {220, 80});
  engine::Button& bite = makeButton(group, "Atack", "BITE", controller, "Atack");
  place(bite, kBottomRight, {-360, 130}, {220, 80});
  engine::Button& swipe = makeButton(group, "Atack2", "SWIPE", controller, "Atack2");
  place(swipe, kBottomRight, {-360, 220}, {220, 80});
  group.addComponent<ButtonKeys>().keys = {{"Attack", &bite}, {"Attack1", &attack}, {"Attack2", &swipe}};
  group.setActive(false);
  return group;
}

template <class Holder>
Built buildKind(engine::World& world, keys::Kind kind, const char* rootName, const KindPlaces& places,
                GameObject& animalFrame, const LevelHud& hud, int levelNumber) {
  KindData data = kindData(kind);
  Built built;
  GameObject& root = world.createObject(rootName);
  root.setActive(false);
  built.root = &root;
  auto& holder = root.addComponent<Holder>();
  for (GameObject* point : places.spawns->children()) holder.SpawnPoint.push_back(point);
  Vec3 stand = places.stand->transform().position();
  for (int i = 0; i < data.animals; ++i) {
    GameObject& animal = world.instantiate(animalFrame, &root);
    animal.name = std::string(data.label) + std::to_string(i);
    DinoController* controller = dressAnimal(animal, kind, i).controller;
    if (!controller) continue;  // the frame was checked before: it has every part
    controller->Controls = hud.controls;
    animal.transform().setLocalPosition(stand + Vec3{kStandSpacing * i, 0, 0});
    animal.setActive(false);
    holder.Players.push_back(&animal);
    holder.Attack.push_back(&attackControls(*hud.attacks, animal.name + "Attack", *controller));
    if (i == level::selectedIndex(kind)) built.chosen = &animal;
  }
  // The chosen animal starts where its holder will put it, so the camera can be placed by it.
  if (built.chosen && levelNumber >= 1 && levelNumber <= static_cast<int>(holder.SpawnPoint.size()))
    built.chosen->transform().setPosition(holder.SpawnPoint[levelNumber - 1]->transform().position());
  return built;
}

/// The city's own places: a missing one is a fault of the file.
bool findPlaces(engine::World& world, const std::string& file, const char* kindName, KindPlaces& out,
                std::string& problem) {
  std::string standPath = std::string("Stands/") + kindName;
  std::string spawnPath = std::string("SpawnPoints/") + kindName;
  out.stand = world.find(standPath, true);
  out.spawns = world.find(spawnPath, true);
  if (!out.stand) problem = file + ": the city has no object " + standPath;
  else if (!out.spawns) problem = file + ": the city has no object " + spawnPath;
  else if (out.spawns->children().size() < 10) problem = file + ": " + spawnPath + " holds fewer than ten spawn points";
  return problem.empty();
}

/// Leaves the broken city for the main menu, which shows the line.
void returnToMenu(engine::World& world, const std::string& problem) {
  reportSceneProblem(world, "cannot play this city: " + problem);
  setMenuNotice(problem);
  world.createObject("ReturnToMenu").addComponent<ReturnToMenu>();
}

}  // namespace

void buildGameplay(engine::World& world, int environment) {
  defineMeshes();
  engine::KeyValueStore& store = world.store();
  if (auto problem = loadAnimalEffects(world)) return returnToMenu(world, *problem);

  const std::string levelFile = engine::assetPath(kLevelFile);
  engine::SceneFileLoad shared = engine::loadSceneFile(world, levelFile);
  if (!shared.ok()) return returnToMenu(world, shared.error->line());
  GameObject* animalFrame = engine::sceneTemplates(world).find("Animal");
  if (!animalFrame) return returnToMenu(world, levelFile + ": the level file has no template Animal");
  // The frame must have every part of an animal; a copy is tried, so the template stays as it is.
  {
    GameObject& trial = world.instantiate(*animalFrame);
    DressedAnimal tried = dressAnimal(trial, keys::Kind::Dino, 0);
    world.destroy(trial);
    if (!tried.controller) return returnToMenu(world, levelFile + ": " + tried.error);
  }
  const std::string file = engine::assetPath(cityFile(environment));
  engine::SceneFileLoad city = engine::loadSceneFile(world, file);
  if (!city.ok()) return returnToMenu(world, city.error->line());

  std::string problem;
  KindPlaces dinoPlaces, gorillaPlaces, snakePlaces;
  if (!findPlaces(world, file, "Dino", dinoPlaces, problem) || !findPlaces(world, file, "Gorilla", gorillaPlaces, problem) ||
      !findPlaces(world, file, "Snake", snakePlaces, problem))
    return returnToMenu(world, problem);
  std::vector<engine::Ref<GameObject>> groups;
  for (int i = 0; i < kTargetGroups; ++i) {
    GameObject* group = world.find("Targets/Group" + std::to_string(i), true);
    if (!group) return returnToMenu(world, file + ": the city has no object Targets/Group" + std::to_string(i));
    groups.push_back(group);
  }

  // The level's controllers and its HUD.
  GameObject& dialogueObject = world.createObject("GameDialogue");
  dialogueObject.addComponent<engine::AudioSource>();
  auto& dialogue = dialogueObject.addComponent<Game_Dailogue>();
  GameObject& handlerObject = world.createObject("GameHandler");
  handlerObject.addComponent<engine::AudioSource>();
  auto& handler = handlerObject.addComponent<GameHandler>();
  auto& statement = world.createObject("StatementHandler").addComponent<StatementHandler>();
  GameObject& flow = world.createObject("GameFlow");
  flow.addComponent<engine::AudioSource>();
  auto& dialogs = flow.addComponent<GameDialogs>();
  auto& manager = flow.addComponent<GameManager>();
  dialogs.lvlFail = sound("Failed");
  // The minimap shows the city's streets from the map file beside the city file.
  std::string mapFile = file.substr(0, file.size() - std::string(".json").size()) + ".map.json";
  LevelHud hud = buildLevelHud(world, dialogue, handler, statement, manager, dialogs, mapFile);
  for (Game_Dailogue* d : {&dialogue, static_cast<Game_Dailogue*>(&handler)}) {
    d->Buttonsound = sound("buttonClick");
    d->leveling = groups;
  }

  // The animals of every kind; only the chosen kind's root wakes.
  Built dinos = buildKind<ScriptHolder>(world, keys::Kind::Dino, "DinoPlayers", dinoPlaces, *animalFrame, hud,
                                        store.getInt(keys::kCurrentLevel));
  Built gorillas = buildKind<ScriptHolder_Two>(world, keys::Kind::Gorilla, "GorillaPlayers", gorillaPlaces,
                                               *animalFrame, hud, store.getInt(keys::kCurrentLevelTwo));
  Built snakes = buildKind<ScriptHolder_Three>(world, keys::Kind::Snake, "SnakePlayers", snakePlaces, *animalFrame,
                                               hud, store.getInt(keys::kCurrentLevelThree));
  for (Game_Dailogue* d : {&dialogue, static_cast<Game_Dailogue*>(&handler)}) {
    d->checkDino_Selection_ZR = dinos.root;
    d->checkGorilla_Selection_ZR = gorillas.root;
    d->checkSnake_Selection_ZR = snakes.root;
  }

  // The follow camera takes the chosen animal; the orbit camera of the completion panel waits.
  GameObject* chosen = store.getInt(keys::kDinoMode) == 1      ? dinos.chosen
                       : store.getInt(keys::kGorillaMode) == 1 ? gorillas.chosen
                       : store.getInt(keys::kSnakeMode) == 1   ? snakes.chosen
                                                               : nullptr;
  if (GameObject* camera = world.findWithTag("MainCamera")) {
    Vec3 offset = chosen && chosen == dinos.chosen ? kDinoCameraOffset : kCameraOffset;
    if (chosen) camera->transform().setPosition(chosen->transform().position() + offset);
    if (auto* follow = camera->getComponent<CameraFollow>()) {
      follow->target = chosen;
      // The CAM button steps through the follow camera's views.
      if (GameObject* button = hud.canvas->find("CameraButton"))
        if (auto* b = button->getComponent<engine::Button>()) b->bind(*follow, "nextView");
    }
  }
  GameObject& orbit = world.createObject("CanvasCamera");
  orbit.transform().setPosition((chosen ? chosen->transform().position() : Vec3{}) + Vec3{0, 30, -45});
  orbit.transform().setRotation(engine::Quat::euler(30, 0, 0));
  orbit.addComponent<engine::Camera>().fieldOfView = 55;
  orbit.addComponent<rotateCamera>();
  orbit.setActive(false);
  for (Game_Dailogue* d : {&dialogue, static_cast<Game_Dailogue*>(&handler)}) d->canvasCamera = &orbit;
  dressFigures(world);
  wireMeals(world, *hud.canvas);
  warnOfGuards(world, *hud.canvas);
  makeSoundCatalogue(world);
}

}  // namespace content

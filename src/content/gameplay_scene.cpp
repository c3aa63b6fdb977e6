#include <algorithm>
#include <string>
#include <vector>

#include "animal/CameraFollow.h"
#include "animal/DinoController.h"
#include "content/animal_setup.h"
#include "content/city_figures.h"
#include "content/gameplay_parts.h"
#include "content/meshes.h"
#include "content/scene_lookups.h"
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
#include "platform/canvas/on_screen_controls.h"
#include "platform/core/assets.h"
#include "platform/graphics/camera.h"
#include "platform/navigation/navigation.h"
#include "platform/core/class_info.h"
#include "platform/scene/scene_file.h"
#include "state/catalogue.h"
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
// The attack controls' column, in reference pixels, as the stick buttons in the HUD file.
constexpr float kAttackSize = 96, kAttackGap = 12, kAttackMargin = 20;

/// Sends the game back to the main menu at the start of the first frame.
class ReturnToMenu : public engine::Component {
 public:
  void start() override { world().loadScene("MainMenu_ZR"); }
};
const engine::Registration<ReturnToMenu> kReturnToMenu([] {
  return engine::ClassBuilder<ReturnToMenu>("ReturnToMenu").build();
});

/// What a kind takes from the files and where its animals go.
struct KindPlaces {
  GameObject* stand = nullptr;   // where the kind's animals stand in a row
  GameObject* spawns = nullptr;  // parent of the ten spawn points, level 1 first
};

struct Built {
  GameObject* root = nullptr;    // the kind's scene root, hidden until the dialogue wakes
  GameObject* chosen = nullptr;  // the animal that plays, when the selection is in range
};

/// One attack control group per animal: the kind's attack controls, bound to its controller.
GameObject& attackControls(GameObject& attacks, const std::string& name, const catalogue::Kind& kind,
                           DinoController& controller) {
  GameObject& group = makeGroup(attacks, name);
  std::vector<ButtonKeys::Key> keys;
  // A column at the screen's right edge, beside the stick buttons, the first control lowest.
  float y = kAttackMargin;
  for (const catalogue::Attack& a : kind.attacks) {
    engine::Button& button = makeButton(group, a.object, a.label, controller, a.operation);
    place(button, kBottomRight, {-kAttackMargin, y}, {kAttackSize, kAttackSize});
    button.getComponent<engine::Image>()->sprite = kSpriteCircle;
    if (GameObject* label = button.gameObject().find("Text")) label->getComponent<engine::Text>()->fontSize = 22;
    engine::Text& key = makeLabel(button.gameObject(), "Key", "", 17, kBottom, {0, 8}, {kAttackSize, 24}, {0.2f, 0.15f, 0.1f, 1});
    key.gameObject().addComponent<engine::KeyHint>().action = a.key;
    y += kAttackSize + kAttackGap;
    keys.push_back({a.key, &button});
  }
  // In the order of the input buttons' names, so that presses in one frame land alike whatever
  // the catalogue's order.
  std::sort(keys.begin(), keys.end(), [](const ButtonKeys::Key& a, const ButtonKeys::Key& b) { return a.input < b.input; });
  group.addComponent<ButtonKeys>().keys = std::move(keys);
  group.setActive(false);
  return group;
}

template <class Holder>
Built buildKind(engine::World& world, keys::Kind kind, const char* rootName, const KindPlaces& places,
                GameObject& animalFrame, const LevelHud& hud, int levelNumber) {
  const catalogue::Kind& data = catalogue::kind(kind);
  Built built;
  GameObject& root = world.createObject(rootName);
  root.setActive(false);
  built.root = &root;
  auto& holder = root.addComponent<Holder>();
  for (GameObject* point : places.spawns->children()) holder.SpawnPoint.push_back(point);
  Vec3 stand = places.stand->transform().position();
  for (int i = 0; i < data.slots; ++i) {
    GameObject& animal = world.instantiate(animalFrame, &root);
    animal.name = data.label + std::to_string(i);
    DinoController* controller = dressAnimal(animal, kind, i).controller;
    if (!controller) continue;  // the frame was checked before: it has every part
    controller->Controls = hud.controls;
    animal.transform().setLocalPosition(stand + Vec3{kStandSpacing * i, 0, 0});
    animal.setActive(false);
    holder.Players.push_back(&animal);
    holder.Attack.push_back(&attackControls(*hud.attacks, animal.name + "Attack", data, *controller));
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
  std::string standPath = lookups::stand(kindName);
  std::string spawnPath = lookups::spawnPoints(kindName);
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

std::string navmeshFile(int cityNumber) {
  const catalogue::City* city = catalogue::game().city(cityNumber);
  if (!city) return {};
  std::string file = city->file;
  if (file.size() > 5 && file.ends_with(".json")) file.resize(file.size() - 5);
  return file + ".nav";
}

std::shared_ptr<engine::ScenePreparation> prepareGameplay(int cityNumber) {
  const catalogue::City* playing = catalogue::game().city(cityNumber);
  if (!playing) return nullptr;
  // The check of the city's meshes needs them defined.
  defineMeshes();
  return std::make_shared<engine::SceneFilePreparation>(engine::assetPath(playing->file), lookups::city());
}

void buildGameplay(engine::World& world, int cityNumber, std::shared_ptr<void> prepared) {
  const catalogue::City* playing = catalogue::game().city(cityNumber);
  if (!playing) return returnToMenu(world, "the catalogue has no city " + std::to_string(cityNumber));
  defineMeshes();
  engine::KeyValueStore& store = world.store();
  if (auto problem = loadAnimalEffects(world)) return returnToMenu(world, *problem);

  const std::string levelFile = engine::assetPath(kLevelFile);
  engine::SceneFileLoad shared = engine::loadSceneFile(world, levelFile, lookups::level());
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
  const std::string file = engine::assetPath(playing->file);
  // A city read and checked over the frames before (see prepareGameplay) is built as it is.
  auto* cityPrepared = static_cast<engine::SceneFilePreparation*>(prepared.get());
  engine::SceneFileLoad city = cityPrepared && cityPrepared->path() == file
                                   ? engine::buildSceneFile(world, *cityPrepared)
                                   : engine::loadSceneFile(world, file, lookups::city());
  if (!city.ok()) return returnToMenu(world, city.error->line());
  // The city's navmesh is baked ahead into a file beside it (tools/nav_bake.cpp).
  if (auto* nav = world.system<engine::Navigation>()) nav->useBakedFile(engine::assetPath(navmeshFile(cityNumber)));

  std::string problem;
  KindPlaces dinoPlaces, gorillaPlaces, snakePlaces;
  const auto& kinds = lookups::kKindPlaces;
  if (!findPlaces(world, file, kinds[0], dinoPlaces, problem) || !findPlaces(world, file, kinds[1], gorillaPlaces, problem) ||
      !findPlaces(world, file, kinds[2], snakePlaces, problem))
    return returnToMenu(world, problem);
  std::vector<engine::Ref<GameObject>> groups;
  for (int i = 0; i < lookups::kTargetGroups; ++i) {
    GameObject* group = world.find(lookups::targetGroup(i), true);
    if (!group) return returnToMenu(world, file + ": the city has no object " + lookups::targetGroup(i));
    groups.push_back(group);
  }

  // The level's controllers and its HUD; the minimap shows the city's streets from its map file.
  std::string mapFile = engine::assetPath(playing->map);
  LevelHud hud;
  if (auto hudProblem = loadLevelHud(world, mapFile, hud)) return returnToMenu(world, *hudProblem);
  Game_Dailogue& dialogue = *hud.dialogue;
  GameHandler& handler = *hud.handler;
  hud.dialogs->lvlFail = sound("Failed");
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
  // Only the dinosaurs breathe fire: the other kinds have no FIRE control.
  if (chosen && chosen != dinos.chosen) hud.fireButton->setActive(false);
  if (GameObject* camera = world.findWithTag("MainCamera")) {
    Vec3 offset = chosen && chosen == dinos.chosen ? kDinoCameraOffset : kCameraOffset;
    if (chosen) camera->transform().setPosition(chosen->transform().position() + offset);
    if (auto* follow = camera->getComponent<CameraFollow>()) {
      follow->target = chosen;
      // The CAM button steps through the follow camera's views.
      hud.cameraButton->bind(*follow, "nextView");
    }
  }
  GameObject& orbit = world.createObject("CanvasCamera");
  const Vec3 orbitOffset{0, 30, -45};
  orbit.transform().setPosition((chosen ? chosen->transform().position() : Vec3{}) + orbitOffset);
  orbit.transform().setRotation(engine::Quat::euler(30, 0, 0));
  orbit.addComponent<engine::Camera>().fieldOfView = 55;
  orbit.addComponent<rotateCamera>().offset = orbitOffset;
  orbit.setActive(false);
  for (Game_Dailogue* d : {&dialogue, static_cast<Game_Dailogue*>(&handler)}) d->canvasCamera = &orbit;
  dressFigures(world);
  wireMeals(world, *hud.canvas);
  warnOfGuards(world, *hud.guardAlert);
  makeSoundCatalogue(world);
}

}  // namespace content

#include <algorithm>
#include <string>
#include <vector>

#include "animal/DinoController.h"
#include "content/animal_catalogue.h"
#include "content/animal_setup.h"
#include "content/animals_animation.h"
#include "content/city_figures.h"
#include "content/meshes.h"
#include "content/scene_lookups.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "content/ui.h"
#include "level/ButtonKeys.h"
#include "level/Game_Dailogue.h"
#include "level/ScriptHolder.h"
#include "level/ScriptHolder_Three.h"
#include "level/ScriptHolder_Two.h"
#include "level/level_kinds.h"
#include "platform/graphics/animator.h"
#include "platform/core/assets.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_file.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"

// The sandbox: a flat yard with a ramp, a raised block and loose crates, where the chosen
// animal walks, attacks and dies as in a level, without the level's flow around it. New
// behaviour is tried here first.
namespace content {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kSandboxFile = "scenes/Sandbox.json";
constexpr float kRampHeight = 1.5f;  // the ramp rises to the raised block's top

/// The chosen kind: the first kind flag that reads 1, the dinosaur when none does.
AnimalKind chosenKind(engine::KeyValueStore& store) {
  if (store.getInt(keys::kDinoMode) == 1) return AnimalKind::Dinosaur;
  if (store.getInt(keys::kGorillaMode) == 1) return AnimalKind::Gorilla;
  if (store.getInt(keys::kSnakeMode) == 1) return AnimalKind::Snake;
  return AnimalKind::Dinosaur;
}

struct KindData {
  const char* label;
  keys::Kind kind;
  int animals;   // indices the kind's selection screen offers
  int selected;  // the selected index
};

KindData kindData(AnimalKind kind) {
  keys::Kind k = kind == AnimalKind::Gorilla ? keys::Kind::Gorilla
                 : kind == AnimalKind::Snake ? keys::Kind::Snake
                                             : keys::Kind::Dino;
  const catalogue::Kind& entry = catalogue::kind(k);
  return {entry.label.c_str(), k, entry.slots, level::selectedIndex(k)};
}

/// The yard's own meshes, which the scene file names.
void defineSandboxMeshes() {
  engine::MeshLibrary& library = engine::MeshLibrary::global();
  if (library.contains("sandbox.ramp")) return;
  auto block = [](const char* name, Vec3 size, engine::Color color, bool wedge) {
    return [=] {
      engine::MeshBuilder b(name);
      Vec3 centre{0, size.y * 0.5f, 0};
      if (wedge)
        b.wedge(centre, size, color);
      else
        b.box(centre, size, color);
      return b.build();
    };
  };
  // The ramp climbs along +z onto the raised block, to the block's top.
  library.define("sandbox.ramp", block("sandbox.ramp", {4, kRampHeight, 6}, engine::rgb(0xf08a24), true));
  library.define("sandbox.block", block("sandbox.block", {10, kRampHeight, 8}, engine::rgb(0xa7adb5), false));
  library.define("sandbox.flame", [] {
    engine::MeshBuilder b("sandbox.flame");
    b.ball({0, 0, 1.5f}, 0.7f, engine::rgb(0xff7a1a), {1, 1, 2.2f});
    return b.build();
  });
  library.define("sandbox.shockwave", [] {
    engine::MeshBuilder b("sandbox.shockwave");
    b.cylinder({0, 0.05f, 0}, 3, 0.1f, 16, engine::rgb(0xfff1a8));
    return b.build();
  });
}

/// Tells the player why the yard is missing (the log has the same line).
void showProblem(engine::World& world, const std::string& problem) {
  GameObject& canvas = makeCanvas(world);
  engine::Text& text = makeText(canvas, "Problem", "THE SANDBOX COULD NOT BE LOADED\n" + problem, 22);
  text.wrap = true;
  place(text, kCenter, {0, 0}, {1100, 300});
}

struct Hud {
  GameObject* controls;
  engine::Button* attack;  // the locked attack control of the selected animal
};

Hud buildCanvas(engine::World& world, DinoController& controller, const KindData& data, bool challenge) {
  using engine::Vec2;
  GameObject& canvas = makeCanvas(world);
  const catalogue::City& chosen = catalogue::chosenCity(world.store());
  const std::string city = chosen.number == 1 ? "CITY ONE" : chosen.number == 2 ? "CITY TWO" : chosen.label;
  engine::Text& title = makeText(canvas, "Title", std::string("SANDBOX  ") + data.label + "  " + city, 26);
  place(title, kTop, {0, -16}, {1100, 40});

  GameObject& controls = makeGroup(canvas, "Controls");
  makeJoystick(controls, "Joystick");
  struct Pad {
    const char* name;
    const char* label;
    Vec2 offset;
  };
  for (Pad p : {Pad{"Jump", "JUMP", {-60, 60}}, Pad{"Sprint", "RUN", {-210, 60}}, Pad{"Fire", "FIRE", {-60, 210}},
                Pad{"Up", "UP", {-360, 60}}, Pad{"Down", "DOWN", {-360, 210}}})
    place(makeInputButton(controls, p.name, p.name, p.label, 130), kBottomRight, p.offset, {130, 130});
  engine::Button& attack = makeButton(controls, "Attack", "ATTACK", controller, "AttackSimple");
  place(attack, kRight, {-40, 60}, {220, 80});
  engine::Button& atack = makeButton(controls, "Atack", "BITE", controller, "Atack");
  place(atack, kRight, {-40, 150}, {220, 80});
  engine::Button& atack2 = makeButton(controls, "Atack2", "SWIPE", controller, "Atack2");
  place(atack2, kRight, {-40, 240}, {220, 80});
  engine::Button& die = makeButton(controls, "Die", "DIE", controller, "Die");
  place(die, kTopRight, {-20, -16}, {160, 60});
  auto& keysToButtons = controls.addComponent<ButtonKeys>();
  keysToButtons.keys = {{"Attack", &atack}, {"Attack1", &attack}, {"Attack2", &atack2}};
  controller.Controls = &controls;

  // The energy of challenge mode, and the message shown when it is too low.
  GameObject& energy = makeGroup(canvas, "Energy");
  place(energy, kTopLeft, {30, -70}, {360, 32});
  makeImage(energy, "Back", kSpriteRoundedRect, {0, 0, 0, 0.45f}).raycastTarget = false;
  engine::Image& bar = makeBar(energy, "HealthBar", {0.95f, 0.35f, 0.15f, 1}, 1);
  energy.setActive(challenge);
  engine::Text& message = makeText(canvas, "Message", "NOT ENOUGH ENERGY! EAT TO FILL THE BAR.", 34);
  place(message, kCenter, {0, 120}, {900, 60});
  message.gameObject().setActive(false);
  makePopups(canvas);
  auto& dialogue = world.createObject("GameDialogue").addComponent<Game_Dailogue>();
  dialogue.HealthBar = &bar;
  dialogue.messageText = &message.gameObject();
  // A defender's catch ends in this panel; the sandbox starts over from it.
  GameObject& failed = makeGroup(canvas, "FailedPanel");
  place(failed, kCenter, {0, 0}, {600, 260});
  makeImage(failed, "Back", kSpriteRoundedRect, {0, 0, 0, 0.6f}).raycastTarget = false;
  place(makeText(failed, "Caught", "CAUGHT!", 56), kCenter, {0, 60}, {560, 80});
  place(makeButton(failed, "Restart", "RESTART", dialogue, "Restart"), kCenter, {0, -60}, {280, 80});
  failed.setActive(false);
  dialogue.FailedPanel = &failed;
  dialogue.Controls = &controls;
  return {&controls, &attack};
}

/// The kind's set-up holder, with the animal and its attack control at the selected index.
template <class Holder>
void buildHolder(engine::World& world, const char* name, const KindData& data, GameObject& animal, GameObject& attack) {
  auto& holder = world.createObject(name).addComponent<Holder>();
  holder.Players.resize(data.animals);
  holder.Attack.resize(data.animals);
  if (data.selected < 0 || data.selected >= data.animals) return;
  holder.Players[data.selected] = &animal;
  holder.Attack[data.selected] = &attack;
}

}  // namespace

void buildSandbox(engine::World& world) {
  // With no city recorded the animal could only turn on the spot: take the first city, as the
  // environment screen does when the player moves on without choosing.
  engine::KeyValueStore& store = world.store();
  if (catalogue::flaggedCities(store).empty()) catalogue::chooseCity(store, catalogue::cities().front());
  AnimalKind kind = chosenKind(world.store());
  KindData data = kindData(kind);
  bool challenge = world.store().getInt(keys::kChallengeMode) == 1;

  defineMeshes();
  defineSandboxMeshes();
  // The yard, the effect templates, the animal's frame and the camera come from the scene file;
  // the chosen kind's model and sizes, the HUD and the holder are made here.
  const std::string file = engine::assetPath(kSandboxFile);
  engine::SceneFileLoad load = engine::loadSceneFile(world, file, lookups::sandbox());
  std::string problem = load.ok() ? std::string() : load.error->line();
  // With a faulty catalogue the yard still opens with the kind's free animal; the log says why.
  if (problem.empty() && !animalCatalogueError().empty()) world.log().write("content", animalCatalogueError());
  if (problem.empty()) {
    if (auto effects = loadAnimalEffects(world)) problem = *effects;
  }
  DinoController* dressed = nullptr;
  if (problem.empty()) {
    GameObject* animal = world.find("Player");
    DressedAnimal made = animal ? dressAnimal(*animal, data.kind, data.selected)
                                : DressedAnimal{nullptr, "there is no object Player"};
    dressed = made.controller;
    if (!dressed) {
      problem = file + ": " + made.error;
      world.log().write("scene", problem);
    }
  }
  if (!dressed) {
    reportSceneProblem(world, "cannot open the Sandbox: " + problem);
    showProblem(world, problem);
    return;
  }
  DinoController& controller = *dressed;
  dressFigures(world);
  Hud hud = buildCanvas(world, controller, data, challenge);
  GameObject& attack = hud.attack->gameObject();
  switch (kind) {
    case AnimalKind::Dinosaur:
      buildHolder<ScriptHolder>(world, "ScriptHolder", data, controller.gameObject(), attack);
      break;
    case AnimalKind::Gorilla:
      buildHolder<ScriptHolder_Two>(world, "ScriptHolder_Two", data, controller.gameObject(), attack);
      break;
    case AnimalKind::Snake:
      buildHolder<ScriptHolder_Three>(world, "ScriptHolder_Three", data, controller.gameObject(), attack);
      break;
  }
  makeSoundCatalogue(world);
}

}  // namespace content

#include <algorithm>
#include <string>
#include <vector>

#include "animal/CameraFollow.h"
#include "animal/DinoController.h"
#include "animal/DinoInput.h"
#include "content/animals_animation.h"
#include "content/meshes.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "content/ui.h"
#include "level/Game_Dailogue.h"
#include "level/ScriptHolder.h"
#include "level/ScriptHolder_Three.h"
#include "level/ScriptHolder_Two.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/camera.h"
#include "platform/class_info.h"
#include "platform/light.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "state/saved_keys.h"

// The sandbox: a flat yard with a ramp, a raised block and loose crates, where the chosen
// animal walks, attacks and dies as in a level, without the level's flow around it. New
// behaviour is tried here first.
namespace content {

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

constexpr int kGroundLayer = 8;
constexpr int kPlayerLayer = 9;
constexpr float kYard = 120;         // metres across the ground
constexpr float kFeetSink = 0.03f;   // the pivot sits this far below the animal's collider, so the ground probe reaches
constexpr float kRampHeight = 1.5f;  // the ramp rises to the raised block's top

// Effect behaviour that belongs to the effects themselves: a lifetime, and the push of the
// gorilla's hammer punch.

/// Destroys its object `seconds` after it starts.
class EffectTimer : public engine::Component {
 public:
  float seconds = 1;
  void start() override { startRoutine(expire()); }

 private:
  engine::Routine expire() {
    co_await engine::WaitSeconds{seconds};
    world().destroy(gameObject());
  }
};

/// Pushes every loose body within `radius` away from its object once, when it starts.
class Shockwave : public engine::Component {
 public:
  float radius = 8;    // metres
  float impulse = 60;  // N s at the centre, falling to 0 at the radius

  void start() override {
    Vec3 centre = transform().position();
    world().forEachObject([&](GameObject& o) {
      auto* body = o.getComponent<engine::Rigidbody>();
      if (!body || body->isKinematic || o.tag == "Player") return;
      Vec3 away = o.transform().position() - centre;
      float d = away.length();
      if (d > radius || d < 1e-3f) return;
      body->addForce((away / d + Vec3::up() * 0.5f) * (impulse * (1 - d / radius)), engine::ForceMode::Impulse);
    });
  }
};

/// Clicks an on-screen button when an input button goes down, so keys and pads reach the
/// attack controls (a locked control ignores them, as it ignores touches).
class ButtonKeys : public engine::Component {
 public:
  struct Key {
    std::string input;
    engine::Ref<engine::Button> button;
  };
  std::vector<Key> keys;

  void update() override {
    for (const Key& k : keys)
      if (engine::Button* b = k.button.get(); b && world().input().buttonDown(k.input)) b->click();
  }
};

const engine::Registration<EffectTimer> kEffectTimer([] {
  return engine::ClassBuilder<EffectTimer>("EffectTimer").field("seconds", &EffectTimer::seconds).build();
});
const engine::Registration<Shockwave> kShockwave([] {
  return engine::ClassBuilder<Shockwave>("Shockwave")
      .field("radius", &Shockwave::radius)
      .field("impulse", &Shockwave::impulse)
      .build();
});
const engine::Registration<ButtonKeys> kButtonKeys([] {
  return engine::ClassBuilder<ButtonKeys>("ButtonKeys").build();
});

/// The chosen kind: the first kind flag that reads 1, the dinosaur when none does.
AnimalKind chosenKind(engine::KeyValueStore& store) {
  if (store.getInt(keys::kDinoMode) == 1) return AnimalKind::Dinosaur;
  if (store.getInt(keys::kGorillaMode) == 1) return AnimalKind::Gorilla;
  if (store.getInt(keys::kSnakeMode) == 1) return AnimalKind::Snake;
  return AnimalKind::Dinosaur;
}

struct KindData {
  const char* label;
  int animals;     // indices the kind's selection screen offers
  int selected;    // the selected index
  float maxSpeed;  // m/s
  float mass;      // kg
  float delay;     // seconds of an attack window
  GameObject& (*model)(GameObject&, int);
};

KindData kindData(AnimalKind kind) {
  switch (kind) {
    case AnimalKind::Gorilla:
      return {"GORILLA", 10, Gorilla_Selection_ZR::playerSelectionIndex, 7, 300, 0.8f, makeGorillaModel};
    case AnimalKind::Snake:
      return {"SNAKE", 10, Snake_Selection_ZR::playerSelectionIndex, 6, 200, 0.7f, makeSnakeModel};
    case AnimalKind::Dinosaur:
      break;
  }
  return {"DINOSAUR", 12, Dino_Selection_ZR::playerSelectionIndex, 8, 800, 1.0f, makeDinosaurModel};
}

GameObject& meshObject(engine::World& world, const std::string& name, GameObject* parent,
                       std::shared_ptr<const engine::Mesh> shape, Vec3 at, Quat rotation = {}) {
  GameObject& o = world.createObject(name, parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalRotation(rotation);
  o.addComponent<engine::MeshRenderer>(std::move(shape));
  return o;
}

std::shared_ptr<const engine::Mesh> shape(const char* name, Vec3 size, engine::Color color, bool wedge = false) {
  engine::MeshBuilder b(name);
  Vec3 centre{0, size.y * 0.5f, 0};
  if (wedge)
    b.wedge(centre, size, color);
  else
    b.box(centre, size, color);
  return b.share();
}

void buildYard(engine::World& world) {
  GameObject& sun = world.createObject("Sun");
  sun.transform().setLocalRotation(Quat::lookRotation(engine::defaultSunDirection()));
  sun.addComponent<engine::Light>();

  GameObject& ground = world.createObject("Ground");
  ground.tag = "Ground";
  ground.layer = kGroundLayer;
  ground.transform().setLocalPosition({0, -0.5f, 0});
  ground.addComponent<engine::BoxCollider>().setSize({kYard, 1, kYard});
  constexpr float kTile = 10;
  for (float x = -kYard / 2 + kTile / 2; x < kYard / 2; x += kTile)
    for (float z = -kYard / 2 + kTile / 2; z < kYard / 2; z += kTile)
      meshObject(world, "Tile", &ground, mesh("city.ground.grass"), {x, 0.5f, z});

  // The ramp climbs along +z onto the raised block.
  Vec3 rampSize{4, kRampHeight, 6};
  auto rampShape = shape("sandbox.ramp", rampSize, engine::rgb(0xf08a24), true);
  GameObject& ramp = meshObject(world, "Ramp", nullptr, rampShape, {10, 0, 10});
  ramp.tag = "Ground";
  ramp.layer = kGroundLayer;
  std::vector<int> indices(rampShape->indices.begin(), rampShape->indices.end());
  ramp.addComponent<engine::MeshCollider>().setMesh(rampShape->positions, std::move(indices));

  Vec3 blockSize{10, kRampHeight, 8};
  GameObject& block =
      meshObject(world, "Block", nullptr, shape("sandbox.block", blockSize, engine::rgb(0xa7adb5)), {10, 0, 17});
  block.tag = "Ground";
  block.layer = kGroundLayer;
  auto& box = block.addComponent<engine::BoxCollider>();
  box.setSize(blockSize);
  box.setCenter({0, blockSize.y * 0.5f, 0});

  // A pyramid of loose crates to knock over.
  int n = 0;
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 3 - row; ++i) {
      GameObject& crate = meshObject(world, "Crate" + std::to_string(n++), nullptr, mesh("city.box"),
                                     {-8 + i * 1.05f + row * 0.525f, row * 1.0f, 10});
      auto& c = crate.addComponent<engine::BoxCollider>();
      c.setCenter({0, 0.5f, 0});
      crate.addComponent<engine::Rigidbody>().mass = 10;
    }
}

struct Templates {
  GameObject* fire;
  GameObject* hammer;
};

/// Effect templates, kept under a hidden root: spawned copies are shown.
Templates buildTemplates(engine::World& world) {
  GameObject& root = world.createObject("Templates");
  root.setActive(false);
  engine::MeshBuilder flame("sandbox.flame");
  flame.ball({0, 0, 1.5f}, 0.7f, engine::rgb(0xff7a1a), {1, 1, 2.2f});
  GameObject& fire = meshObject(world, "FireBreath", &root, flame.share(), {});
  fire.addComponent<EffectTimer>().seconds = 0.6f;
  engine::MeshBuilder ring("sandbox.shockwave");
  ring.cylinder({0, 0.05f, 0}, 3, 0.1f, 16, engine::rgb(0xfff1a8));
  GameObject& hammer = meshObject(world, "HammerPunch", &root, ring.share(), {});
  hammer.addComponent<Shockwave>();  // the controller takes it away a second later
  return {&fire, &hammer};
}

/// The bounds of a model's meshes in its root's frame (the root standing at the origin).
void modelBounds(GameObject& part, Vec3& lo, Vec3& hi) {
  if (auto* r = part.getComponent<engine::MeshRenderer>())
    if (const engine::Mesh* m = r->resolve()) {
      engine::Mat4 toRoot = part.transform().localToWorld();
      for (Vec3 p : {m->boundsMin, m->boundsMax, Vec3{m->boundsMin.x, m->boundsMax.y, m->boundsMin.z},
                     Vec3{m->boundsMax.x, m->boundsMin.y, m->boundsMax.z}}) {
        Vec3 q = toRoot.transformPoint(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
      }
    }
  for (GameObject* child : part.children()) modelBounds(*child, lo, hi);
}

GameObject& boxPart(engine::World& world, GameObject& parent, const char* name, const char* tag, Vec3 at, Vec3 size) {
  GameObject& o = world.createObject(name, &parent);
  o.tag = tag;
  o.layer = kPlayerLayer;
  o.transform().setLocalPosition(at);
  o.addComponent<engine::BoxCollider>().setSize(size);
  return o;
}

/// The animal at the yard's centre, facing +z: body, colliders, animator, controller, input.
DinoController& buildAnimal(engine::World& world, AnimalKind kind, const KindData& data, const Templates& fx) {
  GameObject& animal = world.createObject("Player");
  animal.tag = "Player";
  animal.layer = kPlayerLayer;
  data.model(animal, data.selected);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  modelBounds(animal, lo, hi);
  if (lo.x > hi.x) {  // a model without meshes
    lo = {-1, 0, -1};
    hi = {1, 2, 1};
  }
  Vec3 size = hi - lo;

  // The body: a capsule lying along the animal, as wide as it is; the head strikes ahead of it
  // and the tail sweeps behind it.
  float radius = std::clamp(0.5f * std::min(size.x, size.y), 0.4f, 1.2f);
  auto& capsule = animal.addComponent<engine::CapsuleCollider>();
  capsule.setDirection(2);
  capsule.setRadius(radius);
  capsule.setHeight(std::max(size.z, 2 * radius));
  capsule.setCenter({0, radius + kFeetSink, (lo.z + hi.z) * 0.5f});
  float reach = std::max(1.0f, size.y * 0.5f);
  float headHeight = std::max(size.y * 0.5f, reach * 0.5f + 0.1f);  // clear of the ground
  GameObject& head = boxPart(world, animal, "Head", "Head", {0, headHeight, hi.z}, {reach * 1.6f, reach, reach * 1.6f});
  head.getComponent<engine::BoxCollider>()->setEnabled(false);
  boxPart(world, animal, "Tail", "Tail", {0, radius, lo.z}, {radius, radius, radius * 2});
  GameObject& mouth = world.createObject("Mouth", &animal);
  mouth.transform().setLocalPosition({0, size.y * 0.6f, hi.z});
  GameObject& fists = world.createObject("Fists", &animal);
  fists.transform().setLocalPosition({0, 0, hi.z + 1});
  GameObject& fireFx = world.createObject("FireFx", &animal);
  fireFx.transform().setLocalPosition(mouth.transform().localPosition());

  animal.transform().setLocalPosition({0, 0.01f - kFeetSink, 0});  // the collider just clear of the ground
  auto& body = animal.addComponent<engine::Rigidbody>();
  body.mass = data.mass;
  animal.addComponent<engine::Animator>(animalController(kind));
  auto& controller = animal.addComponent<DinoController>();
  controller.MaxSpeed = data.maxSpeed;
  controller.GroundLayer = 1 << kGroundLayer;
  controller.Hit = &head;
  controller.Delay = data.delay;
  controller.Fire = fx.fire;
  controller.point = &mouth;
  controller.HammerPunch = fx.hammer;
  controller.ParticlePos = &fists;
  controller.fireFx = &fireFx;
  animal.addComponent<DinoInput>();
  return controller;
}

void buildCamera(engine::World& world, GameObject& target) {
  GameObject& o = world.createObject("Main Camera");
  o.tag = "MainCamera";
  o.transform().setLocalPosition({0, 9, -15});
  o.transform().setRotation(Quat::euler(22, 0, 0));
  o.addComponent<engine::Camera>().fieldOfView = 55;
  o.addComponent<CameraFollow>().target = &target;
}

struct Hud {
  GameObject* controls;
  engine::Button* attack;  // the locked attack control of the selected animal
};

Hud buildCanvas(engine::World& world, DinoController& controller, const KindData& data, bool challenge) {
  using engine::Vec2;
  GameObject& canvas = makeCanvas(world);
  const char* city = world.store().getInt(keys::kEnv1) == 1   ? "CITY ONE"
                                                              : "CITY TWO";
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
  auto& dialogue = world.createObject("GameDialogue").addComponent<Game_Dailogue>();
  dialogue.HealthBar = &bar;
  dialogue.messageText = &message.gameObject();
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
  if (store.getInt(keys::kEnv1) != 1 && store.getInt(keys::kEnv2) != 1) {
    store.setInt(keys::kEnv1, 1);
    store.setInt(keys::kEnv2, 0);
  }
  AnimalKind kind = chosenKind(world.store());
  KindData data = kindData(kind);
  bool challenge = world.store().getInt(keys::kChallengeMode) == 1;

  buildYard(world);
  Templates fx = buildTemplates(world);
  DinoController& controller = buildAnimal(world, kind, data, fx);
  buildCamera(world, controller.gameObject());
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

#include "city/EnemyAI.h"

#include "city/NavMeshMovement.h"
#include "city/city_links.h"
#include "level/Game_Dailogue.h"
#include "platform/graphics/animator.h"
#include "platform/graphics/camera.h"
#include "platform/core/class_info.h"
#include "platform/navigation/path_mover.h"
#include "platform/core/world.h"

void EnemyAI::start() { rotateCamera = false; }

namespace {
constexpr float kPivotLift = 1.5f;       // metres above the defender's pivot that the catch view is kept clear to
constexpr float kMovedByOthers = 1e-3f;  // metres between where the camera was put and where it is
}  // namespace

void EnemyAI::update() {
  engine::GameObject* c = camera.get();
  if (!c || (!rotateCamera && !caught_)) return;
  placeCamera(*c);
}

void EnemyAI::placeCamera(engine::GameObject& c) {
  // The orbit turns the camera's unhindered spot; the camera is shown in front of any building
  // that comes between it and the defender, so the catch is never watched from inside a wall.
  engine::Transform& t = c.transform();
  engine::Vec3 own = t.position();
  if (!placed_ || engine::distance(own, shown_) > kMovedByOthers) spot_ = own;
  float dt = world().time().deltaTime();
  t.setPosition(spot_);
  if (rotateCamera) t.rotateAround(transform().position(), engine::Vec3::up(), dt * 20 * 3);
  spot_ = t.position();
  shown_ = clearance_.place(world(), transform().position() + engine::Vec3::up() * kPivotLift, spot_, &gameObject(), dt);
  placed_ = true;
  t.setPosition(shown_);
  if (auto* view = c.getComponent<engine::Camera>()) view->tilt = clearance_.raised();
}

void EnemyAI::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  checkName = body.name;
  if (body.tag == "Player") catchAnimal(body);
  if (body.tag == "Male") {
    playState("Attack3");
    if (auto* walker = body.getComponent<NavMeshMovement>()) walker->delayragdoll();
  }
  for (auto* list : {&animals, &Pedestrians, &Dinos})
    for (auto& entry : *list)
      if (engine::GameObject* o = entry.get(); o && o->name == checkName) {
        o->setActive(true);
        invoke("animalsDisable", 2);
      }
  // animalsDisable does not touch this list, so these objects stay shown.
  for (auto& entry : Players)
    if (engine::GameObject* o = entry.get(); o && o->name == checkName) {
      debugLog("sai nei ha");
      o->setActive(true);
      invoke("animalsDisable", 7);
    }
}

bool EnemyAI::levelOver() { return Game_Dailogue::resultShown(); }

void EnemyAI::catchAnimal(engine::GameObject& animal) {
  // A defender catches once; and once the level has shown its result, not at all.
  if (caught_ || Game_Dailogue::resultShown()) return;
  caught_ = true;
  if (!animal.children().empty()) animal.children().front()->setActive(false);
  playState("Attack3");
  startRoutine(Fail());
  // Faces the animal across the ground, staying upright.
  engine::Vec3 target = animal.transform().position();
  transform().lookAt({target.x, transform().position().y, target.z});
  if (auto* mover = getComponent<engine::WaypointMover>()) mover->stop();
  city::dialogue::call(&Game_Dailogue::ClearUI);
  if (Game_Dailogue* hud = Game_Dailogue::instance.get())
    if (engine::Text* reason = hud->failReason.get()) reason->text = kCaughtReason;
  if (engine::GameObject* c = camera.get()) c->setActive(true);
  debugLog("hahahaha");
}

engine::Routine EnemyAI::Fail() {
  world().time().setTimeScale(0.5f);
  co_await engine::WaitSeconds{1.5f};
  // A completion that opened meanwhile stands: the sequence leaves its time scale alone.
  if (Game_Dailogue::resultShown()) co_return;
  playState("Idle");
  world().time().setTimeScale(1);
  co_await engine::WaitSeconds{1};
  if (Game_Dailogue::resultShown()) co_return;
  rotateCamera = true;
  co_await engine::WaitSeconds{4};
  city::dialogue::call(&Game_Dailogue::Failed);
}

void EnemyAI::animalsDisable() {
  for (size_t i = 0; i < animals.size(); ++i) {
    if (engine::GameObject* o = animals[i].get()) o->setActive(false);
    if (i < Pedestrians.size())
      if (engine::GameObject* o = Pedestrians[i].get()) o->setActive(false);
    if (i < Dinos.size())
      if (engine::GameObject* o = Dinos[i].get()) o->setActive(false);
  }
}

// Does nothing when the animator, its controller or the named state is missing.
void EnemyAI::playState(const char* state) {
  auto* animator = getComponent<engine::Animator>();
  if (animator && animator->controller() && animator->controller()->findState(state)) animator->play(state);
}

namespace {
const engine::Registration<EnemyAI> kRegistration([] {
  return engine::ClassBuilder<EnemyAI>("EnemyAI")
      .field("checkName", &EnemyAI::checkName)
      .field("animals", &EnemyAI::animals)
      .field("Pedestrians", &EnemyAI::Pedestrians)
      .field("Dinos", &EnemyAI::Dinos)
      .field("Players", &EnemyAI::Players)
      .field("camera", &EnemyAI::camera)
      .field("rotateCamera", &EnemyAI::rotateCamera)
      .op("animalsDisable", &EnemyAI::animalsDisable)
      .build();
});
}  // namespace

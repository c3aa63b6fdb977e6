#include "city/prop_knock.h"

#include "city/PropDebris.h"
#include "city/city_links.h"
#include "platform/core/world.h"

namespace city {

namespace {

// Props knocked in one frame that break bits off; a crowd knocked at once shows plenty with
// these, and the rest fly off whole.
constexpr int kDebrisPerFrame = 250;

struct DebrisThisFrame {
  long long frame = -1;
  int scattered = 0;
};

}  // namespace

engine::Rigidbody& addPropBody(engine::Component& prop) {
  // A knock breaks a few bits off, which fall where the prop stood.
  engine::World& world = prop.world();
  DebrisThisFrame& made = world.runState().get<DebrisThisFrame>();
  if (made.frame != world.time().frameCount()) made = {world.time().frameCount(), 0};
  if (made.scattered++ < kDebrisPerFrame) {
    engine::Vec3 at = prop.transform().position();
    PropDebris::scatter(world, at, at.y);
  }
  auto& body = prop.gameObject().addComponent<engine::Rigidbody>();
  // A sweep through a crowd of props sets them off over a few steps instead of all in one.
  body.joinInTurn = true;
  return body;
}

void push(engine::Rigidbody& body, engine::Vec3 axis, float force) { body.addForce(axis * force); }

void groundTest(engine::Component& prop, const engine::Collision& collision) {
  // The body test keeps a prop that merely stands on the ground from being removed.
  if (tagged(collision, "Ground") && ownBody(prop)) prop.invoke("removeRigidbody", 3);
}

void settle(engine::Component& prop) {
  if (engine::Rigidbody* body = ownBody(prop)) prop.world().destroy(*body);
}

}  // namespace city

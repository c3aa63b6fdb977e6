#include "city/PropDebris.h"

#include <cmath>

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "platform/graphics/mesh_renderer.h"

namespace {
constexpr float kGravity = 9.81f;    // metres a second squared
constexpr float kChunkScale = 0.22f;  // of the collapse's debris mesh
constexpr float kRestHeight = 0.12f;  // metres above the ground a landed chunk's centre lies
}  // namespace

PropDebris& PropDebris::scatter(engine::World& world, engine::Vec3 position, float ground) {
  engine::GameObject& root = world.createObject("PropDebris");
  root.transform().setPosition(position);
  auto& debris = root.addComponent<PropDebris>();
  debris.ground_ = ground;
  // A fixed fan of throws, turned by where the prop stood, so that neighbours do not match.
  float turn = std::fmod(std::abs(position.x * 0.37f + position.z * 0.61f), 1.0f) * engine::kPi * 2;
  for (int i = 0; i < kChunks; ++i) {
    float a = turn + engine::kPi * 2 * static_cast<float>(i) / kChunks;
    float out = 1.6f + 0.5f * static_cast<float>(i % 2);
    engine::GameObject& chunk = world.createObject("Chunk", &root);
    chunk.transform().setLocalPosition({0, 0.5f, 0});
    chunk.transform().setLocalScale({kChunkScale, kChunkScale, kChunkScale});
    chunk.addComponent<engine::MeshRenderer>("city.fx.debris").castShadows = false;
    debris.chunks_.push_back({&chunk, {std::cos(a) * out, 3.2f + 0.6f * static_cast<float>(i % 3), std::sin(a) * out},
                              {220, 140 + 40 * static_cast<float>(i), 90}});
  }
  return debris;
}

bool PropDebris::settled() const {
  for (const Chunk& c : chunks_)
    if (!c.landed) return false;
  return true;
}

void PropDebris::update() {
  float dt = world().time().deltaTime();
  age_ += dt;
  if (age_ >= kLifetime) {
    world().destroy(gameObject());
    return;
  }
  for (Chunk& c : chunks_) {
    engine::GameObject* o = c.object.get();
    if (!o || c.landed) continue;
    engine::Transform& t = o->transform();
    c.velocity.y -= kGravity * dt;
    engine::Vec3 p = t.position() + c.velocity * dt;
    if (p.y <= ground_ + kRestHeight && c.velocity.y < 0) {
      p.y = ground_ + kRestHeight;
      c.landed = true;
    }
    t.setPosition(p);
    // Frames mostly take the same time: the turn of one is worked out again only when it changes.
    if (dt != c.turnDt) {
      c.turn = engine::Quat::euler(c.spin * dt);
      c.turnDt = dt;
    }
    t.setLocalRotation(t.localRotation() * c.turn);
  }
}

namespace {
const engine::Registration<PropDebris> kRegistration([] { return engine::ClassBuilder<PropDebris>("PropDebris").build(); });
}  // namespace

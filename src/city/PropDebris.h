#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

// Bits knocked off a prop: a few small chunks that fly up and out, fall back to the ground where
// the prop stood, lie there a while and go. They are drawn only: no body, no collider, no random
// draw, so a knock changes nothing of play.
class PropDebris : public engine::Component {
 public:
  static constexpr int kChunks = 4;
  static constexpr float kLifetime = 4;  // seconds of game time before the bits go

  void update() override;
  /// Scatters the chunks of a prop knocked at `position`, lying on the ground at `ground` (world y).
  static PropDebris& scatter(engine::World& world, engine::Vec3 position, float ground);
  /// Whether every chunk lies on the ground.
  bool settled() const;

 private:
  struct Chunk {
    engine::Ref<engine::GameObject> object;
    engine::Vec3 velocity;  // metres a second, while it flies
    engine::Vec3 spin;      // degrees a second about each axis, while it flies
    bool landed = false;
    engine::Quat turn = engine::Quat::identity();  // the spin over one frame of turnDt seconds
    float turnDt = -1;
  };
  std::vector<Chunk> chunks_;
  float ground_ = 0;
  float age_ = 0;  // seconds of game time since scattered
};

#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

// The short mark an attack leaves in the air or on the ground: a burst, a ring of dust or a
// shock ring with a few chunks, a streak, a bite or a swept trail. Its pieces move as a fixed
// function of its age in game time, at the size it was given, and it goes after kLifetime.
// Drawn only: no body, no collider, no random draw, so a blast changes nothing of play.
class AttackBlast : public engine::Component {
 public:
  enum class Style {
    None,
    Burst,      // a star of light at the fists' reach
    DustRing,   // a ring of dust spreading on the ground, a few chunks thrown out
    ShockRing,  // a wide pale ring over a ring of dust, more chunks thrown farther
    Streak,     // a line shooting out ahead of the mouth
    Bite,       // two fangs closing ahead of the mouth
    Whip,       // a trail swept round the front
  };
  static constexpr float kLifetime = 0.5f;  // seconds of game time

  /// A blast of `style` at the pose, `size` metres across its unit pieces (the attack's reach).
  static AttackBlast& spawn(engine::World& world, Style style, engine::Vec3 position, engine::Quat rotation,
                            float size);

  Style style() const { return style_; }
  float age() const { return age_; }
  void update() override;

 private:
  /// Places the pieces for the present age.
  void pose();

  Style style_ = Style::None;
  float age_ = 0;  // seconds of game time since spawned
  std::vector<engine::Ref<engine::GameObject>> pieces_;
};

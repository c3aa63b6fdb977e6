#pragma once

#include <string>

#include "animal/AttackBlast.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

// Gives each attack of an animal a look of its own: on the animal, it watches its animation and,
// when an attack state reaches its blow, spawns that attack's AttackBlast where the blow lands,
// turned with the animal and grown with its scale. Drawing only: it reads the animation and
// writes nothing that play reads.
class AttackFx : public engine::Component {
 public:
  static constexpr float kBlowAt = 0.35f;  // part of an attack state at which its blow lands

  // The blast of each attack state ("Attack", "Attack1", "Attack2"); None for none.
  AttackBlast::Style attack = AttackBlast::Style::None;
  AttackBlast::Style attack1 = AttackBlast::Style::None;
  AttackBlast::Style attack2 = AttackBlast::Style::None;
  float reach = 1;       // metres at scale 1: the size of a blast
  engine::Vec3 ground;   // on the ground where the fists land, in the animal's frame at scale 1
  engine::Vec3 chest;    // the fists' reach at chest height, same frame
  engine::Vec3 mouth;    // the mouth, same frame

  void update() override;
  /// The style of an animation state's blast; None for a state that is no attack.
  AttackBlast::Style styleOf(const std::string& state) const;
  /// Where, in the animal's frame at scale 1, a blast of `style` appears.
  engine::Vec3 placeOf(AttackBlast::Style style) const;

 private:
  std::string state_;     // the animation state last seen
  float stateTime_ = 0;   // its time when last seen, seconds
  bool armed_ = false;    // an attack has begun and its blow has not landed yet
};

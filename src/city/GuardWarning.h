#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

// Warns the player of a defender: once the animal's body comes within `warnGap` metres of the
// defender's reach (its trigger sphere), a ring on the ground shows the reach and a mark stands
// over its head. Nothing of play reads it.
class GuardWarning : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ring;  // the reach on the ground; hidden while the animal is far
  engine::Ref<engine::GameObject> mark;  // the mark over the head; hidden while the animal is far
  float warnGap = 12;                    // metres between body and reach at which the warning shows

  void start() override;
  void update() override;
  /// The warning shows.
  bool near() const { return near_; }
  /// Metres across the ground between `animal`'s body and this defender's reach; below 0 inside it.
  float gapTo(const engine::GameObject& animal) const;
  /// Metres of the reach across the ground: the trigger sphere's radius at the object's scale.
  float reach() const;

 private:
  void show(bool on);

  bool near_ = false;
};

#pragma once

#include "city/city_links.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

// The steps that buildings and mission targets share when they are struck and when they fall.
namespace city {

/// The blow that brings a building down, and a mission target.
inline constexpr int kBuildingBlows = 3;
inline constexpr int kTargetBlows = 5;

/// Lets one swing of the animal's head strike a building once. A rocking building sways out of
/// the head's box and back into it while the box is still out; that is the same blow. The next
/// swing (the box put away and brought out again), or another box, is a new one.
class SwingGate {
 public:
  /// Whether the contact is a new blow; it is remembered as the last one.
  bool newBlow(const engine::Collision& collision);

 private:
  engine::Ref<engine::Collider> head_;  // the box of the last blow
  int swing_ = 0;                       // its timesEnabled at that blow
};

/// How a blow shows: the struck object darkens a step for each of its `hits` out of `blows`, the
/// view shakes and the picture holds for a few frames. Drawing only; no rule reads it.
void showBlow(engine::Component& building, int hits, int blows);
/// The tint of a building struck `hits` times out of the `blows` that bring it down.
float blowShade(int hits, int blows);
inline constexpr float kBlowHitStop = 0.07f;  // seconds of real time the picture holds at a blow

/// Rocks the building for a second: enables its rotation tween and schedules OFFRotation.
void startRocking(engine::Component& building);
/// Disables the building's rotation tween.
void stopRocking(engine::Component& building);
/// The fall: the rocking starts, the rigid body stops being kinematic and the mesh collider is
/// switched off, so the building sinks out of the street.
void fall(engine::Component& building);
/// Spawns the collapse effect at the building's pose; it and the building go 3 seconds later.
void explode(engine::Component& building, engine::GameObject* effect);

/// A blow of the animal's head on a mission target: the first four rock it; the fifth pays 100,
/// raises `count` and shows it in the HUD's `countText`, brings the target down and asks the level
/// whether its mission is met. Later blows change nothing.
void strikeTarget(engine::Component& target, int& hits, int& count,
                  engine::Ref<engine::Text> Game_Dailogue::*countText, engine::GameObject* effect);

}  // namespace city

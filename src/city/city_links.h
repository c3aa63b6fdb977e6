#pragma once

#include <string>
#include <string_view>

#include "audio/AudioHandler.h"
#include "level/Game_Dailogue.h"
#include "state/level_earnings.h"
#include "platform/canvas/canvas.h"
#include "platform/physics/physics.h"

// What the city's components share: tag tests, the score with its pop-up, the sound catalogue
// and the HUD of the dialogue controller, each skipped when it is absent.
namespace city {

inline bool tagged(const engine::Collision& c, std::string_view tag) { return c.gameObject().tag == tag; }

/// Adds `score` to the level's running score, entered under `source`, and shows it as a pop-up.
/// With `gated`, only while the animal is on the ground and moving.
void payScore(float score, bool gated, state::Earning source = state::Earning::Props);
/// Shows the pop-up for `score` when the spawner exists.
void showPopup(float score);

/// Plays one sound of the catalogue, when there is one.
void playSound(void (AudioHandler::*sound)());

/// The rigid body on the component's own object, or null.
engine::Rigidbody* ownBody(const engine::Component& c);

namespace dialogue {
/// Whether the dialogue controller exists.
bool exists();
/// Sets one of the dialogue controller's texts, when both exist.
void setText(engine::Ref<engine::Text> Game_Dailogue::*field, const std::string& text);
/// Runs one of the dialogue controller's operations, when it exists.
void call(void (Game_Dailogue::*operation)());
/// Raises the fill of the HealthBar by `amount`, when the controller and its bar exist.
void raiseBar(float amount);
}  // namespace dialogue

}  // namespace city

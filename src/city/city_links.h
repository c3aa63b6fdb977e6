#pragma once

#include <string>
#include <string_view>

#include "audio/AudioHandler.h"
#include "platform/physics.h"

// What the city's components share: tag tests, the score with its pop-up, the sound catalogue,
// and the dialogue controller reached through its class table, so that its texts, flags and
// panel operations are used wherever the level's controller provides them and skipped where it
// does not.
namespace city {

inline bool tagged(const engine::Collision& c, std::string_view tag) { return c.gameObject().tag == tag; }

/// Adds `score` to the level's running score and shows it as a pop-up. With `gated`, only while
/// the animal is on the ground and moving.
void payScore(float score, bool gated);
/// Shows the pop-up for `score` when the spawner exists.
void showPopup(float score);

/// Plays one sound of the catalogue, when there is one.
void playSound(void (AudioHandler::*sound)());

/// The rigid body on the component's own object, or null.
engine::Rigidbody* ownBody(const engine::Component& c);

namespace dialogue {
/// Whether the dialogue controller exists.
bool exists();
/// Sets the text field called `field` of the dialogue controller, when both exist.
void setText(std::string_view field, const std::string& text);
/// Runs the named operation of the dialogue controller, when both exist.
void call(std::string_view operation);
/// Raises the fill of the HealthBar by `amount`, when the controller and its bar exist.
void raiseBar(float amount);
}  // namespace dialogue

}  // namespace city

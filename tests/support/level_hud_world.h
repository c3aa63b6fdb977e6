#pragma once

#include <memory>
#include <string>

#include "platform/canvas/canvas_system.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

namespace testing_support {

/// A dinosaur level of challenge mode (or free play at level 0) in the first city, with the
/// canvas laid out for a 1280x720 screen, after its first frames.
std::unique_ptr<engine::World> levelWithHud(int level, keys::Kind kind = keys::Kind::Dino);

/// The screen rectangle of the object at `path`; an empty one when it is hidden or missing.
engine::Rect screenRect(engine::World& world, const std::string& path);

}  // namespace testing_support

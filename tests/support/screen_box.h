#pragma once

#include "platform/core/flat.h"
#include "platform/core/object.h"
#include "platform/graphics/camera.h"

namespace testing_support {

/// Where a model's mesh boxes (its own and its shown children's) fall on a screen of this size,
/// from the top left: the rectangle around the corners in front of the camera, unclipped, and
/// whether any corner lay in front of it or behind it.
struct ScreenBox {
  engine::Rect bounds;
  bool anyInFront = false;
  bool anyBehind = false;
};

ScreenBox screenBox(engine::GameObject& model, const engine::Camera& camera, float width, float height);

}  // namespace testing_support

#pragma once

#include "platform/core/object.h"

// Parts of the main menu built in files of their own.
namespace content {

/// The picture behind the menu: sky, sun, a skyline, the ground and the three kinds' shapes.
void buildMenuBackdrop(engine::GameObject& canvas);

}  // namespace content

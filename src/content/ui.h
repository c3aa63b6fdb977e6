#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/object.h"
#include "platform/world.h"

// Small helpers for building canvas content.
namespace content {

/// The scene's canvas root, named "Canvas".
engine::GameObject& makeCanvas(engine::World& world);
engine::Text& makeText(engine::GameObject& parent, std::string name, std::string text, float fontSize = 28);
engine::Image& makeImage(engine::GameObject& parent, std::string name, engine::Color color);

}  // namespace content

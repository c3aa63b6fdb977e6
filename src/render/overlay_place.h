#pragma once

#include <vector>

#include "platform/canvas/canvas_system.h"

namespace render {

/// Whether two screen rectangles share more than an edge.
bool overlaps(const engine::Rect& a, const engine::Rect& b);

/// The screen rectangles of what the canvas shows, leaving out backdrops that span most of the
/// screen (a panel's dimming), which everything lies on.
std::vector<engine::Rect> shownRects(const std::vector<engine::CanvasElement>& elements, engine::Vec2 screen);

/// Where a box of `size` for the frame statistics goes: along the bottom edge, then the top edge,
/// from the left, the first place that meets none of `taken`; the bottom left when none is free.
engine::Rect overlayPlace(engine::Vec2 screen, engine::Vec2 size, const std::vector<engine::Rect>& taken);

}  // namespace render

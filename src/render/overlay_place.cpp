/*
 * Finds a spot for a box by collecting the rectangles of visible canvas elements, then testing
 * candidate places along two screen edges against them.
 */
#include "render/overlay_place.h"

namespace render {

namespace {
constexpr float kMargin = 4;  // screen pixels between the box and the screen's edge
constexpr float kStep = 16;   // screen pixels between the places tried along an edge
}  // namespace

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::vector<engine::Rect> shownRects(const std::vector<engine::CanvasElement>& elements, engine::Vec2 screen) {
  std::vector<engine::Rect> rects;
  const float screenArea = screen.x * screen.y;
  for (const engine::CanvasElement& e : elements) {
    if (!e.image && !e.text) continue;
    if (e.text && e.text->text.empty() && !e.image) continue;
    engine::Rect r = e.bounds();
    // On a 1280 by 720 screen the limit is 460800 square pixels, so a 1280 by 400 panel (512000)
    // is left out.
    if (r.width * r.height > screenArea * 0.5f) continue;
    rects.push_back(r);
  }
  return rects;
}

engine::Rect overlayPlace(engine::Vec2 screen, engine::Vec2 size, const std::vector<engine::Rect>& taken) {
  const float rows[] = {screen.y - size.y - kMargin, kMargin};
  for (float y : rows)
    for (float x = kMargin; x + size.x + kMargin <= screen.x; x += kStep) {
      engine::Rect box{x, y, size.x, size.y};
      bool free = true;
      for (const engine::Rect& t : taken)
        if (overlaps(box, t)) {
          free = false;
          break;
        }
      if (free) return box;
    }
  return {kMargin, rows[0], size.x, size.y};
}

}  // namespace render

#include "render/canvas_draw.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/sprite.h"
#include "render/canvas_color.h"

// Images on the canvas: plain and rounded rectangles, ellipses, rings and sprite meshes, clipped
// to their fill.
namespace render {

using engine::CanvasElement;
using engine::Color;
using engine::Vec2;

namespace {

// Polygons in the unit square of a control (u to the right, v up), counter-clockwise.
using Poly = std::vector<Vec2>;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

/// The part of `poly` where `keep(p)` is at least 0; `keep` is linear, so edges are cut where it
/// crosses 0.
template <class F>
Poly clip(const Poly& poly, F keep) {
  Poly out;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float ka = keep(a), kb = keep(b);
    if (ka >= 0) out.push_back(a);
    if ((ka >= 0) != (kb >= 0)) {
      float t = ka / (ka - kb);
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}

/// Convex regions whose union is the filled part of a control: a left or bottom fraction, or a
/// pie clockwise from twelve o'clock in pieces of at most a quarter turn.
std::vector<std::vector<std::function<float(Vec2)>>> fillRegions(engine::FillMethod method, float fill) {
  using Keep = std::function<float(Vec2)>;
  std::vector<std::vector<Keep>> regions;
  if (fill >= 1) return {{}};
  if (fill <= 0) return regions;
  switch (method) {
    case engine::FillMethod::Horizontal:
      regions.push_back({[fill](Vec2 p) { return fill - p.x; }});
      break;
    case engine::FillMethod::Vertical:
      regions.push_back({[fill](Vec2 p) { return fill - p.y; }});
      break;
    case engine::FillMethod::Radial: {
      float end = fill * 2 * engine::kPi;
      for (float a = 0; a < end - 1e-5f; a += engine::kPi / 2) {
        float b = std::min(a + engine::kPi / 2, end);
        Vec2 da{std::sin(a), std::cos(a)}, db{std::sin(b), std::cos(b)};
        Vec2 c{0.5f, 0.5f};
        // Clockwise of the start ray and anticlockwise of the end ray.
        regions.push_back({[da, c](Vec2 p) { return -cross(da, p - c); }, [db, c](Vec2 p) { return cross(db, p - c); }});
      }
      break;
    }
  }
  return regions;
}

Poly squareOutline() { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; }

Poly ellipseOutline(int segments = 40) {
  Poly p;
  for (int i = 0; i < segments; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
    p.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  return p;
}

/// A rounded rectangle whose corner radius is `rx` of its width and `ry` of its height.
Poly roundedOutline(float rx, float ry) {
  rx = std::clamp(rx, 0.0f, 0.5f);
  ry = std::clamp(ry, 0.0f, 0.5f);
  if (rx <= 0 || ry <= 0) return squareOutline();
  Poly p;
  const Vec2 centres[4] = {{1 - rx, ry}, {1 - rx, 1 - ry}, {rx, 1 - ry}, {rx, ry}};
  constexpr int kSteps = 6;
  for (int corner = 0; corner < 4; ++corner) {
    float start = -engine::kPi / 2 + engine::kPi / 2 * static_cast<float>(corner);
    for (int s = 0; s <= kSteps; ++s) {
      float a = start + engine::kPi / 2 * static_cast<float>(s) / kSteps;
      p.push_back({centres[corner].x + rx * std::cos(a), centres[corner].y + ry * std::sin(a)});
    }
  }
  return p;
}

/// Where the unit square of a control lands on screen.
struct UnitMap {
  engine::Rect rect;
  engine::Affine2 toScreen;
  ImVec2 operator()(Vec2 u) const {
    Vec2 s = toScreen.apply({rect.x + u.x * rect.width, rect.y + u.y * rect.height});
    return {s.x, s.y};
  }
};

void fillPoly(ImDrawList& dl, const UnitMap& map, const Poly& poly, ImU32 color) {
  if (poly.size() < 3) return;
  std::vector<ImVec2> pts;
  pts.reserve(poly.size());
  for (Vec2 p : poly) pts.push_back(map(p));
  // Counter-clockwise with y up is clockwise on the y-down screen, as the anti-aliased fill wants,
  // unless the control is mirrored.
  if (map.toScreen.determinant() > 0) std::reverse(pts.begin(), pts.end());
  dl.AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), color);
}

}  // namespace

void CanvasDrawer::drawImage(ImDrawList& dl, const CanvasElement& e) {
  const engine::Image& image = *e.image;
  Color color = image.color * e.tint;
  if (color.a <= 0.001f) return;
  std::shared_ptr<const engine::Sprite> sprite =
      image.sprite.empty() ? nullptr : engine::SpriteLibrary::global().get(image.sprite);

  UnitMap map{e.rect, e.toScreen};
  if (sprite && image.preserveAspect && sprite->aspect > 0 && e.rect.width > 0 && e.rect.height > 0) {
    float w = e.rect.width, h = e.rect.height;
    if (w / h > sprite->aspect) w = h * sprite->aspect;
    else h = w / sprite->aspect;
    map.rect = {e.rect.x + (e.rect.width - w) * 0.5f, e.rect.y + (e.rect.height - h) * 0.5f, w, h};
  }
  float widthPx = map.rect.width * e.scale(), heightPx = map.rect.height * e.scale();
  if (widthPx < 0.5f || heightPx < 0.5f) return;
  float fill = image.fillAmount();
  auto regions = fillRegions(image.fillMethod, fill);
  if (regions.empty()) return;
  bool whole = fill >= 1;
  ImU32 col = toU32(color);

  auto fillClipped = [&](const Poly& outline, ImU32 c) {
    for (const auto& region : regions) {
      Poly piece = outline;
      for (const auto& keep : region) piece = clip(piece, keep);
      fillPoly(dl, map, piece, c);
    }
  };

  if (!sprite || sprite->kind == engine::SpriteKind::RoundedRect) {
    float rounding = sprite ? sprite->rounding * std::min(widthPx, heightPx) : 0;
    if (whole && !e.rotated()) {
      engine::Rect b = e.bounds();
      if (map.rect.width != e.rect.width || map.rect.height != e.rect.height) {
        ImVec2 p0 = map({0, 1}), p1 = map({1, 0});
        b = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
      }
      dl.AddRectFilled({b.x, b.y}, {b.x + b.width, b.y + b.height}, col, rounding);
    } else {
      fillClipped(roundedOutline(rounding / widthPx, rounding / heightPx), col);
    }
    return;
  }
  switch (sprite->kind) {
    case engine::SpriteKind::Ellipse:
      if (whole && !e.rotated() && std::fabs(widthPx - heightPx) < 0.5f) {
        ImVec2 c = map({0.5f, 0.5f});
        dl.AddCircleFilled(c, widthPx * 0.5f, col, 48);
      } else {
        fillClipped(ellipseOutline(48), col);
      }
      break;
    case engine::SpriteKind::Ring: {
      // The outline of the inscribed ellipse; a radial fill draws only the arc up to the fill.
      float thickness = std::max(1.0f, sprite->thickness * std::min(widthPx, heightPx) * 0.5f);
      float inset = thickness * 0.5f;
      float rx = 0.5f - inset / widthPx, ry = 0.5f - inset / heightPx;
      float sweep = image.fillMethod == engine::FillMethod::Radial ? fill : 1;
      constexpr int kSegments = 64;
      int steps = std::max(2, static_cast<int>(std::ceil(kSegments * sweep)));
      std::vector<ImVec2> pts;
      for (int i = 0; i <= steps; ++i) {
        float a = 2 * engine::kPi * sweep * static_cast<float>(i) / static_cast<float>(steps);
        pts.push_back(map({0.5f + rx * std::sin(a), 0.5f + ry * std::cos(a)}));
      }
      bool closed = sweep >= 1;
      if (closed) pts.pop_back();
      dl.AddPolyline(pts.data(), static_cast<int>(pts.size()), col, closed ? ImDrawFlags_Closed : ImDrawFlags_None, thickness);
      break;
    }
    case engine::SpriteKind::Mesh: {
      // Shared edges of the sprite's triangles must not show, so no anti-aliased fringes here.
      ImDrawListFlags saved = dl.Flags;
      dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
      for (const engine::SpriteTriangle& t : sprite->triangles) {
        Poly tri = {t.a, t.b, t.c};
        if (cross(t.b - t.a, t.c - t.a) < 0) std::swap(tri[1], tri[2]);
        Color shaded{std::clamp(color.r * t.shade, 0.0f, 1.0f), std::clamp(color.g * t.shade, 0.0f, 1.0f),
                     std::clamp(color.b * t.shade, 0.0f, 1.0f), color.a};
        fillClipped(tri, toU32(shaded));
      }
      dl.Flags = saved;
      break;
    }
    case engine::SpriteKind::RoundedRect:
      break;
  }
}

}  // namespace render

/*
 * Turns shape outlines into shaded triangles and registers a maker for each sprite name. An
 * outline is a Polygon; fill cuts it into triangles and appends them to a Mesh, arcBand and stroke
 * add curved bands and thick lines, and mesh wraps the result as a Sprite. Simple shapes skip all
 * that and go through primitive as a kind with parameters. Layers are appended back to front, so
 * the order of calls within a shape matters. Registration runs from a static initialiser at the
 * end, through defineSprites.
 */
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "content/ui.h"
#include "platform/canvas/sprite.h"

// The procedural sprites: shapes described as data (see platform/canvas/sprite.h) that the front end
// draws, defined in the engine's sprite library under the names in ui.h. Meshes are made in the
// unit square, y up.
namespace content {

namespace {

using engine::Sprite;
using engine::SpriteKind;
using engine::SpriteTriangle;
using engine::Vec2;
using Polygon = std::vector<Vec2>;
using Mesh = std::vector<SpriteTriangle>;

constexpr float kTau = 6.2831853f;

// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise, zero
// when the points are in line. For (0,0), (1,0), (0,1) it gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum over the edges, the modulo closing the last point to the first. Counter-clockwise
// outlines come out positive: the unit square gives (0 + 1 + 1 + 0) / 2 = 1.
float signedArea(const Polygon& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

// Each triangle counts in full whatever its winding, and overlapping ones count twice.
float area(const Mesh& mesh) {
  float a = 0;
  for (const auto& t : mesh) a += std::fabs(cross(t.a, t.b, t.c)) / 2;
  return a;
}

// Expects a, b, c counter-clockwise. Points exactly on an edge count as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Triangles of a simple polygon (either winding), by clipping ears.
void fill(Polygon poly, float shade, Mesh& out) {
  // The convexity test and insideTriangle below both rely on counter-clockwise order. Outlines
  // from mirrored arrive clockwise and are turned round here.
  if (signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  [[maybe_unused]] float want = std::fabs(signedArea(poly));
  // The mesh may already hold other layers, so their area is noted and taken off in the check at
  // the end.
  [[maybe_unused]] float before = area(out);
  // Each pass cuts off one corner, so n points become n - 2 triangles: the 7-point arrow gives 5.
  while (poly.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < poly.size() && !clipped; ++i) {
      size_t n = poly.size();
      Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
      // Corners on a straight line give 0 and are passed over too, as they would make an empty
      // triangle.
      if (cross(a, b, c) <= 0) continue;  // a reflex corner is no ear
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        // The ear's own corners lie on its edges and would always count as inside.
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        if (insideTriangle(poly[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.push_back({a, b, c, shade});
      // Only the tip goes; its neighbours a and c become adjacent. The shifted indices do no harm,
      // because setting clipped ends the scan.
      poly.erase(poly.begin() + static_cast<long>(i));
      clipped = true;
    }
    // Without this the loop would never end on an outline that has no ear left. Where assertions
    // are compiled out, the triangles found so far simply stay in the mesh.
    if (!clipped) break;  // not a simple polygon: caught below
  }
  if (poly.size() == 3) out.push_back({poly[0], poly[1], poly[2], shade});
  assert(std::fabs(area(out) - before - want) < 1e-4f && "a sprite outline is not a simple polygon");
}

Polygon rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Polygon ellipse(Vec2 centre, float rx, float ry, int segments = 40) {
  Polygon p;
  // The end point at a full turn is left out, since fill closes the outline itself and a repeated
  // point could block ears.
  for (int i = 0; i < segments; ++i) {
    float a = kTau * i / segments;
    p.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  return p;
}

// A band between two radii from angle a0 to a1 (radians, counter-clockwise from +x).
void arcBand(Vec2 c, float inner, float outer, float a0, float a1, float shade, Mesh& out, int segments = 16) {
  for (int i = 0; i < segments; ++i) {
    // The end angle of one step uses the same formula as the start of the next, so neighbouring
    // pieces meet without a gap. Each piece is a four-sided slice split along p0 to q1, added
    // directly without fill's area check.
    float u = a0 + (a1 - a0) * i / segments, v = a0 + (a1 - a0) * (i + 1) / segments;
    Vec2 p0{c.x + inner * std::cos(u), c.y + inner * std::sin(u)}, p1{c.x + outer * std::cos(u), c.y + outer * std::sin(u)};
    Vec2 q0{c.x + inner * std::cos(v), c.y + inner * std::sin(v)}, q1{c.x + outer * std::cos(v), c.y + outer * std::sin(v)};
    out.push_back({p0, p1, q1, shade});
    out.push_back({p0, q1, q0, shade});
  }
}

// A thick line through the points.
void stroke(const Polygon& path, float width, float shade, Mesh& out) {
  // Every segment is its own rectangle with square ends, so a bend leaves a wedge open on its
  // outer side; callers overlap strokes or add discs there. Writing i + 1 < size keeps an empty
  // path from wrapping around.
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vec2 a = path[i], b = path[i + 1];
    Vec2 d = b - a;
    float len = d.length();
    // Repeated points have no direction, and dividing by their length would fail.
    if (len <= 0) continue;
    // Perpendicular to the segment and half the width long: a horizontal line of width 0.16 gets
    // (0, 0.08).
    Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
    fill({a + n, a - n, b - n, b + n}, shade, out);
  }
}

Polygon mirrored(const Polygon& rightHalf) {
  // The right half runs from the top centre down to the bottom centre; the left half returns.
  Polygon p = rightHalf;
  // Runs from the second-last point back to the second. The first and last points lie on the
  // centre line x = 0.5 and must not appear twice, so 17 points become 17 + 15 = 32. The half must
  // not be empty.
  for (size_t i = rightHalf.size() - 1; i-- > 1;) p.push_back({1 - rightHalf[i].x, rightHalf[i].y});
  return p;
}

Polygon rotated(Polygon p, int quarterTurns) {
  // Turns about the centre of the unit square, so the shape stays inside it: the arrow's tip (1,
  // 0.5) moves to (0.5, 1).
  for (Vec2& v : p)
    for (int i = 0; i < quarterTurns; ++i) v = {1 - v.y, v.x};  // a quarter turn counter-clockwise
  return p;
}

// Triangles use the whole unit square whatever the shape's proportions; aspect carries those,
// above 1 for the wide dino and snake, below 1 for the narrow lock.
Sprite mesh(std::string name, Mesh triangles, float aspect = 1) {
  Sprite s;
  s.name = std::move(name);
  s.kind = SpriteKind::Mesh;
  s.aspect = aspect;
  s.triangles = std::move(triangles);
  return s;
}

Sprite primitive(std::string name, SpriteKind kind, float rounding = 0, float thickness = 0) {
  Sprite s;
  s.name = std::move(name);
  s.kind = kind;
  s.rounding = rounding;
  s.thickness = thickness;
  return s;
}

Mesh star() {
  Polygon p;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? 0.5f : 0.2f;
    float a = kTau / 4 + kTau * i / 10;  // first point straight up
    // Tips reach 0.5 up but only about 0.4 down, so a centre at 0.46 puts the star between roughly
    // 0.06 and 0.96.
    p.push_back({0.5f + r * std::cos(a), 0.46f + r * std::sin(a)});  // centred top to bottom
  }
  Mesh m;
  fill(p, 1, m);
  return m;
}

// Smaller discs are laid over larger ones; reversing the order would hide the face and stamp under
// the rim.
Mesh coin() {
  Mesh m;
  fill(ellipse({0.5f, 0.5f}, 0.5f, 0.5f), 0.8f, m);    // rim
  fill(ellipse({0.5f, 0.5f}, 0.4f, 0.4f), 1.0f, m);    // face
  fill(ellipse({0.5f, 0.5f}, 0.28f, 0.28f), 0.9f, m);  // stamp
  return m;
}

Mesh lock() {
  Mesh m;
  arcBand({0.5f, 0.58f}, 0.18f, 0.3f, 0, kTau / 2, 0.8f, m);  // shackle
  // The legs continue the arc's ends: radii 0.18 and 0.3 around x = 0.5 give 0.2 to 0.32 and 0.68
  // to 0.8. They run down to 0.5, behind the body's top at 0.56, so no gap shows.
  fill(rect(0.2f, 0.5f, 0.32f, 0.58f), 0.8f, m);
  fill(rect(0.68f, 0.5f, 0.8f, 0.58f), 0.8f, m);
  fill(rect(0.12f, 0, 0.88f, 0.56f), 1, m);  // body
  fill(ellipse({0.5f, 0.32f}, 0.07f, 0.07f, 16), 0.35f, m);  // keyhole
  fill({{0.46f, 0.3f}, {0.54f, 0.3f}, {0.52f, 0.12f}, {0.48f, 0.12f}}, 0.35f, m);
  return m;
}

Polygon arrowRight() {
  return {{0, 0.34f}, {0.5f, 0.34f}, {0.5f, 0.08f}, {1, 0.5f}, {0.5f, 0.92f}, {0.5f, 0.66f}, {0, 0.66f}};
}

Mesh arrow(int quarterTurns) {
  Mesh m;
  fill(rotated(arrowRight(), quarterTurns), 1, m);
  return m;
}

Mesh check() {
  Mesh m;
  stroke({{0.08f, 0.52f}, {0.38f, 0.2f}}, 0.16f, 1, m);
  // Starts slightly beyond the end of the first stroke, so the two overlap and close the elbow.
  stroke({{0.33f, 0.15f}, {0.92f, 0.82f}}, 0.16f, 1, m);
  return m;
}

Mesh cross() {
  Mesh m;
  stroke({{0.12f, 0.12f}, {0.88f, 0.88f}}, 0.18f, 1, m);
  stroke({{0.12f, 0.88f}, {0.88f, 0.12f}}, 0.18f, 1, m);
  return m;
}

Mesh pause() {
  Mesh m;
  fill(rect(0.18f, 0.1f, 0.4f, 0.9f), 1, m);
  fill(rect(0.6f, 0.1f, 0.82f, 0.9f), 1, m);
  return m;
}

Mesh play() {
  Mesh m;
  fill({{0.2f, 0.08f}, {0.92f, 0.5f}, {0.2f, 0.92f}}, 1, m);
  return m;
}

// Box and cone share the edge at x = 0.24. Everything stays left of 0.5, leaving the right half
// for the waves or the cross.
void speaker(Mesh& m) {
  fill(rect(0.05f, 0.35f, 0.24f, 0.65f), 1, m);
  fill({{0.24f, 0.35f}, {0.5f, 0.1f}, {0.5f, 0.9f}, {0.24f, 0.65f}}, 1, m);
}

Mesh soundOn() {
  Mesh m;
  speaker(m);
  // Both bands span 45 degrees either side of the horizontal, centred on the cone's mouth; the
  // outer one ends at x = 0.87.
  arcBand({0.5f, 0.5f}, 0.14f, 0.21f, -kTau / 8, kTau / 8, 1, m, 8);
  arcBand({0.5f, 0.5f}, 0.3f, 0.37f, -kTau / 8, kTau / 8, 1, m, 8);
  return m;
}

Mesh soundOff() {
  Mesh m;
  speaker(m);
  stroke({{0.62f, 0.34f}, {0.94f, 0.66f}}, 0.09f, 1, m);
  stroke({{0.62f, 0.66f}, {0.94f, 0.34f}}, 0.09f, 1, m);
  return m;
}

// Side view, facing right.
Mesh dino() {
  // Runs counter-clockwise from the tail tip along the belly, legs and arm to the head, then back
  // over the spine. The inward corner at (0.86, 0.72) is the mouth. Moved points must not make
  // edges cross, or fill's assertion fails.
  Polygon p = {{0.00f, 0.55f}, {0.20f, 0.45f}, {0.35f, 0.38f}, {0.38f, 0.20f}, {0.34f, 0.05f}, {0.30f, 0.00f},
               {0.46f, 0.00f}, {0.46f, 0.06f}, {0.50f, 0.22f}, {0.58f, 0.28f}, {0.60f, 0.10f}, {0.58f, 0.00f},
               {0.72f, 0.00f}, {0.70f, 0.06f}, {0.70f, 0.32f}, {0.74f, 0.45f}, {0.84f, 0.44f}, {0.86f, 0.38f},
               {0.88f, 0.40f}, {0.87f, 0.48f}, {0.78f, 0.52f}, {0.80f, 0.62f}, {0.96f, 0.64f}, {0.98f, 0.70f},
               {0.86f, 0.72f}, {1.00f, 0.76f}, {1.00f, 0.86f}, {0.92f, 0.94f}, {0.78f, 0.96f}, {0.68f, 0.88f},
               {0.64f, 0.74f}, {0.50f, 0.68f}, {0.30f, 0.64f}, {0.12f, 0.60f}};
  Mesh m;
  fill(p, 1, m);
  fill(ellipse({0.85f, 0.87f}, 0.025f, 0.025f, 10), 0.3f, m);  // eye
  return m;
}

// Front view, arms hanging to the knuckles.
Mesh gorilla() {
  // The first and last points must stay at x = 0.5, where the two halves join.
  Polygon half = {{0.50f, 1.00f}, {0.60f, 0.98f}, {0.66f, 0.90f}, {0.66f, 0.82f}, {0.88f, 0.76f}, {0.98f, 0.62f},
                  {1.00f, 0.30f}, {0.96f, 0.08f}, {0.84f, 0.06f}, {0.82f, 0.16f}, {0.80f, 0.45f}, {0.74f, 0.50f},
                  {0.72f, 0.30f}, {0.70f, 0.00f}, {0.54f, 0.00f}, {0.52f, 0.22f}, {0.50f, 0.24f}};
  Mesh m;
  fill(mirrored(half), 1, m);
  fill(ellipse({0.5f, 0.86f}, 0.1f, 0.07f, 16), 0.7f, m);  // face
  fill(ellipse({0.5f, 0.56f}, 0.14f, 0.14f, 20), 0.8f, m);  // chest
  return m;
}

// A body winding along a wave, rising to the head on the right.
Mesh snake() {
  Polygon path;
  for (int i = 0; i <= 24; ++i) {
    float t = i / 24.0f;
    // One and a quarter waves plus a rise that grows with t squared: the path ends on a crest at
    // (0.80, 0.69), where the head is attached.
    path.push_back({0.08f + 0.72f * t, 0.3f + 0.14f * std::sin(t * kTau * 1.25f) + 0.25f * t * t});
  }
  Mesh m;
  stroke(path, 0.13f, 1, m);
  // The radius is half the stroke's width of 0.13, so the discs close the wedges flush with the
  // body and round off the tail.
  for (Vec2 joint : path) fill(ellipse(joint, 0.065f, 0.065f, 12), 1, m);  // round the bends
  Vec2 head = path.back();
  fill(ellipse({head.x + 0.06f, head.y + 0.02f}, 0.11f, 0.08f, 20), 1, m);
  // Its root at x = 0.96 lies just inside the head's edge near 0.97, so the two stay joined.
  fill({{head.x + 0.16f, head.y}, {0.99f, head.y - 0.03f}, {0.99f, head.y + 0.03f}}, 0.55f, m);  // tongue
  fill(ellipse({head.x + 0.09f, head.y + 0.05f}, 0.018f, 0.018f, 10), 0.3f, m);  // eye
  return m;
}

// Every sprite of ui.h, each made when first drawn.
void defineSprites(engine::SpriteLibrary& library) {
  // Each name is given twice, as the library's key and as the Sprite's own name; keep the two the
  // same when adding one.
  library.define(kSpriteRoundedRect, [] { return primitive(kSpriteRoundedRect, SpriteKind::RoundedRect, 0.2f); });
  library.define(kSpritePill, [] { return primitive(kSpritePill, SpriteKind::RoundedRect, 0.5f); });
  library.define(kSpriteCircle, [] { return primitive(kSpriteCircle, SpriteKind::Ellipse); });
  library.define(kSpriteRing, [] { return primitive(kSpriteRing, SpriteKind::Ring, 0, 0.12f); });
  library.define(kSpriteStar, [] { return mesh(kSpriteStar, star()); });
  library.define(kSpriteCoin, [] { return mesh(kSpriteCoin, coin()); });
  library.define(kSpriteLock, [] { return mesh(kSpriteLock, lock(), 0.8f); });
  // The four arrows are one outline turned counter-clockwise, so the argument counts quarter turns
  // from right: up 1, left 2, down 3.
  library.define(kSpriteArrowRight, [] { return mesh(kSpriteArrowRight, arrow(0)); });
  library.define(kSpriteArrowUp, [] { return mesh(kSpriteArrowUp, arrow(1)); });
  library.define(kSpriteArrowLeft, [] { return mesh(kSpriteArrowLeft, arrow(2)); });
  library.define(kSpriteArrowDown, [] { return mesh(kSpriteArrowDown, arrow(3)); });
  library.define(kSpriteCheck, [] { return mesh(kSpriteCheck, check()); });
  library.define(kSpriteCross, [] { return mesh(kSpriteCross, cross()); });
  library.define(kSpritePause, [] { return mesh(kSpritePause, pause()); });
  library.define(kSpritePlay, [] { return mesh(kSpritePlay, play()); });
  library.define(kSpriteSoundOn, [] { return mesh(kSpriteSoundOn, soundOn()); });
  library.define(kSpriteSoundOff, [] { return mesh(kSpriteSoundOff, soundOff()); });
  library.define(kSpriteDino, [] { return mesh(kSpriteDino, dino(), 1.3f); });
  library.define(kSpriteGorilla, [] { return mesh(kSpriteGorilla, gorilla()); });
  library.define(kSpriteSnake, [] { return mesh(kSpriteSnake, snake(), 1.4f); });
}

// Defined before main() runs, like the component classes, so whatever draws an image finds them.
[[maybe_unused]] const bool kSpritesDefined = (defineSprites(engine::SpriteLibrary::global()), true);

}  // namespace

}  // namespace content

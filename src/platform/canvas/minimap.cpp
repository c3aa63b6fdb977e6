#include "platform/canvas/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/class_info.h"
#include "platform/canvas/sprite.h"
#include "platform/core/world.h"

namespace engine {

namespace {

constexpr int kRimSides = 48;            // the round map's edge, as a polygon
// Reference pixels the centre moves on the map before the ground is drawn again: a smaller move
// would not show, and the ground costs a clip of every street and block to the rim.
constexpr float kRedrawPixels = 0.5f;

using Outline = std::vector<Vec2>;

/// The part of the convex `poly` on the inner side of the line through `a` and `b` (the side
/// to the left going from a to b).
Outline cutBy(const Outline& poly, Vec2 a, Vec2 b) {
  Outline out;
  Vec2 edge = b - a;
  auto side = [&](Vec2 p) { return edge.x * (p.y - a.y) - edge.y * (p.x - a.x); };
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    float sp = side(p), sq = side(q);
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
  }
  return out;
}

/// The rim of the map in its unit square: the inscribed ellipse, counter-clockwise.
const Outline& rim() {
  static const Outline outline = [] {
    Outline o;
    for (int i = 0; i < kRimSides; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / kRimSides;
      o.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    return o;
  }();
  return outline;
}

/// Triangles of `area` as seen on a map of `size` reference pixels whose centre is `centre`, at
/// `scale` reference pixels a metre, cut to the round edge; none when it lies off the map.
void addArea(const MapArea& area, Vec3 centre, Vec2 size, float scale, std::vector<SpriteTriangle>& out) {
  auto u = [&](float x) { return 0.5f + (x - centre.x) * scale / size.x; };
  auto v = [&](float z) { return 0.5f + (z - centre.z) * scale / size.y; };
  float u0 = std::max(u(area.minX), 0.0f), u1 = std::min(u(area.maxX), 1.0f);
  float v0 = std::max(v(area.minZ), 0.0f), v1 = std::min(v(area.maxZ), 1.0f);
  if (u0 >= u1 || v0 >= v1) return;
  Outline poly{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  auto within = [](Vec2 p) {
    float dx = p.x - 0.5f, dy = p.y - 0.5f;
    return dx * dx + dy * dy <= 0.25f * std::cos(kPi / kRimSides) * std::cos(kPi / kRimSides);
  };
  bool inside = true;
  for (Vec2 p : poly) inside = inside && within(p);
  if (!inside) {
    const Outline& r = rim();
    for (size_t i = 0; i < r.size() && poly.size() >= 3; ++i) poly = cutBy(poly, r[i], r[(i + 1) % r.size()]);
  }
  for (size_t i = 2; i < poly.size(); ++i) out.push_back({poly[0], poly[i - 1], poly[i], 1});
}

}  // namespace

MinimapController::~MinimapController() {
  for (const Ground& g : ground_) SpriteLibrary::global().forget(g.sprite);
}

void MinimapController::addGround(std::vector<MapArea> areas, Color color) {
  GameObject& layer = world().createObject("Ground", &gameObject());
  layer.addComponent<RectTransform>().stretch();
  Image& image = layer.addComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  // The lowest number whose sprite is free: each layer of each map that exists has its own, and
  // a map made after another is gone draws under the same name as it did.
  std::string sprite;
  for (int n = 1; sprite.empty() || SpriteLibrary::global().contains(sprite); ++n)
    sprite = "minimap." + std::to_string(n) + ".ground";
  SpriteLibrary::global().define(sprite, [] { return Sprite{}; });  // nothing until first drawn
  image.sprite = sprite;
  ground_.push_back({std::move(areas), std::move(sprite), &image});
  groundDrawn_ = false;
}

Image* MinimapController::groundImage(size_t index) const {
  return index < ground_.size() ? ground_[index].image.get() : nullptr;
}

void MinimapController::drawGround(Vec3 centre, Vec2 size) {
  if (ground_.empty() || size.x <= 0 || size.y <= 0) return;
  float scale = range > 0 ? std::min(size.x, size.y) / 2 / range : 0;  // reference pixels per metre
  if (groundDrawn_ && distance(centre, groundCentre_) * scale < kRedrawPixels && size.x == groundSize_.x &&
      size.y == groundSize_.y)
    return;
  groundDrawn_ = true;
  groundCentre_ = centre;
  groundSize_ = size;
  for (const Ground& g : ground_) {
    std::vector<SpriteTriangle> triangles;
    if (scale > 0)
      for (const MapArea& a : g.areas) addArea(a, centre, size, scale, triangles);
    SpriteLibrary::global().define(g.sprite, [triangles = std::move(triangles)] {
      Sprite s;
      s.kind = SpriteKind::Mesh;
      s.triangles = triangles;
      return s;
    });
  }
}

void MinimapController::start() {
  world().forEachObject([&](GameObject& o) {
    for (MinimapMarker* m : o.getComponents<MinimapMarker>()) addMarker(*m);
  });
}

void MinimapController::addMarker(MinimapMarker& marker) {
  for (const Dot& d : dots_)
    if (d.marker.get() == &marker) return;
  GameObject& dot = world().createObject("Dot", &gameObject());
  dot.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {marker.size, marker.size});
  Image& image = dot.addComponent<Image>();
  image.color = marker.color;
  image.sprite = "circle";
  image.raycastTarget = false;
  dot.setActive(false);
  dots_.push_back({&marker, &image});
}

Image* MinimapController::dotOf(const MinimapMarker& marker) const {
  for (const Dot& d : dots_)
    if (d.marker.get() == &marker) return d.image.get();
  return nullptr;
}

void MinimapController::lateUpdate() {
  Vec2 size{200, 200};
  if (auto* rect = getComponent<RectTransform>()) size = rect->sizeDelta;
  float radius = std::min(size.x, size.y) / 2;  // reference pixels from the centre to the rim
  Vec3 centre = player ? player->transform().position() : Vec3{};
  if (player && playerIcon) {
    // Clockwise on screen as the player turns clockwise seen from above.
    Vec3 f = player->transform().forward();
    float heading = std::atan2(f.x, f.z) * kRadToDeg;
    playerIcon->transform().setLocalRotation(Quat::angleAxis(-heading, {0, 0, 1}));
  }
  drawGround(centre, size);
  float scale = range > 0 ? radius / range : 0;  // reference pixels per metre
  for (const Dot& d : dots_) {
    Image* image = d.image.get();
    if (!image) continue;
    MinimapMarker* marker = d.marker.get();
    bool shown = marker && marker->isActiveAndEnabled();
    image->gameObject().setActive(shown);
    if (!shown) continue;
    Vec3 offset = marker->transform().position() - centre;
    // North (+z) is up on the map, east (+x) to the right.
    Vec2 at{offset.x * scale, offset.z * scale};
    float length = std::sqrt(at.x * at.x + at.y * at.y);
    float limit = radius - marker->size / 2;
    if (length > limit && length > 0) at = {at.x * limit / length, at.y * limit / length};
    image->transform().setLocalPosition({at.x, at.y, 0});
  }
}

namespace {
const Registration<MinimapMarker> kMarker([] {
  return ClassBuilder<MinimapMarker>("MinimapMarker").field("color", &MinimapMarker::color).field("size", &MinimapMarker::size).build();
});
const Registration<MinimapController> kController([] {
  return ClassBuilder<MinimapController>("MinimapController")
      .field("player", &MinimapController::player)
      .field("range", &MinimapController::range)
      .field("playerIcon", &MinimapController::playerIcon)
      .build();
});
}  // namespace

}  // namespace engine

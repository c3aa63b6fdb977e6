/*
 * Draws the minimap by keeping a list of dots, each pairing a marker with an image made for it
 * under the map's object. start and addMarker fill the list, and lateUpdate then shows, hides and
 * places the dots around the player. Both ends of a pair are Refs and are tested before use, as
 * either object may be gone.
 */
#include "platform/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/class_info.h"
#include "platform/world.h"

namespace engine {

void MinimapController::start() {
  world().forEachObject([&](GameObject& o) {
    for (MinimapMarker* m : o.getComponents<MinimapMarker>()) addMarker(*m);
  });
}

void MinimapController::addMarker(MinimapMarker& marker) {
  // A marker already listed keeps its one dot, so adding it again does no harm.
  for (const Dot& d : dots_)
    if (d.marker.get() == &marker) return;
  GameObject& dot = world().createObject("Dot", &gameObject());
  dot.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {marker.size, marker.size});
  Image& image = dot.addComponent<Image>();
  image.color = marker.color;
  image.sprite = "circle";
  image.raycastTarget = false;
  // Hidden until lateUpdate has given it a position.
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
    // Degrees from north towards east: facing +x gives atan2(1, 0), which is 90.
    float heading = std::atan2(f.x, f.z) * kRadToDeg;
    playerIcon->transform().setLocalRotation(Quat::angleAxis(-heading, {0, 0, 1}));
  }
  // A map 200 wide with a range of 120 has radius 100 and scale 0.83, so a marker 60 m east lands
  // at x = 50.
  float scale = range > 0 ? radius / range : 0;  // reference pixels per metre
  for (const Dot& d : dots_) {
    Image* image = d.image.get();
    if (!image) continue;
    MinimapMarker* marker = d.marker.get();
    // The entry stays in the list, so a marker that is enabled again gets its dot back.
    bool shown = marker && marker->isActiveAndEnabled();
    image->gameObject().setActive(shown);
    if (!shown) continue;
    Vec3 offset = marker->transform().position() - centre;
    // North (+z) is up on the map, east (+x) to the right.
    Vec2 at{offset.x * scale, offset.z * scale};
    float length = std::sqrt(at.x * at.x + at.y * at.y);
    // Half the dot is taken off so that it stays whole inside the rim: radius 100 and size 14 hold
    // it at 93.
    float limit = radius - marker->size / 2;
    if (length > limit && length > 0) at = {at.x * limit / length, at.y * limit / length};
    image->transform().setLocalPosition({at.x, at.y, 0});
  }
}

namespace {
const Registration<MinimapMarker> kMarker([] {
  return ClassBuilder<MinimapMarker>("MinimapMarker").field("size", &MinimapMarker::size).build();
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

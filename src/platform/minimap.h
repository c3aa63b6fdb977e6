#pragma once

#include <vector>

#include "platform/canvas.h"
#include "platform/component.h"
#include "platform/object.h"

namespace engine {

/// Marks an object on the minimap while enabled on an active object.
class MinimapMarker : public Component {
 public:
  Color color{1, 0.2f, 0.2f, 1};
  float size = 14;  // reference pixels of the dot
};

/// An overhead map on the canvas, north up and centred on `player`: it keeps one dot image per
/// marker of the scene under its own object (a canvas control) and moves them every late update.
/// Markers farther than the map's edge sit on its rim.
class MinimapController : public Component {
 public:
  Ref<GameObject> player;  // the animal the map follows; none: the map centres on the origin
  float range = 120;      // metres from the centre to the map's edge
  Ref<GameObject> playerIcon;  // turned with the player's heading; may be none

  void start() override;
  void lateUpdate() override;
  /// Picks up markers made after the map started (it finds the scene's own at start).
  void addMarker(MinimapMarker& marker);

  /// The dot of a marker, for tests; null when it has none.
  Image* dotOf(const MinimapMarker& marker) const;

 private:
  struct Dot {
    Ref<MinimapMarker> marker;
    Ref<Image> image;
  };
  std::vector<Dot> dots_;
};

}  // namespace engine

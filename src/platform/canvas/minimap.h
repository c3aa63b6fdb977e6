#pragma once

#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

/// Marks an object on the minimap while enabled on an active object.
class MinimapMarker : public Component {
 public:
  Color color{1, 0.2f, 0.2f, 1};
  float size = 14;  // reference pixels of the dot
};

/// A rectangle of ground, in metres: x east, z north.
struct MapArea {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

/// An overhead map on the canvas, north up and centred on `player`: it keeps one dot image per
/// marker of the scene under its own object (a canvas control) and moves them every late update.
/// Markers farther than the map's edge sit on its rim. Under the dots it shows the ground it was
/// given (streets, blocks, buildings), cut to the round map and redrawn as the player moves.
class MinimapController : public Component {
 public:
  ~MinimapController() override;

  Ref<GameObject> player;  // the animal the map follows; none: the map centres on the origin
  float range = 120;      // metres from the centre to the map's edge
  Ref<GameObject> playerIcon;  // turned with the player's heading; may be none

  void start() override;
  void lateUpdate() override;
  /// Picks up markers made after the map started (it finds the scene's own at start).
  void addMarker(MinimapMarker& marker);

  /// The dot of a marker, for tests; null when it has none.
  Image* dotOf(const MinimapMarker& marker) const;

  /// Adds a layer of ground in one colour, drawn over the layers added before it and under the
  /// dots. Call before the map starts.
  void addGround(std::vector<MapArea> areas, Color color);
  /// The image that draws ground layer `index` (in the order added), for tests; null when none.
  Image* groundImage(size_t index) const;

 private:
  struct Ground {
    std::vector<MapArea> areas;
    std::string sprite;  // this map's own sprite in the library, remade as the centre moves
    Ref<Image> image;
  };
  void drawGround(Vec3 centre, Vec2 size);

  std::vector<Ground> ground_;
  Vec3 groundCentre_;          // where the ground was last drawn around
  Vec2 groundSize_;            // the map's size it was drawn for
  bool groundDrawn_ = false;
  struct Dot {
    Ref<MinimapMarker> marker;
    Ref<Image> image;
  };
  std::vector<Dot> dots_;
};

}  // namespace engine

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/canvas.h"

namespace engine {

// Procedural sprites. An image whose `sprite` names one of these is drawn by the front end from
// the description below, tinted with the image's colour (times a Button's tint):
//
//   RoundedRect  a filled rectangle; corner radius = `rounding` x the rectangle's smaller side.
//   Ellipse      the ellipse inscribed in the rectangle (a circle when square).
//   Ring         the inscribed ellipse's outline, `thickness` x the radius wide.
//   Mesh         `triangles`, in the unit square (0..1 each way, y up) of the rectangle: map a point
//                (u, v) to layout space as rect.x + u * width, rect.y + v * height, then through
//                the element's toScreen; each triangle's colour is the image's with r, g and b times
//                `shade` (1 = the image colour, below 1 darker, above 1 lighter, clamped).
//
// With preserveAspect the sprite is drawn in the largest centred rectangle of width/height
// `aspect` inside the image's rectangle. A horizontal or vertical fill clips the drawing to that
// fraction of the rectangle from the left or the bottom; a radial fill draws only the sector
// clockwise from twelve o'clock. A name the library does not hold draws as a plain rectangle.
enum class SpriteKind { RoundedRect, Ellipse, Ring, Mesh };

struct SpriteTriangle {
  Vec2 a, b, c;  // unit square, y up
  float shade = 1;
};

struct Sprite {
  std::string name;
  SpriteKind kind = SpriteKind::Mesh;
  float rounding = 0;   // RoundedRect
  float thickness = 0;  // Ring
  float aspect = 1;     // width over height, for preserveAspect
  std::vector<SpriteTriangle> triangles;  // Mesh
};

/// Sprites by name, made on first use by the factory registered for the name, then shared.
/// Content registers the factories; the front end asks by name when it draws an image.
class SpriteLibrary {
 public:
  using Factory = std::function<Sprite()>;

  /// The process-wide library.
  static SpriteLibrary& global();

  /// Registers how to make the sprite called `name` (replacing an earlier factory and sprite).
  void define(std::string name, Factory factory);
  /// The sprite called `name`, made now when needed; null for an unknown name.
  std::shared_ptr<const Sprite> get(std::string_view name);
  bool contains(std::string_view name) const;
  /// Drops the sprite called `name` and its factory (what a component made for itself).
  void forget(std::string_view name);
  std::vector<std::string> names() const;

 private:
  struct Entry {
    Factory factory;
    std::shared_ptr<const Sprite> sprite;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine

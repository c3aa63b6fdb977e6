#include <cmath>

#include "content/ui.h"

// The procedural sprites: shapes described as data (see ui.h) that the front end draws.
namespace content {

namespace {

Sprite primitive(std::string name, SpriteKind kind, float rounding = 0, float thickness = 0) {
  Sprite s;
  s.name = std::move(name);
  s.kind = kind;
  s.rounding = rounding;
  s.thickness = thickness;
  return s;
}

std::vector<Sprite> makeSprites() {
  std::vector<Sprite> out;
  out.push_back(primitive(kSpriteRoundedRect, SpriteKind::RoundedRect, 0.2f));
  out.push_back(primitive(kSpritePill, SpriteKind::RoundedRect, 0.5f));
  out.push_back(primitive(kSpriteCircle, SpriteKind::Ellipse));
  out.push_back(primitive(kSpriteRing, SpriteKind::Ring, 0, 0.12f));
  return out;
}

}  // namespace

const std::vector<Sprite>& allSprites() {
  static const std::vector<Sprite> sprites = makeSprites();
  return sprites;
}

const Sprite* findSprite(std::string_view name) {
  for (const Sprite& s : allSprites())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace content

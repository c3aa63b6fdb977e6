/*
 * Builds the picture behind the menu as one group of images. Later children draw on top, so
 * creation order sets the depth: sky, sun, towers, ground, then the animal shapes. Sky, sun,
 * towers and ground give up raycastTarget so that they take no clicks.
 */
#include <string>

#include "content/main_menu_parts.h"
#include "content/ui.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kSky{0.18f, 0.3f, 0.55f, 1};
constexpr Color kSkyline{0.1f, 0.15f, 0.28f, 1};
constexpr Color kGround{0.2f, 0.45f, 0.22f, 1};
constexpr Color kSilhouette{0.08f, 0.12f, 0.22f, 0.9f};

}  // namespace

void buildMenuBackdrop(GameObject& canvas) {
  GameObject& backdrop = makeGroup(canvas, "Backdrop");
  makeImage(backdrop, "Sky", kSky).raycastTarget = false;
  engine::Image& sun = makeImage(backdrop, "Sun", kSpriteCircle, {1.0f, 0.78f, 0.42f, 1});
  sun.raycastTarget = false;
  place(sun, {0.86f, 0.7f}, {0, 0}, {120, 120});
  // A row of towers along the horizon, for the animals to stomp.
  constexpr float kHeights[] = {210, 300, 170, 260, 340, 190, 280, 230, 320, 180};
  for (int i = 0; i < 10; ++i) {
    engine::Image& tower = makeImage(backdrop, "Tower" + std::to_string(i + 1), kSkyline);
    tower.raycastTarget = false;
    // The tenth tower spans 20 + 9 * 128 = 1172 to 1272, inside the ground's 1280 width.
    place(tower, kBottomLeft, {20.0f + i * 128.0f, 100}, {100, kHeights[i]});
  }
  // Made after the towers, whose feet at 100 it covers up to 110.
  engine::Image& ground = makeImage(backdrop, "Ground", kGround);
  ground.raycastTarget = false;
  place(ground, kBottomLeft, {0, 0}, {1280, 110});
  makeIcon(backdrop, "Dino", kSpriteDino, kSilhouette, kBottomLeft, {40, 96}, {360, 280});
  makeIcon(backdrop, "Gorilla", kSpriteGorilla, kSilhouette, kBottomLeft, {900, 96}, {300, 300});
  makeIcon(backdrop, "Snake", kSpriteSnake, kSilhouette, kBottomLeft, {430, 96}, {220, 110});
}

}  // namespace content

#include "platform/canvas/minimap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/canvas/sprite.h"
#include "support/test_world.h"

namespace {

TEST(Minimap, DotsFollowTheirMarkersAroundThePlayerNorthUpAndKeepToTheRim) {
  auto world = testing_support::makeWorld();
  engine::GameObject& mapObject = world->createObject("Map");
  mapObject.addComponent<engine::RectTransform>().place({1, 1}, {0, 0}, {200, 200});
  auto& map = mapObject.addComponent<engine::MinimapController>();
  map.range = 100;  // 100 m to the edge: one reference pixel a metre
  engine::GameObject& player = world->createObject("Player");
  player.transform().setPosition({10, 0, 10});
  map.player = &player;
  engine::GameObject& near = world->createObject("Near");
  near.transform().setPosition({40, 0, -10});
  auto& nearMarker = near.addComponent<engine::MinimapMarker>();
  engine::GameObject& far = world->createObject("Far");
  far.transform().setPosition({10, 0, 1000});
  auto& farMarker = far.addComponent<engine::MinimapMarker>();
  testing_support::run(*world, 1);

  engine::Image* nearDot = map.dotOf(nearMarker);
  ASSERT_NE(nearDot, nullptr);
  EXPECT_TRUE(nearDot->gameObject().activeSelf());
  EXPECT_NEAR(nearDot->transform().localPosition().x, 30, 1e-3);
  EXPECT_NEAR(nearDot->transform().localPosition().y, -20, 1e-3);
  EXPECT_NEAR(map.dotOf(farMarker)->transform().localPosition().y, 100 - farMarker.size / 2, 1e-3);

  // The player's arrow turns with it: a quarter turn to the right turns it clockwise.
  engine::GameObject& arrow = world->createObject("Arrow", &mapObject);
  map.playerIcon = &arrow;
  player.transform().setRotation(engine::Quat::euler(0, 90, 0));
  testing_support::run(*world, 1);
  engine::Vec3 up = arrow.transform().localRotation() * engine::Vec3{0, 1, 0};
  EXPECT_NEAR(up.x, 1, 1e-4);

  nearMarker.setEnabled(false);
  far.setActive(false);
  testing_support::run(*world, 1);
  EXPECT_FALSE(nearDot->gameObject().activeSelf());
  EXPECT_FALSE(map.dotOf(farMarker)->gameObject().activeSelf());
  nearMarker.setEnabled(true);
  testing_support::run(*world, 1);
  EXPECT_TRUE(nearDot->gameObject().activeSelf());
}

// The ground's triangles as they stand, in the map's unit square.
std::vector<engine::SpriteTriangle> groundOf(const engine::MinimapController& map, size_t layer) {
  auto sprite = engine::SpriteLibrary::global().get(map.groundImage(layer)->sprite);
  return sprite ? sprite->triangles : std::vector<engine::SpriteTriangle>{};
}

float areaOf(const std::vector<engine::SpriteTriangle>& triangles) {
  float sum = 0;
  for (const auto& t : triangles)
    sum += std::fabs((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y)) / 2;
  return sum;
}

TEST(Minimap, ShowsItsGroundAroundThePlayerCutToTheRoundMapAndUnderTheDots) {
  auto world = testing_support::makeWorld();
  engine::GameObject& mapObject = world->createObject("Map");
  mapObject.addComponent<engine::RectTransform>().place({1, 1}, {0, 0}, {200, 200});
  auto& map = mapObject.addComponent<engine::MinimapController>();
  map.range = 100;  // one reference pixel a metre: 0.005 of the unit square
  engine::GameObject& player = world->createObject("Player");
  player.transform().setPosition({10, 0, 10});
  map.player = &player;
  // An avenue 10 m wide through the player, running far off the map both ways; a building
  // 20 m square, 30 m east and 20 m south of the player; a block far off the map.
  map.addGround({{-1000, 5, 1000, 15}}, {1, 1, 1, 1});
  map.addGround({{30, -20, 50, 0}, {500, 500, 520, 520}}, {0.5f, 0.4f, 0.4f, 1});
  world->createObject("Shop").addComponent<engine::MinimapMarker>();
  testing_support::run(*world, 1);

  auto avenue = groundOf(map, 0);
  ASSERT_FALSE(avenue.empty());
  for (const auto& t : avenue)
    for (engine::Vec2 p : {t.a, t.b, t.c})
      EXPECT_LE(std::hypot(p.x - 0.5f, p.y - 0.5f), 0.5f + 1e-4f) << "the street pokes out of the round map";
  // Across the whole map, 0.05 of its height: the chord loses almost nothing at the rim.
  EXPECT_NEAR(areaOf(avenue), 0.05f, 0.001f);
  auto buildings = groundOf(map, 1);
  EXPECT_NEAR(areaOf(buildings), 0.1f * 0.1f, 1e-5f) << "the block off the map is drawn, or the building is cut";
  float east = 1;
  for (const auto& t : buildings) east = std::min({east, t.a.x, t.b.x, t.c.x});
  EXPECT_NEAR(east, 0.5f + 20 * 0.005f, 1e-5f);

  // The ground follows the player: 50 m east, the building slides 50 m west on the map.
  player.transform().setPosition({60, 0, 10});
  testing_support::run(*world, 1);
  east = 1;
  for (const auto& t : groundOf(map, 1)) east = std::min({east, t.a.x, t.b.x, t.c.x});
  EXPECT_NEAR(east, 0.5f - 30 * 0.005f, 1e-5f);
  // Redrawn once the move would show: not for a fraction of a pixel, for a whole one.
  auto eastAfter = [&](float x) {
    player.transform().setPosition({x, 0, 10});
    testing_support::run(*world, 1);
    float edge = 1;
    for (const auto& t : groundOf(map, 1)) edge = std::min({edge, t.a.x, t.b.x, t.c.x});
    return edge;
  };
  EXPECT_NEAR(eastAfter(60.3f), 0.5f - 30 * 0.005f, 1e-5f) << "a third of a pixel: the ground stays";
  EXPECT_NEAR(eastAfter(61), 0.5f - 31 * 0.005f, 1e-5f) << "a pixel: the ground follows";

  // Drawn in child order: the ground before the markers' dots.
  const auto& children = mapObject.children();
  auto at = [&](const engine::GameObject* o) { return std::find(children.begin(), children.end(), o) - children.begin(); };
  EXPECT_LT(at(&map.groundImage(1)->gameObject()), at(&map.dotOf(*world->find("Shop")->getComponent<engine::MinimapMarker>())->gameObject()));

  // The map's sprites go with it.
  std::string sprite = map.groundImage(0)->sprite;
  world.reset();
  EXPECT_FALSE(engine::SpriteLibrary::global().contains(sprite));
}

}  // namespace

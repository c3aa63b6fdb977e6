#include "platform/minimap.h"

#include <gtest/gtest.h>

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

}  // namespace

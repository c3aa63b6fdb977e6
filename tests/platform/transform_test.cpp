#include <gtest/gtest.h>

#include "platform/world.h"
#include "support/test_world.h"

using engine::Quat;
using engine::Space;
using engine::Vec3;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, YawTurnsForwardTowardsRight) {
  auto world = testing_support::makeWorld();
  auto& t = world->createObject("a").transform();
  t.setEulerAngles({0, 90, 0});
  expectNear(t.forward(), Vec3::right());
  expectNear(t.right(), {0, 0, -1});
  expectNear(t.inverseTransformDirection(Vec3::right()), Vec3::forward());
}

TEST(Transform, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 169.6f, 0}, Vec3{350, 45, 5}, Vec3{30, 200, 300}}) {
    Vec3 back = Quat::euler(e).eulerAngles();
    EXPECT_LT(engine::angleBetween(Quat::euler(back), Quat::euler(e)), 0.1f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Transform, ChildFollowsParent) {
  auto world = testing_support::makeWorld();
  auto& parent = world->createObject("parent");
  auto& child = world->createObject("child", &parent);
  child.transform().setLocalPosition({0, 0, 2});
  parent.transform().setLocalPosition({1, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  expectNear(child.transform().position(), {5, 0, 0});
  child.transform().setPosition({1, 1, 0});
  expectNear(child.transform().position(), {1, 1, 0});
  // Re-parenting keeps the world pose.
  child.setParent(nullptr);
  expectNear(child.transform().position(), {1, 1, 0});
  expectNear(child.transform().localScale(), {2, 2, 2});
}

TEST(Transform, RotateAboutOwnAndWorldAxesAndAroundAPoint) {
  auto world = testing_support::makeWorld();
  auto& t = world->createObject("a").transform();
  t.setEulerAngles({0, 0, 90});  // rolled onto its side
  t.rotate({0, 90, 0}, Space::Self);
  Vec3 selfTurned = t.forward();
  t.setEulerAngles({0, 0, 90});
  t.rotate({0, 90, 0}, Space::World);
  expectNear(t.forward(), Vec3::right());
  EXPECT_GT(distance(selfTurned, t.forward()), 0.5f) << "own axes and world axes differ once rolled";

  auto& orbit = world->createObject("b").transform();
  orbit.setLocalPosition({2, 0, 0});
  orbit.rotateAround({0, 0, 0}, Vec3::up(), 90);
  expectNear(orbit.position(), {0, 0, -2});
  expectNear(orbit.forward(), Vec3::right());
}

TEST(Transform, LookAtFacesTheTarget) {
  auto world = testing_support::makeWorld();
  auto& t = world->createObject("a").transform();
  t.setLocalPosition({1, 0, 1});
  t.lookAt({1, 0, 5});
  expectNear(t.forward(), Vec3::forward());
  t.lookAt({-3, 0, 1});
  expectNear(t.forward(), {-1, 0, 0});
  expectNear(t.up(), Vec3::up());
}

}  // namespace

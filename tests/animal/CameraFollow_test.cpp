#include <gtest/gtest.h>

#include "animal/CameraFollow.h"
#include "platform/world.h"
#include "support/test_world.h"

using engine::Vec3;
using testing_support::makeWorld;
using testing_support::run;

namespace {

struct Rig {
  std::unique_ptr<engine::World> world = makeWorld();
  engine::GameObject& target = world->createObject("Animal");
  engine::GameObject& camera = world->createObject("Camera");
  CameraFollow& follow = camera.addComponent<CameraFollow>();

  Rig() {
    target.transform().setLocalPosition({2, 0, 5});
    camera.transform().setLocalPosition({2, 8, -5});
    camera.transform().setEulerAngles({30, 0, 0});
    follow.target = &target;
    run(*world, 1);  // start takes the offsets
  }
};

TEST(CameraFollow, TakesTheHorizontalOffsetsAtStart) {
  Rig rig;
  EXPECT_FLOAT_EQ(rig.follow.XOffset, 0);
  EXPECT_FLOAT_EQ(rig.follow.ZOffset, -10);
}

TEST(CameraFollow, CoversAThirdOfTheGapInAFrameOfOneSixtieth) {
  Rig rig;
  engine::Quat rotation = rig.camera.transform().rotation();
  rig.target.transform().setLocalPosition({3, 4, 5});  // one metre right, and up (the height is the camera's own)
  run(*rig.world, 1, 1.0f / 60);
  Vec3 p = rig.camera.transform().position();
  EXPECT_NEAR(p.x, 2 + 1.0f / 3, 1e-5f);
  EXPECT_FLOAT_EQ(p.y, 8);
  EXPECT_FLOAT_EQ(p.z, -5);
  EXPECT_EQ(rig.camera.transform().rotation(), rotation);
}

TEST(CameraFollow, LandsOnTheGoalAtTwentyFramesASecondOrFewer) {
  for (float dt : {1.0f / 20, 0.08f}) {
    Rig rig;
    rig.target.transform().setLocalPosition({-4, 0, 9});
    run(*rig.world, 1, dt);
    Vec3 p = rig.camera.transform().position();
    EXPECT_FLOAT_EQ(p.x, -4) << dt;
    EXPECT_FLOAT_EQ(p.z, -1) << dt;
  }
}

TEST(CameraFollow, StandsStillWhileTimeIsStopped) {
  Rig rig;
  rig.world->time().setTimeScale(0);
  rig.target.transform().setLocalPosition({10, 0, 10});
  run(*rig.world, 30);
  EXPECT_EQ(rig.camera.transform().position(), (Vec3{2, 8, -5}));
}

TEST(CameraFollow, WithoutATargetDoesNothing) {
  auto world = makeWorld();
  auto& camera = world->createObject("Camera");
  camera.transform().setLocalPosition({1, 2, 3});
  camera.addComponent<CameraFollow>();
  run(*world, 5);
  EXPECT_EQ(camera.transform().position(), (Vec3{1, 2, 3}));
}

}  // namespace

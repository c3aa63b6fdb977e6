#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "animal/animal_rig.h"
#include "state/Globalscript.h"

using animal_test::AnimalRig;
using animal_test::kMaxSpeed;
using engine::Vec3;

namespace {

float wrap180(float degrees) {
  float d = std::fmod(degrees + 540.0f, 360.0f) - 180.0f;
  return d;
}

TEST(DinoLocomotion, DiagonalWalkGoesAtMostSeventyOneHundredthsOfMaxSpeed) {
  AnimalRig rig(1);
  rig.aim(0, 0);
  rig.stick(1, 1);
  float fastest = 0;
  for (int i = 0; i < 100; ++i) {
    rig.steps(1);
    fastest = std::max(fastest, rig.horizontalSpeed());
  }
  EXPECT_LE(fastest, std::sqrt(2.0f) * 0.5f * kMaxSpeed + 1e-3f);
  EXPECT_NEAR(rig.horizontalSpeed(), std::sqrt(2.0f) * 0.5f * kMaxSpeed, 1e-2f);
  EXPECT_NEAR(rig.heading(), 45, 0.5f);
  EXPECT_NEAR(rig.input.m_Move.length(), std::sqrt(2.0f) * 0.5f, 1e-5f);
}

TEST(DinoLocomotion, SprintHeadsAlongTheCameraAtFullSpeedLessItsTilt) {
  AnimalRig rig(1);
  rig.aim(30, 25);
  rig.hold("Sprint");  // stick released
  rig.steps(100);
  EXPECT_NEAR(rig.heading(), 30, 0.5f);
  EXPECT_NEAR(rig.horizontalSpeed(), kMaxSpeed * std::cos(25 * engine::kDegToRad), 1e-2f);
  EXPECT_NEAR(rig.input.m_Move.length(), 1, 1e-5f);
  EXPECT_LT(engine::angleBetween(rig.input.m_CamForward, rig.camera->transform().forward()), 1e-3f);

  // The stick does not steer a sprint.
  rig.stick(-1, -1);
  rig.steps(20);
  EXPECT_NEAR(rig.heading(), 30, 0.5f);
}

TEST(DinoLocomotion, PullingBackTurnsAlmostAboutFirstThenWalksThatWay) {
  AnimalRig rig(1);
  rig.aim(0, 0);
  rig.stick(0, -1);
  rig.steps(1);
  // Stationary turn rate: 180 x pi x 0.3 degrees in the first physics step.
  EXPECT_NEAR(std::fabs(rig.heading()), 180 * engine::kPi * 0.3f, 1e-3f);
  EXPECT_NEAR(std::fabs(rig.controller.m_TurnAmount), engine::kPi, 1e-6f);
  EXPECT_FLOAT_EQ(rig.controller.m_ForwardAmount, -0.5f);
  // The velocity of that step is the new facing times a negative amount: roughly the old facing.
  Vec3 v = rig.body.velocity();
  EXPECT_GT(v.z / v.length(), 0.98f);
  EXPECT_NEAR(v.length(), 0.5f * kMaxSpeed, 1e-3f);

  rig.steps(60);
  EXPECT_NEAR(std::fabs(wrap180(rig.heading())), 180, 0.5f);
  EXPECT_NEAR(rig.body.velocity().z, -0.5f * kMaxSpeed, 1e-2f);
}

TEST(DinoLocomotion, TheEnvironmentDecidesHeightAndVelocity) {
  struct Case {
    int env;
    bool falls;  // gravity takes the animal down to the ground
    bool walks;  // the velocity is written from the stick
  };
  for (Case c : {Case{1, false, true}, Case{2, true, true}, Case{0, true, false}}) {
    AnimalRig rig(c.env, 2.0f);
    rig.aim(0, 0);
    rig.stick(0, 1);
    rig.steps(150);
    if (c.falls)
      EXPECT_NEAR(rig.height(), -animal_test::kFeetSink, 0.05f) << c.env;
    else
      EXPECT_FLOAT_EQ(rig.height(), 2.0f - animal_test::kFeetSink) << c.env;
    if (c.walks)
      EXPECT_GT(rig.animal.transform().position().z, 5) << c.env;
    else
      EXPECT_NEAR(rig.animal.transform().position().z, 0, 1e-3f) << c.env;
  }
}

TEST(DinoLocomotion, SecondCityKeepsTheFallWhileWalking) {
  AnimalRig rig(2, 3.0f);
  rig.aim(0, 0);
  rig.stick(0, 1);
  rig.steps(10);
  // Ten steps of gravity, carried through every velocity the controller wrote.
  EXPECT_NEAR(rig.body.velocity().y, -9.81f * 0.2f, 1e-3f);
  EXPECT_GT(rig.body.velocity().z, 0);
  EXPECT_FALSE(rig.controller.m_IsGrounded);
}

TEST(DinoLocomotion, HeldButtonsKeepTheVelocityWhereTheyShould) {
  struct Case {
    const char* name;
    float height;  // of the collider's bottom; 2 m is in the air
    const char* button;
    bool keeps;
  };
  const Case cases[] = {
      {"Fire on the ground", 0.01f, "Fire", true},
      {"Fire in the air", 2, "Fire", false},
      {"Up in the air", 2, "Up", true},
      {"Up on the ground", 0.01f, "Up", false},
  };
  for (const Case& c : cases) {
    AnimalRig rig(1, c.height);
    rig.aim(0, 0);
    rig.stick(0, 1);
    rig.steps(30);
    rig.hold(c.button);
    rig.steps(1);  // buttons are read after the frame's physics step
    Vec3 before = rig.body.velocity();
    rig.stick(1, 0);  // a new direction: writing the velocity would turn it
    rig.steps(10);
    Vec3 after = rig.body.velocity();
    if (c.keeps)
      EXPECT_EQ(after, before) << c.name;
    else
      EXPECT_GT(after.x, 1) << c.name;
    EXPECT_GT(std::fabs(rig.heading()), 10) << c.name << ": the body turns either way";
    EXPECT_EQ(rig.animator.getBool("Fire"), std::string(c.button) == "Fire") << c.name;
  }
}

TEST(DinoLocomotion, AJumpPressKeepsTheAirborneVelocityForOneStep) {
  AnimalRig rig(1, 2.0f);
  rig.aim(0, 0);
  rig.stick(0, 1);
  rig.steps(30);
  rig.stick(1, 0);
  rig.hold("Jump");
  rig.steps(1);  // the press is read after this frame's physics step
  Vec3 before = rig.body.velocity();
  rig.steps(1);
  EXPECT_EQ(rig.body.velocity(), before);
  rig.steps(1);  // still held, but it went down only once
  EXPECT_NE(rig.body.velocity(), before);
}

TEST(DinoLocomotion, CheckMovementIsTrueExactlyWhileGroundedAndMoving) {
  struct Case {
    const char* name;
    int env;
    float height;
    float v;
    bool moving;
  };
  const Case cases[] = {
      {"walking", 1, 0.01f, 1, true},
      {"walking on the ground of the second city", 2, 0, 1, true},
      {"standing", 1, 0.01f, 0, false},
      {"in the air", 1, 2, 1, false},
  };
  for (const Case& c : cases) {
    AnimalRig rig(c.env, c.height);
    Globalscript::checkMovement = !c.moving;
    rig.stick(0, c.v);
    rig.steps(3);
    bool grounded = c.height < 1;
    // Every step, not just once: the probe must not flicker while the animal walks.
    for (int i = 0; i < 60; ++i) {
      rig.steps(1);
      ASSERT_EQ(Globalscript::checkMovement, c.moving) << c.name << ", step " << i;
      ASSERT_EQ(rig.controller.m_IsGrounded, grounded) << c.name << ", step " << i;
    }
    EXPECT_EQ(rig.animator.applyRootMotion, grounded) << c.name;
    EXPECT_EQ(rig.animator.getBool("OnGround"), grounded) << c.name;
    EXPECT_FLOAT_EQ(rig.animator.speed, 1) << c.name;
    if (!grounded) {
      EXPECT_EQ(rig.controller.m_GroundNormal, Vec3::up()) << c.name;
    }
  }
}

TEST(DinoLocomotion, WalkingPlaysAtTheSpeedMultiplier) {
  AnimalRig rig(1);
  rig.controller.m_AnimSpeedMultiplier = 1.4f;
  rig.stick(0, 1);
  rig.steps(2);
  EXPECT_FLOAT_EQ(rig.animator.speed, 1.4f);
  rig.stick(0, 0);
  rig.steps(1);
  EXPECT_FLOAT_EQ(rig.animator.speed, 1);
}

TEST(DinoLocomotion, DampsForwardAndTurnAndReportsTheFallSpeed) {
  AnimalRig rig(2, 3.0f);
  rig.aim(0, 0);
  rig.stick(0.5f, 1);
  rig.steps(1);
  float forward = rig.animator.getFloat("Forward");
  EXPECT_GT(forward, 0);
  EXPECT_LT(forward, rig.controller.m_ForwardAmount);
  EXPECT_GT(rig.animator.getFloat("Turn"), 0);
  EXPECT_LT(rig.animator.getFloat("Turn"), rig.controller.m_TurnAmount);
  // In the air "Jump" is the vertical velocity the body had when the step began, undamped.
  rig.steps(8);
  float falling = rig.body.velocity().y;
  rig.steps(1);
  EXPECT_FLOAT_EQ(rig.animator.getFloat("Jump"), falling);
  rig.steps(60);
  EXPECT_NEAR(rig.animator.getFloat("Forward"), rig.controller.m_ForwardAmount, 0.02f);
}

TEST(DinoLocomotion, TheGroundFlagHoldsWhileFireIsBreathed) {
  AnimalRig rig(1);
  rig.steps(1);
  ASSERT_TRUE(rig.animator.getBool("OnGround"));
  rig.animator.play("breath fire");
  rig.animator.advance(0.5f * rig.animator.controller()->findState("breath fire")->length);
  // Lift the animal off the ground (its height is frozen, so it stays up there).
  engine::Vec3 lifted = rig.animal.transform().localPosition();
  lifted.y = 3;
  rig.animal.transform().setLocalPosition(lifted);
  rig.steps(1);
  EXPECT_FALSE(rig.controller.m_IsGrounded);
  EXPECT_TRUE(rig.animator.getBool("OnGround"));
  rig.animator.play("breath fire");
  rig.animator.advance(0.95f * rig.animator.controller()->findState("breath fire")->length);
  rig.steps(1);
  EXPECT_FALSE(rig.animator.getBool("OnGround"));
}

TEST(DinoLocomotion, WithoutACameraTheStickUsesTheWorldAxes) {
  AnimalRig rig(1, 0.01f, false);
  rig.stick(0, 1);
  rig.steps(20);
  EXPECT_TRUE(rig.world->log().contains(
      "Warning: no main camera found. character needs a Camera tagged \"MainCamera\", for camera-relative controls."));
  EXPECT_NEAR(rig.heading(), 0, 1e-3f);
  EXPECT_NEAR(rig.body.velocity().z, 0.5f * kMaxSpeed, 1e-3f);
  // Sprint has no direction of its own: the stick's move at full length.
  rig.hold("Sprint");
  rig.steps(5);
  EXPECT_NEAR(rig.body.velocity().z, kMaxSpeed, 1e-3f);
}

}  // namespace

TEST(DinoJump, AJumpLiftsTheAnimalCarriesItForwardAndBringsItBackToTheGround) {
  struct Case {
    const char* name;
    int env;
    float stick;  // forward push of the joystick
  };
  const Case cases[] = {
      {"standing, first city", 1, 0},
      {"walking, first city", 1, 1},
      {"standing, second city", 2, 0},
      {"walking, second city", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimalRig rig(c.env);
    rig.controller.m_JumpUp = 5;
    rig.controller.m_JumpAhead = 4;
    rig.aim(0, 0);
    rig.stick(0, c.stick);
    rig.steps(10);
    float startHeight = rig.height();
    float startZ = rig.animal.transform().position().z;
    rig.hold("Jump");
    rig.steps(1);
    rig.hold("Jump", false);
    float top = startHeight, lastZ = startZ;
    bool forwardAlways = true;
    for (int i = 0; i < 80; ++i) {
      rig.steps(1);
      top = std::max(top, rig.height());
      float z = rig.animal.transform().position().z;
      if (rig.controller.m_Jumping && z <= lastZ) forwardAlways = false;
      lastZ = z;
    }
    // 5 m/s up under gravity rises about 1.27 m; the flight takes about a second.
    EXPECT_GT(top - startHeight, 1.0f);
    EXPECT_LT(top - startHeight, 1.5f);
    EXPECT_TRUE(forwardAlways) << "every step in the air goes forward";
    EXPECT_FALSE(rig.controller.m_Jumping);
    EXPECT_TRUE(rig.controller.m_IsGrounded);
    EXPECT_NEAR(rig.height(), startHeight, 0.05f) << "back on the ground";
    EXPECT_GT(rig.animal.transform().position().z - startZ, 3.0f) << "the jump carried it at least 4 m/s for most of a second";
  }
}

TEST(DinoJump, TheFirstCityHoldsTheHeightAgainOnceTheJumpHasLanded) {
  AnimalRig rig(1);
  rig.controller.m_JumpUp = 5;
  rig.steps(5);
  rig.hold("Jump");
  rig.steps(2);  // the press is read after the first frame's physics step
  rig.hold("Jump", false);
  EXPECT_FALSE(rig.body.constraints & engine::Rigidbody::kFreezePositionY);
  rig.steps(80);
  EXPECT_TRUE(rig.body.constraints & engine::Rigidbody::kFreezePositionY);
  float landed = rig.height();
  rig.stick(0, 1);
  rig.steps(30);
  EXPECT_FLOAT_EQ(rig.height(), landed);
}

TEST(DinoJump, AnAnimalWithoutAJumpOrInTheAirDoesNotTakeOff) {
  AnimalRig still(2);  // no jump figures
  still.steps(5);
  float height = still.height();
  still.hold("Jump");
  still.steps(20);
  EXPECT_NEAR(still.height(), height, 0.01f);

  AnimalRig falling(2, 3.0f);  // pressed in mid-air: no second lift
  falling.controller.m_JumpUp = 5;
  falling.hold("Jump");
  falling.steps(10);
  EXPECT_LT(falling.body.velocity().y, 0);
  EXPECT_FALSE(falling.controller.m_Jumping);
}

TEST(DinoFallOut, AnAnimalPushedThroughTheStreetIsPutBackWhereItLastStood) {
  AnimalRig rig(2);
  rig.steps(5);
  engine::Vec3 stood = rig.animal.transform().position();
  // Far below the ground's slab, as a squeeze between colliders leaves it: nothing stops the fall.
  rig.animal.transform().setPosition(stood + engine::Vec3{0, -6, 0});
  rig.steps(600);  // 12 s: far enough to fall 30 m, and time to land again
  engine::Vec3 now = rig.animal.transform().position();
  EXPECT_GT(now.y, stood.y - 0.5f);
  EXPECT_NEAR(now.x, stood.x, 0.5f);
  EXPECT_NEAR(now.z, stood.z, 0.5f);
  EXPECT_TRUE(rig.controller.m_IsGrounded);
}

TEST(DinoFallOut, AnAnimalPushedIntoTheGroundIsLiftedBackOnTopAtOnce) {
  AnimalRig rig(2);
  rig.steps(5);
  engine::Vec3 stood = rig.animal.transform().position();
  // Its middle under the street's top and still going down, as the push out of a low block it
  // was turned into leaves it.
  rig.animal.transform().setPosition(stood + engine::Vec3{0, -1.2f, 0});
  rig.body.setVelocity({0, -14, 0});
  rig.steps(1);
  EXPECT_NEAR(rig.height(), stood.y, 0.1f);
  EXPECT_GT(rig.body.velocity().y, -1.0f);
  rig.steps(20);
  EXPECT_NEAR(rig.height(), stood.y, 0.05f);
  EXPECT_NEAR(rig.animal.transform().position().x, stood.x, 0.01f);
  EXPECT_TRUE(rig.controller.m_IsGrounded);

  // Only the middle of the body under the ground counts: its feet a little in it, as on a
  // slope, leave it where it is.
  rig.animal.transform().setPosition(stood + engine::Vec3{0, -0.3f, 0});
  rig.body.setVelocity({});
  rig.steps(1);
  EXPECT_LT(rig.height(), stood.y - 0.1f);
}

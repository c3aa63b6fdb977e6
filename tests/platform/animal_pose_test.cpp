/*
 * Drives a small animal built from empty parts through its pose component and reads the result
 * back from the parts' local rotations and positions. Some tests set the pose's forward and state
 * directly; others let an Animator or the model's own movement supply them. Poses change only as
 * frames run, so each check follows a run of the world. The fixture's world, root, body, head, jaw
 * and pose are shared by the helpers and rebuilt for each test.
 */
#include "platform/graphics/animal_pose.h"

#include <gtest/gtest.h>

#include "content/animals_animation.h"
#include "platform/graphics/animator.h"
#include "platform/graphics/camera.h"
#include "support/test_world.h"

using engine::AnimalPose;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

/// A model with a body, a head with a jaw, a tail and four legs, each an empty part.
class AnimalPoseTest : public ::testing::Test {
 protected:
  // The pose sits on Model, one level below root, so tests can put an Animator on either object.
  // The body stands at height 2 and deathDrop is 1.5, so a dead animal comes to rest at 0.5. Legs
  // are added in the order front left, front right, back left, back right, which the gait test
  // relies on.
  AnimalPoseTest() : world(testing_support::makeWorld()) {
    root = &world->createObject("Animal");
    GameObject& model = world->createObject("Model", root);
    pose = &model.addComponent<AnimalPose>();
    body = &world->createObject("Body", &model);
    body->transform().setLocalPosition({0, 2, 0});
    head = &world->createObject("Head", body);
    jaw = &world->createObject("Jaw", head);
    pose->body = body;
    pose->head = head;
    pose->jaw = jaw;
    pose->tail = &world->createObject("Tail", body);
    for (int i = 0; i < 4; ++i) pose->legs.push_back(&world->createObject("Leg" + std::to_string(i), body));
    pose->deathDrop = 1.5f;
  }
  void run(float seconds) { testing_support::runSeconds(*world, seconds); }
  // Signed swing of a part about its own x axis, degrees (positive tips its forward end down).
  static float pitch(GameObject* part) {
    // An unrotated part leaves f at (0, 0, 1) and gives 0. With the forward end tipped down 30
    // degrees, f is about (0, -0.5, 0.87), and negating y makes the result +30.
    Vec3 f = part->transform().localRotation() * Vec3::forward();
    return std::atan2(-f.y, f.z) * engine::kRadToDeg;
  }

  std::unique_ptr<engine::World> world;
  GameObject* root = nullptr;
  GameObject *body = nullptr, *head = nullptr, *jaw = nullptr;
  AnimalPose* pose = nullptr;
};

TEST_F(AnimalPoseTest, WalkingSwingsDiagonalLegsTogetherAndStandingBringsThemBack) {
  pose->forward = 1;
  float largest = 0;
  for (int frame = 0; frame < 90; ++frame) {
    run(1.0f / 60);
    float fl = pitch(pose->legs[0].get()), fr = pitch(pose->legs[1].get()), bl = pitch(pose->legs[2].get()),
          br = pitch(pose->legs[3].get());
    EXPECT_NEAR(fl, br, 0.01f);
    EXPECT_NEAR(fr, bl, 0.01f);
    EXPECT_NEAR(fl, -fr, 0.01f);
    // The swing passes through zero, so one frame's angle proves little. The peak over 1.5 s has
    // to come to at least 80% of the stride.
    largest = std::max(largest, std::fabs(fl));
  }
  EXPECT_GT(largest, pose->stride * 0.8f);
  pose->forward = 0;
  run(1);
  for (const auto& leg : pose->legs) EXPECT_NEAR(pitch(leg.get()), 0, 0.01f);
}

TEST_F(AnimalPoseTest, AnAttackOpensTheJawOnceAndClosesIt) {
  pose->state = "Attack1";
  float widest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    run(1.0f / 60);
    widest = std::max(widest, pitch(jaw));
  }
  // Frames sample the opening every 1/60 s and may miss its exact peak, hence the full degree of
  // tolerance.
  EXPECT_NEAR(widest, pose->jawOpen, 1.0f);
  EXPECT_NEAR(pitch(jaw), 0, 0.5f);  // 1 s in, the 0.8 s attack is over
}

TEST_F(AnimalPoseTest, DeathTipsTheBodyOntoTheGroundAndHolds) {
  pose->state = "Dead";
  run(2);
  Vec3 up = body->transform().localRotation() * Vec3::up();
  // Lying on its side turns the body's up vector along x. Either side will do, so only the size is
  // checked.
  EXPECT_NEAR(std::fabs(up.x), 1, 1e-3f);
  EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 1e-4f);
  run(2);
  EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 1e-4f);
}

TEST_F(AnimalPoseTest, StopsWithGameTime) {
  pose->forward = 1;
  run(0.3f);
  float before = pitch(pose->legs[0].get());
  world->time().setTimeScale(0);
  run(0.5f);
  // Exact equality is right here: with a time scale of 0 no game time passes, so the leg must not
  // move at all.
  EXPECT_EQ(pitch(pose->legs[0].get()), before);
}

TEST_F(AnimalPoseTest, FollowsTheAnimationControllerOnTheAnimal) {
  auto& animator = root->addComponent<engine::Animator>(content::animalController(content::AnimalKind::Dinosaur));
  animator.setFloat("Forward", 0.8f);
  animator.setTrigger("Attack");
  run(0.1f);
  // The test never writes these two fields itself. Both must be copied from the controller's
  // Forward parameter and current state while frames run.
  EXPECT_FLOAT_EQ(pose->forward, 0.8f);
  EXPECT_EQ(pose->state, "Attack");
  EXPECT_GT(pitch(jaw), 5);
  animator.setTrigger("Dead");
  run(2);
  EXPECT_EQ(pose->state, "Dead");
  EXPECT_NEAR(std::fabs((body->transform().localRotation() * Vec3::up()).x), 1, 1e-3f);
}

// The nearest Animator with a controller, on the model or an ancestor, as things change.
TEST_F(AnimalPoseTest, ReadsTheNearestControllerAsAnimatorsComeGoAndMove) {
  auto dino = [] { return content::animalController(content::AnimalKind::Dinosaur); };
  auto forwardAfterAFrame = [&](AnimalPose& p) {
    testing_support::run(*world, 1);
    return p.forward;
  };
  root->addComponent<engine::Animator>(dino()).setFloat("Forward", 0.8f);
  EXPECT_FLOAT_EQ(forwardAfterAFrame(*pose), 0.8f);

  GameObject& model = pose->gameObject();
  auto& unset = model.addComponent<engine::Animator>(nullptr);  // passed over until it has one
  EXPECT_FLOAT_EQ(forwardAfterAFrame(*pose), 0.8f);
  unset.setController(dino());
  unset.setFloat("Forward", 0.3f);
  EXPECT_FLOAT_EQ(forwardAfterAFrame(*pose), 0.3f);
  // With the nearer Animator gone, the pose must go back to the one on root, which still holds
  // 0.8, and not keep the last 0.3.
  world->destroy(unset);
  EXPECT_FLOAT_EQ(forwardAfterAFrame(*pose), 0.8f);

  GameObject& other = world->createObject("Other");
  other.addComponent<engine::Animator>(dino()).setFloat("Forward", 0.5f);
  // Moving the model takes it out from under root, so root's Animator no longer counts and the one
  // on Other is now the nearest ancestor's.
  model.setParent(&other);
  EXPECT_FLOAT_EQ(forwardAfterAFrame(*pose), 0.5f);

  GameObject& copy = world->instantiate(other);
  testing_support::run(*world, 1);
  // Only the copy's Animator is changed. The copied pose must read that one and not the
  // original's, which the last check finds still at 0.5.
  copy.getComponent<engine::Animator>()->setFloat("Forward", -0.2f);
  auto* copiedPose = copy.getComponentInChildren<AnimalPose>();
  ASSERT_NE(copiedPose, nullptr);
  EXPECT_FLOAT_EQ(forwardAfterAFrame(*copiedPose), -0.2f);
  EXPECT_FLOAT_EQ(pose->forward, 0.5f);
}

}  // namespace

namespace {

TEST_F(AnimalPoseTest, WithAFollowSpeedTheStrideFollowsHowFastTheModelMoves) {
  pose->followSpeed = 3;
  float largest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // Each frame moves the model 0.025 m along z. At 60 frames a second that is 1.5 m/s, and
    // divided by the followSpeed of 3 it gives a forward of 0.5.
    root->transform().translate({0, 0, 1.5f / 60}, engine::Space::World);  // 1.5 m/s: half a stride
    testing_support::run(*world, 1);
    largest = std::max(largest, std::abs(pitch(pose->legs[0].get())));
  }
  EXPECT_NEAR(pose->forward, 0.5f, 0.01f);
  EXPECT_GT(largest, 5);
  testing_support::run(*world, 1);
  EXPECT_EQ(pose->forward, 0);  // standing still
}

// Far off or behind the main camera the parts keep still, yet the gait runs on: once in view
// again the legs stand exactly where an animal posed all along has them.
TEST_F(AnimalPoseTest, OnlyWhatTheCameraCanSeeIsPosedAndTheGaitRunsOnUnseen) {
  GameObject& eye = world->createObject("Eye");
  eye.tag = "MainCamera";
  eye.addComponent<engine::Camera>();
  GameObject& twin = world->instantiate(*root);  // posed all along: stays beside the camera
  AnimalPose* seen = twin.getComponentInChildren<AnimalPose>();
  ASSERT_NE(seen, nullptr);
  // Both animals get the same forward before the same frames run, so their gaits start in step and
  // stay comparable to the end.
  pose->forward = seen->forward = 1;
  run(0.5f);
  float before = pitch(pose->legs[0].get());
  struct Place {
    const char* where;
    Vec3 at;
    bool posed;
  };
  // The camera keeps its default place and looks along +z. Near places count as posed even behind
  // it: z = -30 is still posed and z = -80 is not. Straight ahead, 150 is posed and 400 is not.
  const Place places[] = {
      {"beside the camera", {0, 0, 10}, true},  {"behind it, near", {0, 0, -30}, true},
      {"ahead, far", {0, 0, 150}, true},         {"behind it, far", {0, 0, -80}, false},
      {"off to the side", {80, 0, 5}, false},    {"out of sight ahead", {0, 0, 400}, false},
  };
  for (const Place& p : places) {
    root->transform().setPosition(p.at);
    run(1.0f / 60);  // the move is seen from the next frame on
    before = pitch(pose->legs[0].get());
    run(0.25f);
    // Checks both ways at once: a posed animal's leg must have moved during the quarter second,
    // and an unposed one's must be exactly where it was.
    EXPECT_EQ(pitch(pose->legs[0].get()) != before, p.posed) << p.where;
  }
  root->transform().setPosition({0, 0, 5});
  run(1.0f / 60);
  for (size_t i = 0; i < pose->legs.size(); ++i)
    EXPECT_NEAR(pitch(pose->legs[i].get()), pitch(seen->legs[i].get()), 1e-3f) << "leg " << i;
}

}  // namespace

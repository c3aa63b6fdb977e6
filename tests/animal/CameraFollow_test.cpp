#include <gtest/gtest.h>

#include <functional>

#include "animal/CameraFollow.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"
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

TEST(CameraFollowViews, TheCameraButtonStepsThroughThreeViewsAndTheNextLevelKeepsTheChoice) {
  Rig rig;
  // Each view's spot once the camera has settled, and the angle down to the target's head.
  struct Seen {
    float back, height, downAngle;
  };
  auto settle = [&] {
    run(*rig.world, 120, 1.0f / 60);
    Vec3 p = rig.camera.transform().position();
    auto* camera = rig.camera.getComponent<engine::Camera>();
    float tilt = camera ? camera->tilt : 0;
    return Seen{5 - p.z, p.y, tilt};
  };
  rig.camera.addComponent<engine::Camera>();
  Seen scene = settle();
  EXPECT_NEAR(scene.back, 10, 1e-3f);
  EXPECT_NEAR(scene.height, 8, 1e-3f);
  EXPECT_NEAR(scene.downAngle, 0, 1e-4f);
  rig.follow.nextView();
  Seen low = settle();
  EXPECT_LT(low.back, scene.back);
  EXPECT_LT(low.height, scene.height);
  EXPECT_LT(low.downAngle, 0);  // a lower view looks down less, so the animal stays in the frame
  rig.follow.nextView();
  Seen far = settle();
  EXPECT_GT(far.back, scene.back);
  EXPECT_GT(far.height, scene.height);
  EXPECT_EQ(rig.world->store().getInt("CameraView"), 2);
  rig.follow.nextView();
  EXPECT_EQ(rig.follow.view, 0);
  Seen back = settle();
  EXPECT_NEAR(back.back, scene.back, 1e-2f);

  // A camera that starts with a view saved takes it up.
  rig.follow.nextView();
  engine::GameObject& next = rig.world->createObject("NextLevelCamera");
  auto& again = next.addComponent<CameraFollow>();
  again.target = &rig.target;
  run(*rig.world, 1);
  EXPECT_EQ(again.view, 1);
}

TEST(CameraFollow, WithoutATargetDoesNothing) {
  auto world = makeWorld();
  auto& camera = world->createObject("Camera");
  camera.transform().setLocalPosition({1, 2, 3});
  camera.addComponent<CameraFollow>();
  run(*world, 5);
  EXPECT_EQ(camera.transform().position(), (Vec3{1, 2, 3}));
}

// A street with a camera 10 m up and 20 m behind its animal, and a wall that may come between.
struct StreetRig {
  std::unique_ptr<engine::World> world = makeWorld();
  engine::PhysicsWorld& physics = world->addSystem(std::make_unique<engine::PhysicsWorld>());
  engine::GameObject& target = world->createObject("Animal");
  engine::GameObject& camera = world->createObject("Camera");
  CameraFollow& follow = camera.addComponent<CameraFollow>();

  StreetRig() {
    target.addComponent<engine::Rigidbody>().isKinematic = true;
    target.addComponent<engine::CapsuleCollider>().setCenter({0, 1, 0});
    camera.transform().setLocalPosition({0, 10, -20});
    camera.transform().setEulerAngles({25, 0, 0});
    follow.target = &target;
  }
  /// A static box of `size` centred at `at`.
  engine::BoxCollider& box(Vec3 at, Vec3 size, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world->createObject("Box", parent);
    o.transform().setLocalPosition(at);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(size);
    return c;
  }
  /// A wall across the street 10 m behind the animal, 20 m wide and high.
  engine::BoxCollider& wall() { return box({0, 5, -10}, {20, 20, 1}); }
  /// The same wall as a building's face of triangles, as the cities' buildings have.
  void meshWall() {
    engine::GameObject& face = world->createObject("Building");
    face.transform().setLocalPosition({0, 0, -9.5f});
    face.addComponent<engine::MeshCollider>().setMesh({{-10, -5, 0}, {10, -5, 0}, {10, 15, 0}, {-10, 15, 0}},
                                                      {0, 2, 1, 0, 3, 2});
  }
  /// A drawn part of the animal, a box from `lo` to `hi` in the animal's frame.
  void bodyPart(Vec3 lo, Vec3 hi) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {lo, hi};
    mesh->computeBounds();
    world->createObject("Part", &target).addComponent<engine::MeshRenderer>(std::move(mesh));
  }
  /// What was placed joins the simulation, as a scene's colliders do when it has loaded (the
  /// camera looks at the world as the last step left it).
  void settle() { physics.sceneLoaded(*world); }
  Vec3 at() const { return camera.transform().position(); }
};

// How far `p` is from the line through the animal's middle (2 m up) and the camera's spot.
float offTheLine(Vec3 p) {
  Vec3 pivot{0, 2, 0}, dir = (Vec3{0, 10, -20} - pivot).normalized();
  Vec3 rel = p - pivot;
  return (rel - dir * engine::dot(rel, dir)).length();
}

TEST(CameraFollowClearance, StandsInFrontOfAWallBetweenItAndTheAnimal) {
  // A box wall, and a building's face of triangles as the cities' buildings have.
  for (bool mesh : {false, true}) {
    StreetRig rig;
    engine::Quat rotation = rig.camera.transform().rotation();
    if (mesh) {
      engine::GameObject& face = rig.world->createObject("Building");
      face.transform().setLocalPosition({0, 0, -10});
      face.addComponent<engine::MeshCollider>().setMesh({{-10, 0, 0}, {10, 0, 0}, {10, 20, 0}, {-10, 20, 0}},
                                                        {0, 2, 1, 0, 3, 2});
    } else {
      rig.wall();
    }
    rig.settle();
    run(*rig.world, 1);
    Vec3 p = rig.at();
    EXPECT_GT(p.z, -9.5f) << "the camera is in the wall or behind it; mesh " << mesh;
    EXPECT_LT(p.z, -7.0f) << "the camera came in further than the wall asks; mesh " << mesh;
    EXPECT_LT(offTheLine(p), 1e-3f) << "the camera left its line of sight to the animal";
    EXPECT_EQ(rig.camera.transform().rotation(), rotation);
    // It stays put while nothing changes: no jitter.
    run(*rig.world, 30);
    EXPECT_LT(engine::distance(rig.at(), p), 1e-4f);
  }
}

TEST(CameraFollowClearance, IgnoresWhatIsNotABuilding) {
  struct Case {
    const char* what;
    std::function<void(StreetRig&)> put;
  };
  const Case cases[] = {
      {"a fence", [](StreetRig& r) { r.box({0, 4, -5}, {2, 1.2f, 0.2f}); }},
      {"a lamp post", [](StreetRig& r) { r.box({0, 4, -5}, {0.4f, 5.5f, 0.4f}); }},
      {"a trigger", [](StreetRig& r) { r.wall().setTrigger(true); }},
      {"a moving body", [](StreetRig& r) { r.wall().gameObject().addComponent<engine::Rigidbody>().isKinematic = true; }},
      {"a part of the animal", [](StreetRig& r) { r.box({0, 5, -10}, {20, 20, 1}, &r.target); }},
  };
  for (const Case& c : cases) {
    StreetRig rig;
    c.put(rig);
    rig.settle();
    run(*rig.world, 1);
    EXPECT_EQ(rig.at(), (Vec3{0, 10, -20})) << c.what;
  }
}

TEST(CameraFollowClearance, EasesBackOutOnceTheWayIsClear) {
  StreetRig rig;
  engine::BoxCollider& wall = rig.wall();
  rig.settle();
  run(*rig.world, 1);
  float pulled = engine::distance(rig.at(), {0, 10, -20});
  ASSERT_GT(pulled, 5);
  wall.setEnabled(false);
  // Back out step by step, never overshooting, and on the spot within two seconds.
  for (int frame = 0; frame < 120; ++frame) {
    run(*rig.world, 1);
    float now = engine::distance(rig.at(), {0, 10, -20});
    ASSERT_LE(now, pulled + 1e-4f) << "frame " << frame;
    if (frame == 0) {
      EXPECT_GT(now, pulled * 0.8f) << "the camera jumped back at once";
    }
    EXPECT_LT(offTheLine(rig.at()), 1e-3f) << "frame " << frame;
    pulled = now;
  }
  EXPECT_EQ(rig.at(), (Vec3{0, 10, -20}));
}

TEST(CameraFollowClearance, KeepsFollowingTheAnimalPastTheWall) {
  StreetRig rig;
  rig.wall();
  rig.settle();
  run(*rig.world, 1);
  // The animal walks 30 m sideways, clear of the wall's end: the camera follows it back out.
  rig.target.transform().setLocalPosition({30, 0, 0});
  testing_support::runSeconds(*rig.world, 3);
  Vec3 p = rig.at();
  EXPECT_NEAR(p.x, 30, 1e-3f);
  EXPECT_NEAR(p.y, 10, 1e-3f);
  EXPECT_NEAR(p.z, -20, 1e-3f);
}

// A grown animal 6 m high and 16 m long standing 2 m in front of the wall: pulled in along its
// line of sight the camera would end inside the animal's back.
constexpr Vec3 kBodyLow{-3, 0, -8}, kBodyHigh{3, 6, 8};

bool inside(Vec3 p, Vec3 lo, Vec3 hi, float margin) {
  return p.x > lo.x - margin && p.x < hi.x + margin && p.y > lo.y - margin && p.y < hi.y + margin &&
         p.z > lo.z - margin && p.z < hi.z + margin;
}

// Degrees between where the camera's view looks and the animal's middle.
float offTheView(const StreetRig& rig) {
  const auto* lens = rig.camera.getComponent<engine::Camera>();
  return engine::angleBetween(lens->viewRotation() * Vec3::forward(), Vec3{0, 2, 0} - rig.at());
}

TEST(CameraFollowClearance, RisesOverTheAnimalInsteadOfClosingIntoIt) {
  for (bool mesh : {false, true}) {
    StreetRig rig;
    rig.camera.addComponent<engine::Camera>();
    engine::Quat rotation = rig.camera.transform().rotation();
    float framing = offTheView(rig);
    mesh ? rig.meshWall() : static_cast<void>(rig.wall());
    rig.bodyPart(kBodyLow, kBodyHigh);
    rig.settle();
    run(*rig.world, 1);
    Vec3 p = rig.at();
    EXPECT_FALSE(inside(p, kBodyLow, kBodyHigh, 1)) << "the camera is in the animal: " << p.y << ", " << p.z;
    EXPECT_GT(p.z, -9.5f) << "the camera is in the wall or behind it; mesh " << mesh;
    EXPECT_GT(p.y, kBodyHigh.y) << "the camera did not rise over the animal's back";
    EXPECT_NEAR(p.x, 0, 1e-4f) << "the camera left the upright plane through the animal and its spot";
    // It looks down by as much as it rose, so the animal stays where it was in the view; steering,
    // which reads the object's facing, sees no change.
    EXPECT_GT(rig.camera.getComponent<engine::Camera>()->tilt, 5);
    EXPECT_NEAR(offTheView(rig), framing, 0.05f);
    EXPECT_EQ(rig.camera.transform().rotation(), rotation);
    run(*rig.world, 30);
    EXPECT_LT(engine::distance(rig.at(), p), 1e-3f) << "the camera jitters while nothing changes";
  }
}

TEST(CameraFollowClearance, ARisenCameraStaysBelowWhatIsAbove) {
  struct Case {
    const char* what;
    float roof;  // height of a roof's underside over the street between animal and wall
  };
  // A high roof leaves the rise room under it; one just over the animal's back leaves too little,
  // and the camera takes the rise that keeps it least deep in the animal.
  for (const Case& c : {Case{"a high roof", 13}, Case{"a low roof", 7}}) {
    StreetRig rig;
    rig.wall();
    rig.box({0, c.roof + 0.5f, -5}, {20, 1, 12});
    rig.bodyPart(kBodyLow, kBodyHigh);
    rig.settle();
    run(*rig.world, 1);
    Vec3 p = rig.at();
    EXPECT_LT(p.y, c.roof) << c.what << ": the camera went into the roof or over it";
    EXPECT_GT(p.z, -9.5f) << c.what << ": the camera is in the wall or behind it";
    if (c.roof > 10) {
      EXPECT_FALSE(inside(p, kBodyLow, kBodyHigh, 1)) << c.what << ": " << p.y << ", " << p.z;
    }
  }
}

TEST(CameraFollowClearance, ABodyLongerThanTheCameraIsFarRisesOnAnOpenStreet) {
  StreetRig rig;
  rig.bodyPart({-3, 0, -30}, {3, 12, 8});  // a tail trailing 30 m, past the camera's spot
  rig.settle();
  run(*rig.world, 1);
  EXPECT_FALSE(inside(rig.at(), {-3, 0, -30}, {3, 12, 8}, 1)) << rig.at().y << ", " << rig.at().z;
  EXPECT_NEAR(engine::distance(rig.at(), {0, 2, 0}), engine::distance(Vec3{0, 10, -20}, {0, 2, 0}), 1e-3f)
      << "with nothing in the way the camera keeps its distance";
}

TEST(CameraFollowClearance, SettlesBackOntoItsSpotOnceTheWayIsClear) {
  StreetRig rig;
  rig.camera.addComponent<engine::Camera>();
  engine::BoxCollider& wall = rig.wall();
  rig.bodyPart(kBodyLow, kBodyHigh);
  rig.settle();
  run(*rig.world, 1);
  ASSERT_GT(rig.camera.getComponent<engine::Camera>()->tilt, 5);
  wall.setEnabled(false);
  // Down step by step, never jumping, and on the spot, looking as before, within two seconds.
  Vec3 last = rig.at();
  for (int frame = 0; frame < 120; ++frame) {
    run(*rig.world, 1);
    ASSERT_LT(engine::distance(rig.at(), last), 1.5f) << "frame " << frame;
    ASSERT_FALSE(inside(rig.at(), kBodyLow, kBodyHigh, 1)) << "frame " << frame;
    last = rig.at();
  }
  EXPECT_EQ(rig.at(), (Vec3{0, 10, -20}));
  EXPECT_EQ(rig.camera.getComponent<engine::Camera>()->tilt, 0);
}

}  // namespace

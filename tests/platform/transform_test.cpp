/*
 * Exercises the transform hierarchy on small worlds, from axis conventions up to change tracking.
 * The first tests pin turning, parenting and looking to numbers worked out by hand. The cache
 * tests compare a cached world pose with one recomputed from the local matrices, and check that
 * version() differs after a possible move. The watch tests move objects and then drain a queue of
 * moved transforms; since draining empties it, the order of moves and drains decides what is
 * expected. Chain gives the later tests a fresh root, mid and leaf to disturb.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "support/test_world.h"

using engine::GameObject;
using engine::Mat4;
using engine::Quat;
using engine::Space;
using engine::Transform;
using engine::TransformWatch;
using engine::Vec3;

namespace {

// Compares one component at a time, so a failure shows which axis is off. The tolerance is
// absolute, not relative to the size of the values.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Fixes the handedness: +90 degrees about Y takes forward (0,0,1) to (1,0,0) and right (1,0,0) to
// (0,0,-1). A flipped sign in the rotation would send both the other way.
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
    // The same rotation can be written as different angle triples, so the test rebuilds a rotation
    // from the returned angles and compares rotations, not numbers.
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
  // Scale applies first, then rotation, then translation: (0,0,2) grows to (0,0,4), yaws to
  // (4,0,0) and shifts by (1,0,0) to (5,0,0).
  expectNear(child.transform().position(), {5, 0, 0});
  child.transform().setPosition({1, 1, 0});
  expectNear(child.transform().position(), {1, 1, 0});
  // Re-parenting keeps the world pose.
  child.setParent(nullptr);
  expectNear(child.transform().position(), {1, 1, 0});
  // The child's own scale was 1. With no parent left to supply the factor of 2, it has to move
  // into the local scale for the world size to stay.
  expectNear(child.transform().localScale(), {2, 2, 2});
}

TEST(Transform, RotateAboutOwnAndWorldAxesAndAroundAPoint) {
  auto world = testing_support::makeWorld();
  auto& t = world->createObject("a").transform();
  t.setEulerAngles({0, 0, 90});  // rolled onto its side
  // After the roll the object's own Y axis lies along world -X, so this turn tips forward onto the
  // world's vertical axis. The same angles about world Y give (1,0,0), about 1.41 away, well over
  // the 0.5 asked for below.
  t.rotate({0, 90, 0}, Space::Self);
  Vec3 selfTurned = t.forward();
  t.setEulerAngles({0, 0, 90});
  t.rotate({0, 90, 0}, Space::World);
  expectNear(t.forward(), Vec3::right());
  EXPECT_GT(distance(selfTurned, t.forward()), 0.5f) << "own axes and world axes differ once rolled";

  auto& orbit = world->createObject("b").transform();
  orbit.setLocalPosition({2, 0, 0});
  // Orbiting does two things: it carries the position from (2,0,0) round to (0,0,-2), and it turns
  // the object by the same 90 degrees.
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
  // The direction is (-3,0,1) minus (1,0,1), which is (-4,0,0), or (-1,0,0) at unit length.
  t.lookAt({-3, 0, 1});
  expectNear(t.forward(), {-1, 0, 0});
  expectNear(t.up(), Vec3::up());
}

// The world matrix the slow way: every local matrix up the chain, nothing cached.
Mat4 walkedToWorld(const Transform& t) {
  Mat4 m = t.localMatrix();
  // Each parent multiplies on the left, so a point passes through the transform's own matrix first
  // and the root's last. A root has a null parent, which ends the walk.
  for (const Transform* p = t.parent(); p; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

void expectSameMatrix(const Mat4& a, const Mat4& b, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << what << " element " << i;
}

// Root / mid / leaf, with a side branch off the root that nothing here moves.
struct Chain {
  // Has to stay the first member: the references below are initialised from it in declaration
  // order, and a parent has to exist before its child.
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  GameObject& root = world->createObject("root");
  GameObject& mid = world->createObject("mid", &root);
  GameObject& leaf = world->createObject("leaf", &mid);
  // Created without a parent, so it is a second root that tests can move alone or hang mid under.
  GameObject& other = world->createObject("other");
  Chain() {
    // The offsets put the leaf at (0,1,2) + (1,0,0) = (1,1,2) in the world while the root is
    // untouched, so a link skipped in the chain shows up in the result.
    mid.transform().setLocalPosition({0, 1, 2});
    leaf.transform().setLocalPosition({1, 0, 0});
    leaf.transform().setLocalEulerAngles({0, 30, 0});
  }
};

// Returns the moved transforms in the order the watch reports them. The call uses up the queue, so
// a second call with no move in between gives an empty vector.
std::vector<Transform*> drained(TransformWatch& watch) {
  std::vector<Transform*> out;
  watch.drain(out);
  return out;
}

TEST(TransformCache, WorldPoseFollowsEveryKindOfChange) {
  const std::pair<const char*, std::function<void(Chain&)>> changes[] = {
      {"root moved", [](Chain& c) { c.root.transform().setLocalPosition({5, 0, -3}); }},
      {"root turned", [](Chain& c) { c.root.transform().rotate({0, 90, 0}); }},
      {"mid scaled", [](Chain& c) { c.mid.transform().setLocalScale({2, 3, 2}); }},
      {"leaf placed in the world", [](Chain& c) { c.leaf.transform().setPosition({7, 7, 7}); }},
      {"mid moved to the other root, pose kept", [](Chain& c) { c.mid.setParent(&c.other); }},
      {"mid moved to the other root, local kept", [](Chain& c) { c.mid.setParent(&c.other, false); }},
      {"mid to the top, local kept", [](Chain& c) { c.mid.setParent(nullptr, false); }},
      {"the other root moved after taking mid", [](Chain& c) {
         c.mid.setParent(&c.other, false);
         // This read refreshes the leaf's cache under its new parent. The move on the next line
         // then has to reach the leaf through the new link, and can't pass on staleness left over
         // from the reparenting.
         c.leaf.transform().position();
         c.other.transform().setLocalPosition({0, -4, 0});
       }},
  };
  for (const auto& [what, change] : changes) {
    Chain c;
    // A tilted root keeps the matrices from being plain offsets, where a product taken in the
    // wrong order could still match.
    c.root.transform().setLocalRotation(Quat::euler(10, 20, 0));
    Transform& leaf = c.leaf.transform();
    uint64_t version = leaf.version();  // brings the cache up to date first
    change(c);
    expectSameMatrix(leaf.localToWorld(), walkedToWorld(leaf), what);
    expectNear(leaf.position(), walkedToWorld(leaf).transformPoint({}));
    // Expected even where mid changes roots with its pose kept: a new version says the pose may
    // have changed, not that it did.
    EXPECT_NE(leaf.version(), version) << what;
  }
}

TEST(TransformCache, PlacingInTheWorldReadsTheParentAsItIsNow) {
  // A child placed by world position right after a sibling, with the parent changed in between:
  // the parent's inverse pose must not be the one kept from the first placement.
  const std::pair<const char*, std::function<void(Chain&)>> changes[] = {
      {"nothing", [](Chain&) {}},
      {"root moved", [](Chain& c) { c.root.transform().setLocalPosition({5, 0, -3}); }},
      {"mid turned", [](Chain& c) { c.mid.transform().rotate({0, 90, 0}); }},
      {"mid scaled", [](Chain& c) { c.mid.transform().setLocalScale({2, 3, 2}); }},
      {"mid moved to the other root", [](Chain& c) { c.mid.setParent(&c.other, false); }},
  };
  for (const auto& [what, change] : changes) {
    Chain c;
    GameObject& sibling = c.world->createObject("sibling", &c.mid);
    // Placing the sibling needs mid's inverse pose, so a cached copy can exist before the change
    // makes it out of date.
    sibling.transform().setPosition({1, 2, 3});
    change(c);
    const Vec3 target{-4, 6, 2.5f};
    c.leaf.transform().setPosition(target);
    expectNear(c.leaf.transform().position(), target);
    const Mat4 toLocal = c.mid.transform().localToWorld().inverse();
    const Vec3 local = toLocal.transformPoint(target);
    // Exact equality on purpose: setPosition has to give the same floats as inverting mid's
    // current matrix afresh. A nearly right inverse would pass the looser check above but not this
    // one.
    EXPECT_EQ(c.leaf.transform().localPosition().x, local.x) << what;
    EXPECT_EQ(c.leaf.transform().localPosition().y, local.y) << what;
    EXPECT_EQ(c.leaf.transform().localPosition().z, local.z) << what;
    expectNear(c.leaf.transform().inverseTransformPoint(c.leaf.transform().position()), {});
  }
}

// The checks ask whether versions are equal or different, not which is larger, so they assume
// nothing about how the numbers grow.
TEST(TransformCache, VersionMovesOnlyForWhatMayHaveMoved) {
  Chain c;
  uint64_t leaf = c.leaf.transform().version(), other = c.other.transform().version();
  c.leaf.transform().position();
  EXPECT_EQ(c.leaf.transform().version(), leaf) << "reading changes nothing";
  c.root.transform().setLocalPosition({1, 0, 0});
  uint64_t moved = c.leaf.transform().version();
  EXPECT_NE(moved, leaf) << "a moved ancestor moves the leaf";
  EXPECT_EQ(c.other.transform().version(), other) << "an unrelated root stays";
  // Two sets with no look between them, and a look, then a set: each look sees a new number.
  c.root.transform().setLocalPosition({2, 0, 0});
  // The first of these two changes already leaves the leaf stale. The second arrives before anyone
  // looks, and one new number may stand for both.
  c.mid.transform().setLocalPosition({0, 0, 9});
  uint64_t twice = c.leaf.transform().version();
  EXPECT_NE(twice, moved);
  c.root.transform().setLocalPosition({3, 0, 0});
  EXPECT_NE(c.leaf.transform().version(), twice);
  // If a copy started on a number seen before, code holding that number would take the new object
  // for an unchanged old one.
  GameObject& spawned = c.world->instantiate(c.leaf);
  for (uint64_t seen : {leaf, moved, twice, c.leaf.transform().version()})
    EXPECT_NE(spawned.transform().version(), seen) << "a new object never repeats a version";
}

TEST(TransformWatch, ReportsWatchedTransformsThatMovedOnceEach) {
  Chain c;
  TransformWatch watch;
  watch.add(c.leaf.transform());
  watch.add(c.other.transform());
  // A repeated add has no effect, so the size stays at 2 and a move is not reported twice.
  watch.add(c.leaf.transform());
  EXPECT_EQ(watch.size(), 2u);
  EXPECT_TRUE(drained(watch).empty()) << "adding is not moving";

  c.root.transform().setLocalPosition({0, 3, 0});
  c.root.transform().setLocalPosition({0, 4, 0});
  c.mid.transform().rotate({0, 45, 0});
  c.leaf.transform().setLocalScale({2, 2, 2});
  EXPECT_EQ(drained(watch), (std::vector<Transform*>{&c.leaf.transform()})) << "a moved parent marks its child, once";
  expectNear(c.leaf.transform().position(), walkedToWorld(c.leaf.transform()).transformPoint({}));

  // The reparenting queues the leaf, and gaining a child doesn't count as a move of the other
  // root. Moving that root then queues it behind the leaf, which is already waiting.
  c.mid.setParent(&c.other);
  c.other.transform().setLocalPosition({1, 0, 0});
  EXPECT_EQ(drained(watch), (std::vector<Transform*>{&c.leaf.transform(), &c.other.transform()})) << "in order of moving";
  EXPECT_TRUE(drained(watch).empty());

  watch.remove(c.other.transform());
  c.other.transform().setLocalPosition({2, 0, 0});
  // The leaf still appears because it now hangs under the root that moved; removal affects the
  // removed transform alone.
  EXPECT_EQ(drained(watch), (std::vector<Transform*>{&c.leaf.transform()})) << "a removed transform is not reported";
}

TEST(TransformWatch, WatchesAreIndependent) {
  Chain c;
  TransformWatch a, b;
  a.add(c.leaf.transform());
  b.add(c.leaf.transform());
  c.root.transform().setLocalPosition({0, 1, 0});
  EXPECT_EQ(drained(a).size(), 1u);
  // No pose has been read since the first move, so draining by itself has to make the leaf ready
  // to be reported again.
  c.root.transform().setLocalPosition({0, 2, 0});
  EXPECT_EQ(drained(a).size(), 1u) << "moved again after a's look";
  EXPECT_EQ(drained(b).size(), 1u) << "b saw both moves as one";
  EXPECT_TRUE(drained(b).empty());
}

TEST(TransformWatch, AStaleTransformAddedStillReportsItsNextMove) {
  auto world = testing_support::makeWorld();
  GameObject& parent = world->createObject("parent");
  GameObject& child = world->createObject("child", &parent);
  parent.transform().setLocalPosition({1, 0, 0});  // nothing read since: the child is stale
  TransformWatch watch;
  watch.add(child.transform());
  // The child is already stale here. If marking stopped at stale transforms without regard to the
  // new watch, this move would be lost.
  parent.transform().setLocalPosition({2, 0, 0});
  EXPECT_EQ(drained(watch), (std::vector<Transform*>{&child.transform()}));
}

TEST(TransformWatch, DestroyedObjectsAndWatchesLeaveSafely) {
  auto world = testing_support::makeWorld();
  GameObject& parent = world->createObject("parent");
  GameObject& child = world->createObject("child", &parent);
  GameObject& keep = world->createObject("keep");
  auto watch = std::make_unique<TransformWatch>();
  watch->add(child.transform());
  watch->add(parent.transform());
  watch->add(keep.transform());
  parent.transform().setLocalPosition({0, 1, 0});
  keep.transform().setLocalPosition({0, 1, 0});
  // Takes the child along with the parent. Both have to leave the watch and its queue, or drain
  // would hand out pointers to freed transforms.
  world->destroy(parent);
  testing_support::run(*world, 1);  // the parent and its child are gone, both were queued
  EXPECT_EQ(watch->size(), 1u);
  EXPECT_EQ(drained(*watch), (std::vector<Transform*>{&keep.transform()}));

  // A watch that goes first leaves its transforms, which then move with nobody to tell.
  GameObject& later = world->createObject("later");
  watch->add(later.transform());
  // The transforms have to forget the watch at this point; a link left behind would make the moves
  // below reach into freed memory.
  watch.reset();
  later.transform().setLocalPosition({5, 0, 0});
  keep.transform().setLocalPosition({5, 0, 0});
  expectNear(later.transform().position(), {5, 0, 0});
}

}  // namespace

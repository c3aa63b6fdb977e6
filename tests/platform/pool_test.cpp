/*
 * Exercises an object pool through a small component that counts its own lifecycle calls. The
 * fixture builds a world and an inactive template in it, and each test makes its own pool over the
 * two, then takes copies, gives them back and runs frames in between. The counters show which
 * hooks ran on a copy and how often, which tells a reused copy from a new one. The pool works
 * inside the fixture's world, so that world has to exist before the pool and outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/pool.h"
#include "platform/core/world.h"
#include "support/test_world.h"

using engine::GameObject;
using engine::Pool;
using engine::Ref;
using engine::Vec3;
using testing_support::makeWorld;
using testing_support::run;

namespace {

// Counts its lifecycle hooks; `hits` is state a pooled copy carries from one use to the next.
class Popup : public engine::Component {
 public:
  // The default differs from the "+10" set on the template, so a copy showing "+10" must have
  // taken it from the template object, not from the class.
  std::string text = "template";
  int awakes = 0, enables = 0, disables = 0, starts = 0, updates = 0, hits = 0, pings = 0;
  void awake() override { ++awakes; }
  void onEnable() override { ++enables; }
  void start() override { ++starts; }
  void update() override { ++updates; }
  void onDisable() override { ++disables; }
  void ping() { ++pings; }
};

// Registering "ping" as an op gives the method the name that the delayed call below uses.
const engine::Registration<Popup> kPopup([] {
  return engine::ClassBuilder<Popup>("Popup").field("text", &Popup::text).op("ping", &Popup::ping).build();
});

class PoolTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world = makeWorld();
  // Must stay below `world`: members are initialised in the order declared, and makePrefab()
  // already uses the world.
  GameObject& prefab = makePrefab();

  GameObject& makePrefab() {
    GameObject& p = world->createObject("Popup");
    auto& popup = p.addComponent<Popup>();
    popup.text = "+10";
    world->createObject("Label", &p);
    p.transform().setLocalScale({2, 2, 2});
    p.setActive(false);
    // Building the template while it is active and then switching it off runs hooks on it too;
    // without the reset those counts would be added to the ones the tests expect of a copy.
    popup.awakes = popup.enables = popup.disables = 0;  // copies start their counts from here
    return p;
  }
};

TEST_F(PoolTest, AGivenBackCopyIsReusedInPlaceOfANewOne) {
  Pool pool(*world, prefab);
  GameObject* first = pool.take({1, 0, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->transform().position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(first->transform().localScale(), (Vec3{2, 2, 2}));
  ASSERT_NE(first->find("Label"), nullptr) << "the template's children come along";
  auto* popup = first->getComponent<Popup>();
  EXPECT_EQ(popup->text, "+10") << "a copy keeps the template's settings";
  run(*world, 2);
  popup->hits = 3;
  Ref<Popup> kept(popup);

  pool.giveBack(*first);
  EXPECT_FALSE(first->activeInHierarchy());
  EXPECT_EQ(popup->disables, 1);
  EXPECT_EQ(pool.parked(), 1u);
  run(*world, 2);
  // Two frames ran before the copy was parked and two after, so the count stays at 2; the single
  // frame after the second take brings it to 3.
  EXPECT_EQ(popup->updates, 2) << "a parked copy gets no frame calls";

  GameObject* second = pool.take({5, 0, 0});
  EXPECT_EQ(second, first);
  EXPECT_EQ(kept.get(), popup) << "references to a pooled copy stay valid";
  EXPECT_EQ(second->transform().position(), (Vec3{5, 0, 0}));
  EXPECT_EQ(pool.parked(), 0u);
  run(*world, 1);
  EXPECT_EQ(popup->awakes, 1);
  EXPECT_EQ(popup->starts, 1);
  // One enable for each take, while awake and start ran once for the copy's whole life.
  EXPECT_EQ(popup->enables, 2);
  EXPECT_EQ(popup->updates, 3);
  EXPECT_EQ(popup->hits, 3) << "fields are not restored from the template";
}

TEST_F(PoolTest, GivingBackCancelsDelayedCallsAndRefusesStrangers) {
  Pool pool(*world, prefab);
  GameObject* copy = pool.take({});
  auto* popup = copy->getComponent<Popup>();
  popup->invoke("ping", 0.5f);
  pool.giveBack(*copy);
  pool.giveBack(*copy);
  EXPECT_EQ(pool.parked(), 1u) << "giving back twice parks once";
  // One second is longer than the 0.5 s delay, so the call would have come due within this run.
  testing_support::runSeconds(*world, 1);
  EXPECT_EQ(popup->pings, 0) << "a call meant for the last use does not fire on the next";

  GameObject& stranger = world->createObject("stranger");
  pool.giveBack(stranger);
  EXPECT_TRUE(stranger.activeInHierarchy());
  EXPECT_TRUE(world->log().contains("pool: object 'stranger' was not made by this pool"));
  // Same template, different pool: a copy belongs to the pool that made it, so `pool` still has
  // just its one parked copy.
  Pool other(*world, prefab);
  pool.giveBack(*other.take({}));
  EXPECT_EQ(pool.parked(), 1u);
}

TEST_F(PoolTest, PrewarmedCopiesAreParkedAndDestroyedOnesAreReplaced) {
  Pool pool(*world, prefab);
  pool.prewarm(3);
  EXPECT_EQ(pool.parked(), 3u);
  std::vector<GameObject*> taken;
  // All three are out at once, so `taken` holds three different objects; destroying them later
  // empties the pool of usable copies.
  for (int i = 0; i < 3; ++i) taken.push_back(pool.take({}));
  for (GameObject* o : taken) pool.giveBack(*o);
  size_t objectsBefore = 0;
  world->forEachObject([&](GameObject&) { ++objectsBefore; });
  for (int i = 0; i < 3; ++i) pool.giveBack(*pool.take({}));
  size_t objectsAfter = 0;
  world->forEachObject([&](GameObject&) { ++objectsAfter; });
  EXPECT_EQ(objectsAfter, objectsBefore) << "taking from a warm pool makes nothing";

  // A parked copy destroyed by someone else is skipped; the template gone, nothing is made.
  world->destroy(*taken[0]);
  world->destroy(*taken[1]);
  world->destroy(*taken[2]);
  // The three parked copies are all destroyed by now, so this take has to pass over them and copy
  // the template again.
  GameObject* fresh = pool.take({});
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->isDestroyed());
  world->destroy(prefab);
  pool.giveBack(*fresh);
  EXPECT_EQ(pool.take({})->name, "Popup") << "parked copies outlive their template";
  // The take above used up the one parked copy, and without a template no other can be made.
  EXPECT_EQ(pool.take({}), nullptr);
}

TEST_F(PoolTest, TakingAndGivingBackDuringAPassIsSafe) {
  struct Spawner : engine::Component {
    Pool* pool = nullptr;
    std::vector<GameObject*> out;
    void update() override {
      for (GameObject* o : out) pool->giveBack(*o);
      // Emptied before the new takes, so that no copy is given back a second time in the next
      // frame.
      out.clear();
      for (int i = 0; i < 5; ++i) out.push_back(pool->take({float(i), 0, 0}));
    }
  };
  Pool pool(*world, prefab);
  auto& spawner = world->createObject("spawner").addComponent<Spawner>();
  spawner.pool = &pool;
  run(*world, 10);
  EXPECT_EQ(pool.parked(), 0u);
  EXPECT_EQ(spawner.out.size(), 5u);
  EXPECT_EQ(world->updateCount(), 6u) << "five copies and the spawner";
  int updates = 0;
  for (GameObject* o : spawner.out) updates += o->getComponent<Popup>()->updates;
  // New copies think from the frame after their take; reused ones, shown again after the
  // spawner's turn, at once, as any object shown during a pass does.
  EXPECT_EQ(updates, 5 * 9);
}

}  // namespace

/*
 * Tests the object world through its frames: component hooks, delayed calls, routines, copying,
 * references and scene loading. Components defined here record what reaches them, mostly in a
 * shared journal of text lines, and the tests compare that with the expected order. A recurring
 * rule is timing: destroying or loading outside a frame takes effect at once, while the same
 * request made inside a frame waits for that frame's end. New components wake at once on an active
 * object but start in a later frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "support/test_world.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using testing_support::makeWorld;
using testing_support::run;

namespace {

// Shared by the components of this test program, so entries from an earlier test remain until
// something clears them. The WorldTest fixture does that before each of its tests; the plain tests
// don't read it.
std::vector<std::string> journal;

// Writes every hook it receives to the journal, prefixed with its label.
class Recorder : public engine::Component {
 public:
  std::string label = "r";
  int frames = 0;
  int steps = 0;

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { ++steps; }
  void update() override {
    // Logs the first update alone, so a test can run many frames without flooding the journal; the
    // counter still goes up each time.
    if (frames++ == 0) note("first update");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void ping() { note("ping"); }
  void note(const std::string& what) { journal.push_back(label + " " + what); }

  // Records the game time, then waits one game second, without end. It writes through the pointer
  // after each wait, so the vector has to outlive the routine or the routine has to be stopped
  // first.
  engine::Routine ticker(std::vector<double>* times) {
    for (;;) {
      times->push_back(world().time().time());
      co_await engine::WaitSeconds{1.0f};
    }
  }
};

const engine::Registration<Recorder> kRecorder([] {
  // The label is listed as a field so that spawned copies carry it, and ping is listed as an
  // operation so that invoke can find it by its text name.
  return engine::ClassBuilder<Recorder>("Recorder").field("label", &Recorder::label).op("ping", &Recorder::ping).build();
});

// Holds references into its own subtree, to check that spawned copies point into the copy.
class Linker : public engine::Component {
 public:
  Ref<GameObject> child;
  Ref<Recorder> recorder;
  // Meant for an object that is not below the copied one, so it has to keep its target while the
  // other two are redirected.
  Ref<GameObject> outside;
};

const engine::Registration<Linker> kLinker([] {
  return engine::ClassBuilder<Linker>("Linker")
      .field("child", &Linker::child)
      .field("recorder", &Linker::recorder)
      .field("outside", &Linker::outside)
      .build();
});

class WorldTest : public ::testing::Test {
 protected:
  // Runs after the world member is built. The world of the previous test was torn down after that
  // test ended, and its disable and destroy lines are dropped here.
  void SetUp() override { journal.clear(); }
  std::unique_ptr<World> world = makeWorld();
};

TEST_F(WorldTest, LifecycleRunsCreatedEnabledStartedThenFrames) {
  auto& r = world->createObject("a").addComponent<Recorder>();
  // Awake and enable happen inside addComponent, before any frame. Start waits for the first frame
  // and comes right before the first update.
  EXPECT_EQ(journal, (std::vector<std::string>{"r awake", "r enable"}));
  EXPECT_FALSE(r.started());
  run(*world, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"r awake", "r enable", "r start", "r first update"}));
  // No frame is running, so the hooks have run by the time this returns. After this line r refers
  // to a destroyed component and can't be used.
  world->destroy(r.gameObject());
  EXPECT_EQ(journal.back(), "r destroy");
  EXPECT_EQ(journal[journal.size() - 2], "r disable");
}

TEST_F(WorldTest, EndingTheRunDisablesAndDestroysEverything) {
  // Components with a static `instance` clear it in onDestroy; the end of a run must reach them.
  auto& kept = world->createObject("kept").addComponent<Recorder>();
  kept.label = "kept";
  // Spares the object from scene changes but not from the end of the world, which is what the
  // reset below checks.
  kept.gameObject().dontDestroyOnLoad();
  world->createObject("scene").addComponent<Recorder>().label = "scene";
  // Drops the wake-up lines, which were written before the labels were set.
  journal.clear();
  world.reset();
  // The order between the two objects is not part of the test. Sorting makes the comparison
  // independent of it, which is why destroy stands before disable in the expected list.
  std::sort(journal.begin(), journal.end());
  EXPECT_EQ(journal, (std::vector<std::string>{"kept destroy", "kept disable", "scene destroy", "scene disable"}));
}

TEST_F(WorldTest, SceneContentWakesOnlyOnceTheWholeSceneIsBuilt) {
  // Between beginBuild and endBuild hooks are held back. That is why the labels set after
  // addComponent already show in the awake lines, unlike in a normal creation.
  world->beginBuild();
  auto& a = world->createObject("a").addComponent<Recorder>();
  a.label = "a";
  auto& b = world->createObject("b").addComponent<Recorder>();
  b.label = "b";
  EXPECT_TRUE(journal.empty()) << "nothing wakes while the scene is being built";
  world->endBuild();
  // An object gets its awake and enable together before the next one wakes; it is not all awakes
  // first and then all enables.
  EXPECT_EQ(journal, (std::vector<std::string>{"a awake", "a enable", "b awake", "b enable"}));
}

TEST_F(WorldTest, HiddenObjectsGetNoFrameCallsAndWakeWhenShown) {
  GameObject& parent = world->createObject("parent");
  parent.setActive(false);
  GameObject& child = world->createObject("child", &parent);
  auto& r = child.addComponent<Recorder>();
  run(*world, 5);
  EXPECT_TRUE(journal.empty()) << "a component under a hidden parent is not even awake";
  EXPECT_EQ(r.frames, 0);
  parent.setActive(true);
  run(*world, 3);
  // The 5 frames spent hidden are not made up for: showing the parent lets exactly the 3 following
  // frames through.
  EXPECT_EQ(r.frames, 3);
  parent.setActive(false);
  run(*world, 3);
  EXPECT_EQ(r.frames, 3);
  EXPECT_EQ(journal.back(), "r disable");
}

TEST_F(WorldTest, SpawnedDuringAFrameStartsInTheNextFrame) {
  struct Spawner : engine::Component {
    Recorder* made = nullptr;
    void update() override {
      // The null check makes this create one object in total, however many frames run.
      if (!made) made = &world().createObject("late").addComponent<Recorder>();
    }
  };
  auto& s = world->createObject("s").addComponent<Spawner>();
  run(*world, 1);
  ASSERT_NE(s.made, nullptr);
  // The late component gets no start and no update in the frame that created it, although that
  // frame was still going on.
  EXPECT_EQ(s.made->frames, 0);
  EXPECT_FALSE(s.made->started());
  run(*world, 1);
  EXPECT_TRUE(s.made->started());
  EXPECT_EQ(s.made->frames, 1);
}

TEST_F(WorldTest, DestructionWaitsForTheEndOfTheFrameAndClearsReferences) {
  struct Killer : engine::Component {
    Ref<GameObject> victim;
    bool sawAliveAfterDestroy = false;
    void update() override {
      if (GameObject* v = victim.get()) {
        world().destroy(*v);
        // Reads the reference again after asking for the destruction, since inside a frame the
        // object has to stay usable until the frame ends.
        sawAliveAfterDestroy = victim.get() != nullptr;
      }
    }
  };
  GameObject& victim = world->createObject("victim");
  world->createObject("child", &victim).addComponent<Recorder>();
  auto& k = world->createObject("k").addComponent<Killer>();
  k.victim = &victim;
  Ref<GameObject> watch(&victim);
  run(*world, 1);
  EXPECT_TRUE(k.sawAliveAfterDestroy) << "still there for the rest of the frame";
  EXPECT_EQ(watch.get(), nullptr);
  // Passing true includes hidden objects, so a null result means the child is really gone and not
  // merely inactive.
  EXPECT_EQ(world->find("victim/child", true), nullptr);
  EXPECT_EQ(journal.back(), "r destroy");
}

TEST_F(WorldTest, PhysicsStepsFollowGameTimeAtTheFixedStep) {
  auto& r = world->createObject("a").addComponent<Recorder>();
  run(*world, 60);  // one second
  // One second at 0.02 s a step makes 50 steps. The allowance of 1 covers a step that falls just
  // before or after the last frame because of rounding.
  EXPECT_NEAR(r.steps, 50, 1);
  world->time().setTimeScale(0.5f);
  r.steps = 0;
  run(*world, 60);
  EXPECT_NEAR(r.steps, 25, 1);
  world->time().setTimeScale(0);
  r.steps = 0;
  run(*world, 60);
  EXPECT_EQ(r.steps, 0);
  // A very long frame slows the game down instead of running a backlog of steps.
  world->time().setTimeScale(1);
  r.steps = 0;
  // At 0.02 s a step, 2 seconds would need 100 steps in a single frame; the per-frame limit cuts
  // that off and the remaining time is not simulated in this frame.
  world->frame(2.0f);
  EXPECT_LE(r.steps, engine::Time::kMaxStepsPerFrame);
}

TEST_F(WorldTest, GameTimeKeepsToRealTimeDownToTwentyFramesASecond) {
  // The rates go from frames shorter than a physics step (1/144 s, so some frames run none) to
  // longer ones (1/12 s, so about 4 steps in a frame). The totals have to agree at each rate.
  for (float fps : {144.0f, 60.0f, 30.0f, 20.0f, 12.0f}) {
    SCOPED_TRACE(fps);
    auto& r = world->createObject("a").addComponent<Recorder>();
    // The world clock keeps running from one rate to the next, so the elapsed time is measured as
    // a difference.
    double start = world->time().time();
    int frames = static_cast<int>(fps * 3);  // three seconds of real time
    run(*world, frames, 1 / fps);
    EXPECT_NEAR(world->time().time() - start, 3.0, 1e-3);
    // The recorder is new for each rate and begins at 0 steps; 3 s divided by 0.02 s is 150.
    EXPECT_NEAR(r.steps, 150, 1);  // one physics step each 0.02 s of it
    world->destroy(r.gameObject());
  }
}

TEST_F(WorldTest, DelayedCallsCountGameTimeAndFireWhileHidden) {
  auto& r = world->createObject("a").addComponent<Recorder>();
  run(*world, 1);
  journal.clear();
  r.invoke("ping", 1.0f);
  r.gameObject().setActive(false);
  // Removes the disable line caused by hiding the object, leaving ping as the sole entry that can
  // appear.
  journal.clear();
  world->time().setTimeScale(0);
  testing_support::runSeconds(*world, 5);
  EXPECT_TRUE(journal.empty()) << "a time scale of 0 holds delayed calls";
  world->time().setTimeScale(1);
  // The 5 seconds at scale 0 count for nothing. 0.9 s is still short of the 1 s delay, and the
  // further 0.2 s brings the total to 1.1 s and past it.
  testing_support::runSeconds(*world, 0.9f);
  EXPECT_TRUE(journal.empty());
  testing_support::runSeconds(*world, 0.2f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r ping"})) << "fires on a hidden object";
}

TEST_F(WorldTest, DelayedCallsDieWithTheirComponentAndCanBeCancelled) {
  auto& a = world->createObject("a").addComponent<Recorder>();
  auto& b = world->createObject("b").addComponent<Recorder>();
  b.label = "b";
  a.invoke("ping", 0.5f);
  b.invoke("ping", 0.5f);
  b.invoke("ping", 0.6f);
  EXPECT_TRUE(b.isInvoking("ping"));
  // Cancels both pending pings of b, the one at 0.5 s and the one at 0.6 s. The query without a
  // name then confirms that no call of any kind is left.
  b.cancelInvoke("ping");
  EXPECT_FALSE(b.isInvoking());
  a.invoke("ping", 0.7f);
  // The calls of a at 0.5 s and 0.7 s are still pending here and have to go with it, or they would
  // run on a freed component within the next second.
  world->destroy(a.gameObject());
  journal.clear();
  testing_support::runSeconds(*world, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r ping"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b ping"), 0);
}

TEST_F(WorldTest, UnknownDelayedOperationIsLoggedNotFatal) {
  auto& a = world->createObject("a").addComponent<Recorder>();
  // The name is looked up when the call comes due, not checked here. With a delay of 0 that is the
  // next frame, and the class name in the message comes from the registration.
  a.invoke("nothing", 0);
  run(*world, 1);
  EXPECT_TRUE(world->log().contains("no operation 'nothing' on Recorder"));
}

TEST_F(WorldTest, RoutinesWaitGameSecondsFreezeAtScaleZeroAndStopWhenHidden) {
  auto& r = world->createObject("a").addComponent<Recorder>();
  std::vector<double> times;
  r.startRoutine(r.ticker(&times));
  ASSERT_EQ(times.size(), 1u) << "runs at once up to its first wait";
  // Entries come at the start, after 1 s and after 2 s, which makes 3. The extra 0.05 s keeps
  // frame rounding from pushing the last one out of the window.
  testing_support::runSeconds(*world, 2.05f);
  EXPECT_EQ(times.size(), 3u);
  world->time().setTimeScale(0);
  testing_support::runSeconds(*world, 3);
  EXPECT_EQ(times.size(), 3u);
  world->time().setTimeScale(1);
  // Hiding and showing again with no frame in between is still enough to stop the routine, so the
  // stop can't depend on a frame seeing the object hidden.
  r.gameObject().setActive(false);
  r.gameObject().setActive(true);
  testing_support::runSeconds(*world, 3);
  EXPECT_EQ(times.size(), 3u) << "hiding the object stopped the routine for good";
  EXPECT_EQ(world->scheduler().runningRoutines(), 0u);
}

TEST_F(WorldTest, RoutineWaitingOneFrameResumesInTheNextFrame) {
  struct Stepper : engine::Component {
    std::vector<int> frames;
    engine::Routine go() {
      frames.push_back(world().time().frameCount());
      co_await engine::NextFrame{};
      frames.push_back(world().time().frameCount());
      co_await engine::NextFrame{};
      frames.push_back(world().time().frameCount());
    }
  };
  auto& s = world->createObject("s").addComponent<Stepper>();
  run(*world, 1);
  // Starts between frames, right after frame 1, and the first part of the routine runs inside this
  // call, so it records 1. The two waits resume in frames 2 and 3, and the frames after that add
  // nothing.
  s.startRoutine(s.go());
  run(*world, 5);
  EXPECT_EQ(s.frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(WorldTest, SpawnedCopyIsIndependentAndPointsIntoItself) {
  GameObject& outside = world->createObject("outside");
  GameObject& original = world->createObject("Pedestrian");
  original.tag = "Male";
  original.transform().setLocalPosition({1, 2, 3});
  GameObject& child = world->createObject("Head", &original);
  auto& rec = child.addComponent<Recorder>();
  rec.label = "original";
  auto& link = original.addComponent<Linker>();
  link.child = &child;
  link.recorder = &rec;
  link.outside = &outside;

  // The copy is placed at the given position, not at the original's (1,2,3), and takes its name,
  // tag, children and registered fields from the original.
  GameObject& copy = world->instantiate(original, {5, 0, 0}, engine::Quat::identity());
  EXPECT_EQ(copy.name, "Pedestrian");
  EXPECT_EQ(copy.tag, "Male");
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{5, 0, 0}));
  auto* copiedLink = copy.getComponent<Linker>();
  ASSERT_NE(copiedLink, nullptr);
  // A reference into the copied subtree is redirected to the matching object of the copy. A plain
  // copy of the value would leave the new Linker pointing at the original's Head.
  EXPECT_EQ(copiedLink->child.get(), copy.find("Head"));
  EXPECT_NE(copiedLink->child.get(), &child);
  EXPECT_EQ(copiedLink->recorder.get(), copy.find("Head")->getComponent<Recorder>());
  EXPECT_EQ(copiedLink->recorder->label, "original");
  EXPECT_EQ(copiedLink->outside.get(), &outside) << "references outside the copy stay";
  // No frame has run since the copy was made, so its components have not reached start.
  EXPECT_FALSE(copiedLink->recorder->started());
}

TEST_F(WorldTest, FindsByPathNameAndTag) {
  GameObject& canvas = world->createObject("Canvas");
  GameObject& panel = world->createObject("Panel", &canvas);
  GameObject& button = world->createObject("Play", &panel);
  button.tag = "Player";
  EXPECT_EQ(world->find("Canvas/Panel/Play"), &button);
  // A search from an object begins with its children, so its own name is left out of the path,
  // while a search from the world begins at the roots.
  EXPECT_EQ(canvas.find("Panel/Play"), &button);
  EXPECT_EQ(world->find("Canvas/Nope"), nullptr);
  EXPECT_EQ(world->findWithTag("Player"), &button);
  // The button itself stays active. It drops out of path and tag searches because one of its
  // ancestors is hidden.
  panel.setActive(false);
  EXPECT_EQ(world->find("Canvas/Panel/Play"), nullptr) << "hidden objects are not found by default";
  EXPECT_EQ(world->find("Canvas/Panel/Play", true), &button);
  EXPECT_EQ(world->findWithTag("Player"), nullptr);
  EXPECT_EQ(button.path(), "Canvas/Panel/Play");
}

// Hook overrides of several shapes, to check who is called for what.
struct NoHooks : engine::Component {};
// The plain case: one override, declared in the class itself. The count proves that the hook is
// really called and not just listed.
struct Thinks : engine::Component {
  int calls = 0;
  void update() override { ++calls; }
};
// Declares nothing of its own, so looking at this class alone would miss the update it gets from
// its base.
struct InheritsThinking : Thinks {};
struct CallsItsBase : engine::Component {
  int calls = 0;
  void update() override {
    ++calls;
    // An explicit call of the base version, which could matter if the base did something to the
    // component when its own hook runs.
    Component::update();
  }
};
class PrivateOverride : public engine::Component {
 public:
  int calls = 0;

 private:
  // Private on purpose. Virtual calls still reach it, but code that names the member from outside
  // the class is refused, so finding the override can't depend on access to it.
  void lateUpdate() override { ++calls; }
};
struct AllFrameHooks : engine::Component {
  // The bodies are empty: what counts is that the hook is overridden, not that it does any work.
  void fixedUpdate() override {}
  void update() override {}
  void lateUpdate() override {}
};

TEST(FrameHooks, OnlyClassesThatOverrideAHookAreCalledForIt) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    // How many components are expected in each of the three per-frame call lists after the case
    // has added its one component.
    size_t fixed, update, late;
  };
  const std::vector<Case> cases = {
      {"no hooks", [](GameObject& o) { o.addComponent<NoHooks>(); }, 0, 0, 0},
      {"update", [](GameObject& o) { o.addComponent<Thinks>(); }, 0, 1, 0},
      {"inherited override", [](GameObject& o) { o.addComponent<InheritsThinking>(); }, 0, 1, 0},
      {"override calling the base", [](GameObject& o) { o.addComponent<CallsItsBase>(); }, 0, 1, 0},
      {"private override", [](GameObject& o) { o.addComponent<PrivateOverride>(); }, 0, 0, 1},
      {"every frame hook", [](GameObject& o) { o.addComponent<AllFrameHooks>(); }, 1, 1, 1},
      // A component of unknown class is called for everything: a wasted call, never a lost one.
      {"attached as a base pointer", [](GameObject& o) { o.attach(std::make_unique<NoHooks>()); }, 1, 1, 1},
  };
  for (const Case& c : cases) {
    auto world = makeWorld();
    c.add(world->createObject("o"));
    // Read before any frame runs, so a component joins its lists when it is enabled and not when
    // it starts.
    EXPECT_EQ(world->fixedUpdateCount(), c.fixed) << c.name;
    EXPECT_EQ(world->updateCount(), c.update) << c.name;
    EXPECT_EQ(world->lateUpdateCount(), c.late) << c.name;
  }

  auto world = makeWorld();
  auto& inherits = world->createObject("a").addComponent<InheritsThinking>();
  auto& callsBase = world->createObject("b").addComponent<CallsItsBase>();
  auto& hidden = world->createObject("c").addComponent<PrivateOverride>();
  run(*world, 3);
  EXPECT_EQ(inherits.calls, 3);
  EXPECT_EQ(callsBase.calls, 3) << "calling the base hook does not drop the component";
  EXPECT_EQ(hidden.calls, 3);
}

TEST(FrameHooks, ListsFollowEnablingHidingDestroyingAndCopying) {
  auto world = makeWorld();
  GameObject& parent = world->createObject("parent");
  auto& r = world->createObject("child", &parent).addComponent<Recorder>();
  world->createObject("rest").addComponent<NoHooks>();
  // Recorder overrides update and fixedUpdate but not lateUpdate, and the NoHooks object adds to
  // none of the lists, so one entry is expected here.
  EXPECT_EQ(world->updateCount(), 1u);
  r.setEnabled(false);
  EXPECT_EQ(world->updateCount(), 0u);
  r.setEnabled(true);
  parent.setActive(false);
  EXPECT_EQ(world->updateCount(), 0u);
  parent.setActive(true);
  EXPECT_EQ(world->updateCount(), 1u);
  // A copy made through the class table keeps its class's hooks.
  world->instantiate(parent);
  // The copy includes the child with its Recorder, which makes a second entry next to the
  // original's.
  EXPECT_EQ(world->updateCount(), 2u);
  EXPECT_EQ(world->fixedUpdateCount(), 2u);
  EXPECT_EQ(world->lateUpdateCount(), 0u);
  // Destroys the original with its child and leaves the copy. Outside a frame the list shrinks at
  // once, with no frame needed to clean it up.
  world->destroy(parent);
  EXPECT_EQ(world->updateCount(), 1u);
}

// Writes "<label> update" on each update and runs what it was told to at its turn.
struct Actor : engine::Component {
  std::string label;
  std::function<void()> act;
  void update() override {
    journal.push_back(label + " update");
    // Empties the member before calling, so the action runs once. It also runs from a temporary,
    // so it stays intact even if it changes or destroys the component that held it.
    if (act) std::exchange(act, nullptr)();
  }
  void onDestroy() override { journal.push_back(label + " destroy"); }
};

TEST_F(WorldTest, APassSurvivesChangesMadeDuringIt) {
  // Returns a reference that the test keeps using while more objects and components are added, so
  // adding must not move existing components in memory.
  auto add = [&](const char* label) -> Actor& {
    auto& a = world->createObject(label).addComponent<Actor>();
    a.label = label;
    return a;
  };
  Actor& a = add("a");
  Actor& b = add("b");
  Actor& c = add("c");
  Actor& d = add("d");
  Actor& e = add("e");
  // Lets all five start, so that the enabling of d later on involves a component that has already
  // started.
  run(*world, 1);
  d.setEnabled(false);
  // Attach order holds after leaving and rejoining the list.
  b.setEnabled(false);
  b.setEnabled(true);
  journal.clear();
  run(*world, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a update", "b update", "c update", "e update"}));

  // During one pass: a enables d (started, then disabled), disables c, destroys e and adds f.
  Actor* f = nullptr;
  // Runs in a's turn, before the others. d is further down the list and already started, so it
  // still gets its update in this pass; c and e lose theirs, and f has to wait for the next frame
  // to start.
  a.act = [&] {
    d.setEnabled(true);
    c.setEnabled(false);
    world->destroy(e.gameObject());
    f = &add("f");
  };
  journal.clear();
  run(*world, 1);
  // The destroy line of e comes last because its hook runs at the end of the frame, after the
  // remaining updates.
  EXPECT_EQ(journal, (std::vector<std::string>{"a update", "b update", "d update", "e destroy"}));
  journal.clear();
  run(*world, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a update", "b update", "d update", "f update"}));
  ASSERT_NE(f, nullptr);

  // A component that destroys itself and one before it in the same pass.
  b.act = [&] {
    // Destroys just the component, while the next line takes the whole object of b. Both finish
    // after d and f have had their turn, in the order they were asked for.
    world->destroy(a);
    world->destroy(b.gameObject());
  };
  journal.clear();
  run(*world, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a update", "b update", "d update", "f update", "a destroy",
                                               "b destroy"}));
  journal.clear();
  run(*world, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"d update", "f update"}));
}

TEST_F(WorldTest, WhatOnDestroyDestroysGetsItsOwnHooks) {
  struct Chain : engine::Component {
    Ref<GameObject> next;
    void onDestroy() override {
      // Runs while the first object is being destroyed, so one destruction starts inside another.
      // The reference reads null if the next object is already gone, which the check covers.
      if (GameObject* n = next.get()) world().destroy(*n);
      // Made on a dying object: freed with it, never called.
      gameObject().addComponent<Recorder>().label = "late";
    }
  };
  GameObject& first = world->createObject("first");
  GameObject& second = world->createObject("second");
  first.addComponent<Chain>().next = &second;
  second.addComponent<Recorder>().label = "second";
  run(*world, 1);
  journal.clear();
  // Called outside a frame, so the nested destruction has to be complete as well when this
  // returns; the lookup right below depends on it.
  world->destroy(first);
  EXPECT_EQ(world->find("second"), nullptr);
  // Counting, unlike looking at the last entry, also catches a hook that runs twice because two
  // destructions overlap.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "second disable"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "second destroy"), 1);
  run(*world, 2);
  EXPECT_EQ(world->updateCount(), 0u) << "nothing of the destroyed objects stays in a pass";
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late first update"), 0);
}

TEST_F(WorldTest, StaleReferencesReadNullAfterDestroyAndAfterTheirSlotIsReused) {
  GameObject& victim = world->createObject("victim");
  auto& part = victim.addComponent<Recorder>();
  Ref<GameObject> object(&victim);
  Ref<Recorder> component(&part);
  Ref<engine::Component> asBase(component);
  // Taken while the object is alive, because the victim can't be read after the destroy call.
  engine::Handle old = victim.handle();
  world->destroy(victim);
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_EQ(component.get(), nullptr);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(Ref<GameObject>(object), nullptr) << "a copy of a stale reference is stale";

  // New objects take the freed slots; the old references still read null.
  GameObject* reused = nullptr;
  // The freed slot need not be the first one handed out again, so up to four new objects may try
  // for it.
  for (int i = 0; i < 4 && !reused; ++i) {
    GameObject& o = world->createObject("new");
    if (o.handle().index == old.index) reused = &o;
  }
  ASSERT_NE(reused, nullptr) << "a freed slot is reused";
  // Same index but another generation: that difference is how an old reference tells that the slot
  // now holds a different object.
  EXPECT_NE(reused->handle().generation, old.generation);
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_EQ(Ref<GameObject>(reused).get(), reused);
}

TEST(References, AReferenceKeptPastItsWorldReadsNull) {
  Ref<GameObject> kept;
  Ref<engine::Component> part;
  {
    auto world = makeWorld();
    GameObject& o = world->createObject("o");
    kept = &o;
    part = &o.addComponent<NoHooks>();
    ASSERT_TRUE(kept && part);
  }
  // The world has been destroyed along with its objects, so get has to reach its answer without
  // reading any memory the world owned.
  EXPECT_EQ(kept.get(), nullptr);
  EXPECT_EQ(part.get(), nullptr);
}

TEST(SceneLoading, ALoadAskedForInAFrameLetsThatFrameFinishOnLiveObjects) {
  // What the old scene's components saw, kept outside them since they go with the scene.
  struct Seen {
    bool neighbourAfterAsking = false;
    int updatesAfterAsking = 0;
    int lateUpdates = 0;
  } seen;
  struct Asker : engine::Component {
    Seen* seen = nullptr;
    Ref<GameObject> neighbour;
    void update() override {
      world().loadScene(1);
      // Checked after the load was requested: the neighbour has to be alive and also still active,
      // so nothing may be hidden early either.
      seen->neighbourAfterAsking = neighbour && neighbour->activeInHierarchy();
    }
  };
  struct Bystander : engine::Component {
    Seen* seen = nullptr;
    void update() override { ++seen->updatesAfterAsking; }
    void lateUpdate() override { ++seen->lateUpdates; }
  };
  auto world = makeWorld({{"first",
                           [&](World& w) {
                             // Created before the bystander, so its update comes first and the
                             // counts below are taken after the load was requested.
                             auto& asker = w.createObject("asker").addComponent<Asker>();
                             asker.seen = &seen;
                             GameObject& next = w.createObject("next");
                             next.addComponent<Bystander>().seen = &seen;
                             asker.neighbour = &next;
                           }},
                          {"second", [](World& w) { w.createObject("in second"); }}});
  // Outside a frame this builds the first scene at once, so its components take part in the frame
  // on the next line.
  world->loadScene(0);
  world->frame(0.016f);
  EXPECT_TRUE(seen.neighbourAfterAsking) << "the asker finishes its step on live objects";
  EXPECT_EQ(seen.updatesAfterAsking, 1) << "later components still get their update";
  EXPECT_EQ(seen.lateUpdates, 1) << "and their late update";
  EXPECT_EQ(world->activeSceneIndex(), 1) << "the load took effect at the end of that frame";
  EXPECT_EQ(world->find("next"), nullptr);
  EXPECT_NE(world->find("in second"), nullptr);
}

TEST(FrameCostsTest, FramesAndNamedFacilitiesAreReported) {
  struct Named : engine::System {
    // Returns a view and not a copy, so the text has to outlive the system; a string literal does.
    std::string_view costName() const override { return "probe"; }
  };
  auto world = makeWorld();
  // A plain system without a name, so that the count of 1 below proves it is left out.
  world->addSystem(std::make_unique<engine::System>());
  world->addSystem(std::make_unique<Named>());
  run(*world, 3);
  const engine::FrameCosts& costs = world->frameCosts();
  EXPECT_EQ(costs.frames, 3u);
  ASSERT_EQ(costs.systems.size(), 1u) << "only facilities with a name report a share";
  EXPECT_EQ(costs.systems[0].name, "probe");
  // The total covers the three frames, the last one among them, so it can't be the smaller of the
  // two.
  EXPECT_GE(costs.frame.total, costs.frame.last);
  std::string line = costs.summary();
  for (const char* part : {"3 frames", "physics", "destroy", "probe"}) EXPECT_NE(line.find(part), std::string::npos) << part;
}

TEST(SceneLoading, ObjectsGoUnlessKeptAndLoadsHappenBetweenFrames) {
  int built = 0;
  auto world = makeWorld({{"first", [&](World& w) { w.createObject("in first"); ++built; }},
                          {"second", [&](World& w) { w.createObject("in second"); ++built; }}});
  // Counts as the first build. The load by name makes it 2, the unknown name builds nothing, and
  // the mover's load at the end makes it 3.
  world->loadScene(0);
  GameObject& keeper = world->createObject("keeper");
  keeper.dontDestroyOnLoad();
  EXPECT_TRUE(world->loadScene("second"));
  EXPECT_EQ(world->activeSceneIndex(), 1);
  EXPECT_EQ(world->find("in first"), nullptr);
  EXPECT_NE(world->find("keeper"), nullptr);
  EXPECT_NE(world->find("in second"), nullptr);
  // An unknown name reports false and leaves the current scene in place, as the index check below
  // confirms.
  EXPECT_FALSE(world->loadScene("third"));
  EXPECT_EQ(world->activeSceneIndex(), 1);

  // Asked for during a frame, the load happens when the frame ends.
  struct Mover : engine::Component {
    // Asks again in each update, but the mover belongs to the second scene and goes with it, so
    // the request is made once.
    void update() override { world().loadScene(0); }
  };
  world->createObject("mover").addComponent<Mover>();
  world->frame(0.016f);
  EXPECT_EQ(world->activeSceneIndex(), 0);
  EXPECT_EQ(built, 3);
}

TEST(SceneLoading, AsyncLoadHoldsActivationUntilAllowed) {
  auto world = makeWorld({{"menu", [](World& w) { w.createObject("menu"); }},
                          {"level", [](World& w) { w.createObject("level"); }}});
  world->loadScene(0);
  auto load = world->loadSceneAsync(1);
  ASSERT_TRUE(load);
  // Has to be set before any frame runs, or the load could go on to switch scenes by itself.
  load->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(load->progress(), 0);
  run(*world, 10);
  // With activation held back, progress stops at 0.9 however many frames pass. The rest is covered
  // by the switch itself, which takes one frame once it is allowed.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(world->activeSceneIndex(), 0);
  load->allowSceneActivation = true;
  run(*world, 1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1);
  EXPECT_EQ(world->activeSceneIndex(), 1);
  // The catalogue has indices 0 and 1, so an index outside it gives a null handle, which callers
  // have to check for before using it.
  EXPECT_EQ(world->loadSceneAsync(7), nullptr);
}

TEST(SceneLoading, PreparedWorkIsHandedToTheBuilder) {
  engine::SceneCatalogue catalogue;
  std::string seen;
  // The prepare step passes its result on as a shared pointer to void, which still destroys the
  // string properly. No type is checked on the way, so the builder has to cast back to exactly the
  // type made here.
  catalogue.add({"city", [] { return std::static_pointer_cast<void>(std::make_shared<std::string>("navmesh")); },
                 [&](World&, std::shared_ptr<void> p) { seen = *std::static_pointer_cast<std::string>(p); }});
  // Built directly instead of through makeWorld, since the entry carries a prepare step. The
  // catalogue is moved from and can't be used after this line.
  World world(std::make_unique<engine::MemoryStore>(), std::move(catalogue));
  auto load = world.loadSceneAsync(0);
  run(world, 2);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(seen, "navmesh");
}

TEST(SceneCatalogueTest, ResolvesNamesAndIndices) {
  engine::SceneCatalogue c;
  // Neither a prepare step nor a builder is needed, because resolving a name doesn't run them.
  c.add({"A", nullptr, nullptr});
  c.add({"B", nullptr, nullptr});
  EXPECT_EQ(c.resolve("B"), 1);
  // No scene is called 0, so the text is read as an index.
  EXPECT_EQ(c.resolve("0"), 0);
  // Two scenes make 0 and 1 the valid indices, so 2 is just past the end.
  EXPECT_EQ(c.resolve("2"), std::nullopt);
  EXPECT_EQ(c.resolve("-1"), std::nullopt);
  // The whole text has to be a number; reading the leading 1 and ignoring the rest would wrongly
  // give scene B.
  EXPECT_EQ(c.resolve("1x"), std::nullopt);
}

}  // namespace

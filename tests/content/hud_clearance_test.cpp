/*
 * Builds real levels in a test world, brings them to the point of play and compares rectangles on
 * the screen: those of the touch controls from the canvas layout, and the one around the animal
 * from the main camera. Both are in pixels from the top left for the same screen size, so they can
 * be compared directly. The same moment is measured for both sizes, as only the layout and the
 * projection depend on them. Further tests check where the controls may stand, what the attack
 * buttons say and that using the keyboard hides them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "level/GameManager.h"
#include "level/StatementHandler.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_system.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/physics_world.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "support/screen_box.h"
#include "support/test_world.h"

// The on-screen controls never cover the player's animal: each kind is played in each city by
// touch, and at sampled frames its models' boxes, seen through the main camera, meet no control
// that shows, on a desktop screen and on a landscape phone's.
namespace {

using engine::GameObject;
using engine::Rect;

struct Screen {
  float width, height;
};
// The shapes differ as well as the sizes, about 1.78 to 1 against 2.16 to 1, so a layout that fits
// one may still fail on the other.
constexpr Screen kScreens[] = {{1280, 720}, {844, 390}};

// The canvas system is added here because shownControls asks the world for it. The menus stay
// empty, as these tests load only the city scenes; the cities keep the indexes 4 and 5.
std::unique_ptr<engine::World> levelWorld() {
  auto empty = [](engine::World&) {};
  auto world = testing_support::makeWorld({{"Splash", empty},
                                           {"MainMenu_ZR", empty},
                                           {"Player_Selection_ZR", empty},
                                           {"Level_Selection", empty},
                                           {"ENV1", [](engine::World& w) { content::buildGameplay(w, 1); }},
                                           {"ENV2", [](engine::World& w) { content::buildGameplay(w, 2); }}});
  world->addSystem(std::make_unique<engine::PhysicsWorld>());
  world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
  return world;
}

// The object counts as lying within itself, and a null object lies within nothing.
bool within(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0 to
// 10 and one starting at 10 are apart.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// The screen rectangle (from the top left) that the animal's model boxes cover, clipped to the
/// screen; false when none of it lies in front of the camera.
bool projectedBounds(GameObject& animal, const engine::Camera& camera, Screen screen, Rect& out) {
  testing_support::ScreenBox box = testing_support::screenBox(animal, camera, screen.width, screen.height);
  // Clipping keeps the part on the screen: a box from -50 to 50 becomes 0 to 50. Without it, parts
  // of the animal outside the screen would count as covered or not.
  float x0 = std::max(box.bounds.x, 0.0f), y0 = std::max(box.bounds.y, 0.0f);
  float x1 = std::min(box.bounds.x + box.bounds.width, screen.width);
  float y1 = std::min(box.bounds.y + box.bounds.height, screen.height);
  // A box wholly outside the screen ends up with no width or height after clipping. The output is
  // left untouched when the result is false, so callers must test it first.
  if (!box.anyInFront || x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

struct Shown {
  std::string path;
  Rect bounds;
};

/// The controls that show now: every drawn image under Canvas/Controls.
std::vector<Shown> shownControls(engine::World& world, Screen screen) {
  auto* canvas = world.system<engine::CanvasSystem>();
  // The size must be set before layout is called, since the bounds are those for the current size.
  // It stays set on the canvas afterwards.
  canvas->setScreenSize(screen.width, screen.height);
  GameObject* controls = world.find("Canvas/Controls");
  std::vector<Shown> out;
  // Elements without an image, such as plain text, are left out; what remains is compared by its
  // bounds.
  for (const engine::CanvasElement& e : canvas->layout())
    if (e.image && within(e.object, controls)) out.push_back({e.object->path(), e.bounds()});
  return out;
}

struct Kind {
  keys::Kind kind;
  const char* root;
};
constexpr Kind kKinds[] = {{keys::Kind::Dino, "DinoPlayers"}, {keys::Kind::Gorilla, "GorillaPlayers"},
                           {keys::Kind::Snake, "SnakePlayers"}};

// Brings a level to the state in which the controls show, and returns the animal in play, or null
// when the kind's root or an active child is missing. The order matters: the choices are saved,
// the scene loads, the game starts, and then the mission starts. The world runs between these
// steps, because the objects looked up by name must exist by then.
GameObject* startLevel(engine::World& world, Kind k, int env) {
  // The first animal of each kind is chosen explicitly, as the fields are static and may hold
  // another test's choice.
  Dino_Selection_ZR::playerSelectionIndex = Gorilla_Selection_ZR::playerSelectionIndex =
      Snake_Selection_ZR::playerSelectionIndex = 0;
  world.store().setInt(env == 1 ? keys::kEnv1 : keys::kEnv2, 1);
  world.store().setInt(keys::modeFlag(k.kind), 1);
  world.store().setInt(keys::kChallengeMode, 1);
  world.store().setInt(keys::currentLevel(k.kind), 1);
  world.loadScene(env == 1 ? 4 : 5);
  testing_support::runSeconds(world, 1);
  world.find("GameFlow")->getComponent<GameManager>()->StartGame();
  testing_support::runSeconds(world, 0.5f);
  world.find("StatementHandler")->getComponent<StatementHandler>()->startMission();
  testing_support::runSeconds(world, 0.5f);
  // Touch is noted last, so that it is the latest device when the caller measures; the controls
  // are hidden for the keyboard.
  world.input().noteDevice(engine::InputDevice::Touch);
  GameObject* root = world.find(k.root);
  if (!root) return nullptr;
  for (GameObject* animal : root->children())
    if (animal->activeSelf()) return animal;
  return nullptr;
}

TEST(HudClearance, NoShownControlMeetsTheAnimalOfAnyKindInEitherCityOnAWideOrAPhoneScreen) {
  for (int env : {1, 2})
    for (Kind k : kKinds) {
      SCOPED_TRACE(std::string(k.root) + " in city " + std::to_string(env));
      auto world = levelWorld();
      GameObject* animal = startLevel(*world, k, env);
      ASSERT_NE(animal, nullptr);
      engine::Input& input = world->input();
      int seen = 0;
      // Four seconds of play: walking, turning, running and striking, sampled every quarter second.
      for (int sample = 0; sample < 16; ++sample) {
        // Samples 0 to 11 walk and 12 to 15 stand and strike. The turn changes side every four
        // samples, which is once a second, and samples 6 to 9 sprint. The strikes follow the
        // remainder by 3: 12 is Attack, 13 Attack1, 14 Attack2 and 15 Attack again.
        input.setAxis("Vertical", sample < 12 ? 1.0f : 0.0f, "test");
        input.setAxis("Horizontal", sample % 8 < 4 ? 0.6f : -0.6f, "test");
        input.setButton("Sprint", sample >= 6 && sample < 10, "test");
        input.setButton(sample % 3 == 0 ? "Attack" : sample % 3 == 1 ? "Attack1" : "Attack2", sample >= 12, "test");
        testing_support::runSeconds(*world, 0.25f);
        // Each sample sets only one of the three attack buttons, so without this release the
        // Attack of sample 12 would still be held in sample 13.
        input.releaseSource("test");
        const engine::Camera* camera = engine::mainCamera(*world);
        ASSERT_NE(camera, nullptr);
        for (Screen screen : kScreens) {
          std::vector<Shown> shown = shownControls(*world, screen);
          // With no controls in the list the overlap loop would pass without checking anything.
          ASSERT_GE(shown.size(), 5u) << "the stick and the buttons show for touch";
          Rect body;
          // An animal that is off the screen cannot be covered, so that screen is skipped and not
          // counted.
          if (!projectedBounds(*animal, *camera, screen, body)) continue;
          ++seen;
          for (const Shown& c : shown)
            EXPECT_FALSE(overlap(c.bounds, body))
                << c.path << " at " << c.bounds.x << "," << c.bounds.y << " " << c.bounds.width << "x" << c.bounds.height
                << " covers the animal at " << body.x << "," << body.y << " " << body.width << "x" << body.height
                << " on " << screen.width << "x" << screen.height << ", sample " << sample;
        }
      }
      // The count rises once per screen, so 16 samples on two screens give at most 32, and 16 is
      // half of them.
      EXPECT_GE(seen, 16) << "the animal was on screen in most samples";
    }
}

TEST(HudClearance, ControlsKeepToTheOuterThirdsAndEachKindShowsItsOwnAttacks) {
  for (Kind k : kKinds) {
    SCOPED_TRACE(k.root);
    auto world = levelWorld();
    GameObject* animal = startLevel(*world, k, 1);
    ASSERT_NE(animal, nullptr);
    for (Screen screen : kScreens)
      for (const Shown& c : shownControls(*world, screen)) {
        // A control must lie wholly in one outer third. At a width of 844 that means ending by
        // about 281 or starting from about 563.
        bool left = c.bounds.x + c.bounds.width <= screen.width / 3;
        bool right = c.bounds.x >= screen.width * 2 / 3;
        EXPECT_TRUE(left || right) << c.path << " reaches into the middle third of " << screen.width << "x" << screen.height;
        EXPECT_GE(c.bounds.y, 0) << c.path;
        EXPECT_LE(c.bounds.y + c.bounds.height, screen.height) << c.path;
      }
    // The attack controls carry the kind's labels and their keys; only the dinosaurs breathe fire.
    GameObject* group = world->find("Canvas/Controls/Attacks/" + animal->name + "Attack");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->activeInHierarchy());
    // The expected buttons and labels come from the kind's catalogue entry, so the HUD is held to
    // the same data and not to a copy in this test.
    for (const catalogue::Attack& a : catalogue::kind(k.kind).attacks) {
      GameObject* button = group->find(a.object);
      ASSERT_NE(button, nullptr) << a.object;
      EXPECT_EQ(button->find("Text")->getComponent<engine::Text>()->text, a.label);
      EXPECT_FALSE(button->find("Key")->getComponent<engine::Text>()->text.empty()) << a.object;
    }
    // The search must also return an inactive object, because for a gorilla or a snake the control
    // exists but is off.
    EXPECT_EQ(world->find("Canvas/Controls/Fire", true)->activeInHierarchy(), k.kind == keys::Kind::Dino);
    EXPECT_EQ(world->find("Canvas/Controls/Jump/Key")->getComponent<engine::Text>()->text, "SPACE");
  }
}

TEST(HudClearance, KeysHideTheLevelsTouchControls) {
  auto world = levelWorld();
  ASSERT_NE(startLevel(*world, kKinds[0], 1), nullptr);
  // Replaces the touch noted by startLevel. The world is not run in between, so the layout has to
  // follow the device at once.
  world->input().noteDevice(engine::InputDevice::Keyboard);
  EXPECT_TRUE(shownControls(*world, kScreens[0]).empty());
  EXPECT_TRUE(world->find("Canvas/Controls")->activeInHierarchy()) << "hidden from view, not switched off";
}

}  // namespace

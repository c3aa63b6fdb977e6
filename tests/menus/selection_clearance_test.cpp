// Every animal on its stand, seen through the stage camera once it has flown there, keeps clear of
// the animal screen's title, name, price pill and buttons, and those keep clear of each other, on
// a desktop screen, a landscape phone's, a 16:10 and a 4:3 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/animal_catalogue.h"
#include "content/scenes.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/PurchaseConfirm.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_system.h"
#include "platform/core/tween.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/store/store.h"
#include "state/menu_values.h"
#include "state/saved_keys.h"
#include "support/screen_box.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::Rect;
using keys::Kind;

struct Screen {
  float width, height;
};
constexpr Screen kScreens[] = {{1280, 720}, {844, 390}, {1280, 800}, {1024, 768}};

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string describe(const Rect& r) {
  return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
         std::to_string(int(r.height));
}

/// The screen rectangle (from the top left) that the boxes of the model's meshes cover; false
/// when a corner lies behind the camera.
bool projectedBounds(GameObject& model, const engine::Camera& camera, Screen screen, Rect& out) {
  testing_support::ScreenBox box = testing_support::screenBox(model, camera, screen.width, screen.height);
  out = box.bounds;
  return box.anyInFront && !box.anyBehind;
}

struct Shown {
  std::string name;
  Rect bounds;
};

/// The screen's controls that show: the named ones, each whole (its label and icon inside it).
std::vector<Shown> shownControls(engine::CanvasSystem& canvas, GameObject& panel, Screen screen) {
  static const std::vector<std::string> kControls = {
      "Title",     "AnimalName",    "BackButton", "Coins",     "LeftArrow",          "RightArrow",
      "PriceBox",  "PlayBigButton", "BuyButton",  "PlayButton", "SelectUnlockButton", "Pick"};
  canvas.setScreenSize(screen.width, screen.height);
  std::vector<Shown> out;
  for (const engine::CanvasElement& e : canvas.layout()) {
    bool inPanel = false;
    for (GameObject* o = e.object; o && !inPanel; o = o->parent()) inPanel = o == &panel;
    if (!inPanel) continue;
    if (!e.image && !e.text) continue;
    const std::string& name = e.object->name;
    for (const std::string& control : kControls)
      if (name.rfind(control, 0) == 0 &&
          std::all_of(name.begin() + static_cast<long>(control.size()), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        out.push_back({name, e.bounds()});
  }
  return out;
}

struct KindScreen {
  Kind kind;
  const char* panel;
  const char* stage;
};
constexpr KindScreen kKinds[] = {{Kind::Dino, "Canvas/DinoPanel", "Dinos"},
                                 {Kind::Gorilla, "Canvas/GorillaPanel", "Gorillas"},
                                 {Kind::Snake, "Canvas/SnakePanel", "Snakes"}};

/// Browses right on the kind's screen, as its right arrow does.
void browseRight(engine::World& world, Kind kind) {
  switch (kind) {
    case Kind::Dino: world.findObjectOfType<Dino_Selection_ZR>()->ShowNext(); break;
    case Kind::Gorilla: world.findObjectOfType<Gorilla_Selection_ZR>()->ClickRight(); break;
    case Kind::Snake: world.findObjectOfType<Snake_Selection_ZR>()->ClickRight(); break;
  }
}

TEST(SelectionClearance, EveryAnimalOnItsStandMeetsNoControlAndNoControlMeetsAnotherOnAnyScreenShape) {
  for (const KindScreen& k : kKinds) {
    SCOPED_TRACE(k.stage);
    auto world = std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), content::sceneCatalogue());
    world->addSystem(std::make_unique<engine::TweenSystem>());
    engine::installAudio(*world, true);
    auto& canvas = world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
    for (Kind other : {Kind::Dino, Kind::Gorilla, Kind::Snake})
      world->store().setInt(keys::modeFlag(other), other == k.kind);
    // Animal 0 is owned, the rest are locked: both sets of controls are seen.
    state::checkAnimal(k.kind) = 0;
    world->loadScene("Player_Selection_ZR");
    testing_support::runSeconds(*world, 2);  // past the entrance motion and the first flight
    GameObject* panel = world->find(k.panel);
    ASSERT_NE(panel, nullptr);
    for (const content::AnimalEntry& animal : content::animalsOf(k.kind)) {
      SCOPED_TRACE(std::string(animal.name));
      if (animal.index > 0) {
        browseRight(*world, k.kind);
        testing_support::runSeconds(*world, 1.1f);  // the flight takes one second
      }
      GameObject* model =
          world->find(std::string(k.stage) + "/Stand" + std::to_string(animal.index) + "/" + std::string(animal.name));
      ASSERT_TRUE(model && model->activeInHierarchy());
      const engine::Camera* camera = engine::mainCamera(*world);
      ASSERT_NE(camera, nullptr);
      for (Screen screen : kScreens) {
        SCOPED_TRACE(std::to_string(int(screen.width)) + "x" + std::to_string(int(screen.height)));
        std::vector<Shown> shown = shownControls(canvas, *panel, screen);
        EXPECT_GE(shown.size(), 8u);
        Rect body;
        ASSERT_TRUE(projectedBounds(*model, *camera, screen, body));
        EXPECT_GE(body.height, screen.height / 5) << "the animal fills its part of the view: " << describe(body);
        for (const Shown& c : shown)
          EXPECT_FALSE(overlap(c.bounds, body))
              << c.name << " at " << describe(c.bounds) << " meets the animal at " << describe(body);
        for (size_t i = 0; i < shown.size(); ++i)
          for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(shown[i].bounds, shown[j].bounds)) << shown[i].name << " meets " << shown[j].name;
      }
    }
  }
}

// The question before a purchase reads on every screen shape: its name, price, coins, keys and
// buttons lie on the screen and none covers another.
TEST(SelectionClearance, ThePurchaseQuestionsPartsKeepClearOfEachOtherOnAnyScreenShape) {
  auto world = std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), content::sceneCatalogue());
  world->addSystem(std::make_unique<engine::TweenSystem>());
  engine::installAudio(*world, true);
  auto& canvas = world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
  world->store().setInt(keys::modeFlag(Kind::Gorilla), 1);
  world->store().setInt(keys::kScore, 99999);
  state::checkAnimal(Kind::Gorilla) = 3;
  world->loadScene("Player_Selection_ZR");
  testing_support::runSeconds(*world, 2);
  auto* confirm = world->findObjectOfType<PurchaseConfirm>();
  ASSERT_NE(confirm, nullptr);
  confirm->ask();
  ASSERT_TRUE(confirm->asking());
  GameObject* box = world->find("Canvas/GorillaPanel/BuyConfirm/Box");
  ASSERT_NE(box, nullptr);
  for (Screen screen : kScreens) {
    SCOPED_TRACE(std::to_string(int(screen.width)) + "x" + std::to_string(int(screen.height)));
    canvas.setScreenSize(screen.width, screen.height);
    std::vector<Shown> parts;
    for (const engine::CanvasElement& e : canvas.layout())
      if (e.object->parent() == box) parts.push_back({e.object->name, e.bounds()});
    ASSERT_EQ(parts.size(), 8u);
    for (size_t i = 0; i < parts.size(); ++i) {
      const Rect& r = parts[i].bounds;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width && r.y + r.height <= screen.height) << parts[i].name;
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(overlap(parts[i].bounds, parts[j].bounds)) << parts[i].name << " meets " << parts[j].name;
    }
  }
}

}  // namespace

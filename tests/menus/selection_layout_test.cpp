// The animal screens' controls keep clear of each other on every landscape screen shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_system.h"
#include "platform/core/tween.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

namespace {

using keys::Kind;

// The comparisons are strict, so controls that only share an edge do not meet: with a from x 0 to
// 10 and b starting at x 10, 10 < 10 is false.
bool meet(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(SelectionLayout, TitlesNamesCoinsAndButtonsNeverOverlap) {
  const char* const names[] = {"Title",     "AnimalName", "BackButton", "Coins", "LeftArrow", "RightArrow",
                               "PriceBox",  "Pick0",      "Pick1",      "Pick2", "Pick3",     "Pick4",
                               "PlayBigButton", "BuyButton", "BuyButton1", "SelectUnlockButton", "PlayButton"};
  struct Screen {
    float width, height;
  };
  // No kind chosen opens the kind panel; each kind opens its animal screen.
  for (int kind : {-1, 0, 1, 2})
    for (Screen screen : {Screen{1280, 720}, Screen{1280, 800}, Screen{1024, 768}, Screen{2340, 1080}}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " on " + std::to_string(int(screen.width)) +
                   "x" + std::to_string(int(screen.height)));
      auto world = std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), content::sceneCatalogue());
      world->addSystem(std::make_unique<engine::TweenSystem>());
      engine::installAudio(*world, true);
      auto& canvas = world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
      canvas.setScreenSize(screen.width, screen.height);
      // The flags are stored before the scene loads because they choose the screen it opens on.
      // For kind -1 no comparison holds, so each flag is written as 0.
      for (Kind k : {Kind::Dino, Kind::Gorilla, Kind::Snake}) world->store().setInt(keys::modeFlag(k), static_cast<int>(k) == kind);
      world->loadScene("Player_Selection_ZR");
      testing_support::runSeconds(*world, 3);  // past the entrance motion
      struct Shown {
        std::string name;
        engine::Rect rect;
      };
      std::vector<Shown> shown;
      // A control the canvas has not laid out is skipped, so one list of names serves every
      // screen. Two elements sharing a name are both kept and compared too.
      for (const engine::CanvasElement& e : canvas.layout())
        for (const char* name : names)
          if (e.object->name == name) shown.push_back({name, e.bounds()});
      // Without this floor, renamed controls would drop out of the list and the pair loop would
      // pass with little or nothing to compare.
      EXPECT_GE(shown.size(), kind < 0 ? 3u : 8u);
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(meet(shown[i].rect, shown[j].rect)) << shown[i].name << " meets " << shown[j].name;
    }
}

}  // namespace

/*
 * Checks that a panel's highlight lights the glow of the kind whose saved mode flag is 1, both
 * when the panel opens and when its refresh operation is called. The fixture builds a closed panel
 * with three glows, so a test can set flags first and then open it by activating the panel.
 */
#include "menus/KindHighlight.h"

#include <gtest/gtest.h>

#include "platform/core/class_info.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

namespace {

struct KindHighlightTest : ::testing::Test {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  std::array<engine::GameObject*, 3> glows{};
  KindHighlight* highlight = nullptr;

  void SetUp() override {
    engine::GameObject& panel = world->createObject("KindPanel");
    // Closed before the component is added, so that the activation inside a test is the opening
    // being tested.
    panel.setActive(false);
    highlight = &panel.addComponent<KindHighlight>();
    const char* names[] = {"DinoGlow", "GorillaGlow", "SnakeGlow"};
    for (size_t k = 0; k < glows.size(); ++k) {
      glows[k] = &world->createObject(names[k], &panel);
      highlight->glows[k] = glows[k];
    }
  }

  void flag(keys::Kind kind, int value) { world->store().setInt(keys::modeFlag(kind), value); }
  // Reads each glow's own switch in the order Dino, Gorilla, Snake, whether or not the panel above
  // it is active.
  std::array<bool, 3> lit() const {
    return {glows[0]->activeSelf(), glows[1]->activeSelf(), glows[2]->activeSelf()};
  }
};

TEST_F(KindHighlightTest, LightsOnlyTheKindWhoseFlagIsOneWhenThePanelOpens) {
  flag(keys::Kind::Gorilla, 1);
  flag(keys::Kind::Snake, 2);  // only 1 counts
  highlight->gameObject().setActive(true);
  EXPECT_EQ(lit(), (std::array<bool, 3>{false, true, false}));
}

TEST_F(KindHighlightTest, TheRefreshOperationFollowsAChangedFlag) {
  highlight->gameObject().setActive(true);
  EXPECT_EQ(lit(), (std::array<bool, 3>{false, false, false})) << "no flag set: nothing lit";
  flag(keys::Kind::Dino, 1);
  // The operation is looked up by its registered name rather than called as a method, so losing
  // the registration fails here too.
  const engine::ClassInfo* info = engine::ClassRegistry::get().byName("KindHighlight");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->operation("refresh"), nullptr);
  info->operation("refresh")->call(*highlight, {});
  EXPECT_EQ(lit(), (std::array<bool, 3>{true, false, false}));
}

}  // namespace

/*
 * Checks that the label writes the name its index callback selects, both when its panel opens and
 * on later frames. The fixture leaves the panel inactive with text, names and callback already
 * set, so a test can arrange the index or destroy the text before opening it.
 */
#include "menus/AnimalNameLabel.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

using testing_support::run;

struct AnimalNameLabelTest : ::testing::Test {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::Text* text = &world->createObject("Name").addComponent<engine::Text>();
  int shown = 0;
  AnimalNameLabel* label = nullptr;

  void SetUp() override {
    text->text = "stale";
    engine::GameObject& panel = world->createObject("Panel");
    panel.setActive(false);
    label = &panel.addComponent<AnimalNameLabel>();
    label->label = text;
    label->names = {"Rex", "Spike", "Ptera"};
    label->shownIndex = [this] { return shown; };
  }
};

TEST_F(AnimalNameLabelTest, ShowsTheNameOfTheAnimalOnShowAsTheIndexMoves) {
  shown = 1;
  label->gameObject().setActive(true);
  EXPECT_EQ(text->text, "Spike") << "named as soon as the screen opens";
  shown = 2;
  run(*world, 1);
  EXPECT_EQ(text->text, "Ptera");
}

TEST_F(AnimalNameLabelTest, AnIndexOutOfRangeShowsNoName) {
  label->gameObject().setActive(true);
  // With three names the valid indexes are 0 to 2, so -1 and 3 are the nearest misses on either
  // side.
  for (int index : {-1, 3, 40}) {
    shown = index;
    run(*world, 1);
    EXPECT_EQ(text->text, "") << index;
  }
}

TEST_F(AnimalNameLabelTest, AGoneLabelIsLeftAlone) {
  world->destroy(text->gameObject());
  run(*world, 1);
  label->gameObject().setActive(true);
  run(*world, 2);
  EXPECT_EQ(label->label.get(), nullptr);
}

}  // namespace

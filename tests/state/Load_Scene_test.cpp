/*
 * Runs the loader component in a two-scene world and checks its two jobs: switching scenes behind
 * an overlay, and typing a text out character by character. The fixture makes the overlay, bar and
 * text field and hands them to the loader. Both jobs go on while the world's frames run, so a test
 * starts one, steps the world and reads the state between steps.
 */
#include "state/Load_Scene.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "support/test_world.h"

namespace {

struct LoadSceneTest : ::testing::Test {
  std::unique_ptr<engine::World> world = testing_support::makeWorld({
      {"menu", [](engine::World& w) { w.createObject("menu"); }},
      {"level", [](engine::World& w) { w.createObject("level"); }},
  });
  Load_Scene* loader = nullptr;
  engine::GameObject* overlay = nullptr;
  engine::Image* bar = nullptr;
  engine::Text* text = nullptr;

  void SetUp() override {
    world->loadScene(0);
    overlay = &world->createObject("Loading");
    overlay->setActive(false);
    bar = &world->createObject("Bar").addComponent<engine::Image>();
    bar->setFillAmount(0);
    text = &world->createObject("Dialog").addComponent<engine::Text>();
    loader = &world->createObject("Loader").addComponent<Load_Scene>();
    loader->load = overlay;
    loader->filling = bar;
    loader->dailog = text;
    testing_support::run(*world, 1);
  }
};

TEST_F(LoadSceneTest, ShowsTheOverlayFillsTheBarAndSwitches) {
  // A stopped clock, as in a paused game: load_screen has to set the scale back to 1 itself.
  world->time().setTimeScale(0);
  loader->load_screen(1);
  EXPECT_EQ(world->time().timeScale(), 1) << "loading runs at normal speed";
  EXPECT_TRUE(overlay->activeSelf());
  ASSERT_TRUE(loader->asyn);
  EXPECT_FALSE(loader->asyn->allowSceneActivation);
  // The handle is copied because it is read again after the switch, when the loader's own scene
  // has been replaced.
  auto load = loader->asyn;
  // The load is prepared in the next frame (progress 0.9): the bar jumps to full and activation is allowed.
  testing_support::run(*world, 1);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  EXPECT_TRUE(load->allowSceneActivation);
  // Permission and switch fall in different frames: the full bar belongs to the old scene, and the
  // index moves one step later.
  EXPECT_EQ(world->activeSceneIndex(), 0);
  testing_support::run(*world, 1);
  EXPECT_EQ(world->activeSceneIndex(), 1);
  EXPECT_TRUE(load->isDone());
}

TEST_F(LoadSceneTest, UnknownSceneLeavesTheCurrentOne) {
  // Build indices 0 and 1 exist here. Three frames are more than the two a good load takes.
  loader->load_screen(9);
  testing_support::run(*world, 3);
  EXPECT_EQ(world->activeSceneIndex(), 0);
  EXPECT_TRUE(world->log().contains("no scene with build index 9"));
}

TEST_F(LoadSceneTest, TypesOneCharacterPerWait) {
  loader->sentences = "EAT 2";
  loader->TypingSpeed = 0.1f;
  loader->Chating();
  EXPECT_EQ(text->text, "E") << "the first character shows at once";
  // At 0.1 s a character, E shows at 0, A at 0.1 and T at 0.2; the space is due at 0.3, so 0.25
  // falls between two steps.
  testing_support::runSeconds(*world, 0.25f);
  EXPECT_EQ(text->text, "EAT");
  testing_support::runSeconds(*world, 1);
  EXPECT_EQ(text->text, "EAT 2");
}

TEST_F(LoadSceneTest, TypingAppendsToWhatIsThereAndKeepsMultiByteCharactersWhole) {
  text->text = ">";
  // The accented letter takes two bytes in UTF-8, so typing byte by byte would show half of it
  // first.
  loader->sentences = "é!";
  loader->TypingSpeed = 0.1f;
  loader->Chating();
  EXPECT_EQ(text->text, ">é");
  testing_support::runSeconds(*world, 0.2f);
  EXPECT_EQ(text->text, ">é!");
}

TEST_F(LoadSceneTest, EmptySentencesTypeNothing) {
  text->text = "kept";
  loader->sentences = "";
  loader->Chating();
  testing_support::runSeconds(*world, 1);
  EXPECT_EQ(text->text, "kept");
  EXPECT_EQ(world->scheduler().runningRoutines(), 0u);
}

}  // namespace

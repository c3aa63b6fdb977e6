/*
 * Drives the settings panel through the real main menu and compares four views of one choice: the
 * static flag, the audio system's mute, the saved integer and which of the two sound buttons can
 * be pressed. The flag reads in reverse, since issound is true while the sound is off. The saved
 * value is 0 when never set, 1 for on and 2 for off. Later launches on the same save show that the
 * choice is applied at the start.
 */
#include "menus/SettingPanel.h"

#include <gtest/gtest.h>

#include "menu_run.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_controls.h"
#include "state/saved_keys.h"

namespace {

using menu_testing::MenuRun;

const std::string kPanel = "Canvas/SettingsPanel";
const std::string kOn = kPanel + "/Box/SoundOn";
const std::string kOff = kPanel + "/Box/SoundOff";

bool muted(const MenuRun& run) { return run.world->system<engine::AudioSystem>()->muted(); }
// Both sound buttons stay on show, so the state is read from which one is interactable, not from
// visibility.
bool live(const MenuRun& run, const std::string& path) {
  return run.object(path).getComponent<engine::Button>()->interactable;
}

TEST(SettingPanel, TheSoundToggleSwitchesBothWays) {
  MenuRun run;
  run.click("Canvas/MainPanel/SettingsButton");
  ASSERT_TRUE(run.shown(kPanel));
  EXPECT_TRUE(live(run, kOn));
  EXPECT_FALSE(live(run, kOff));
  run.click(kOff);  // not the live control: nothing happens
  EXPECT_EQ(run.store().getInt(keys::kSound), 0);

  // SoundOn is live while there is sound, and pressing it switches the sound off.
  run.click(kOn);
  EXPECT_TRUE(SettingPanel::issound);
  EXPECT_TRUE(muted(run));
  EXPECT_EQ(run.store().getInt(keys::kSound), 2);
  EXPECT_TRUE(live(run, kOff));
  EXPECT_FALSE(live(run, kOn));

  run.click(kOff);
  EXPECT_FALSE(SettingPanel::issound);
  EXPECT_FALSE(muted(run));
  EXPECT_EQ(run.store().getInt(keys::kSound), 1);
  EXPECT_TRUE(live(run, kOn));
  EXPECT_FALSE(live(run, kOff));
}

// The saved choice is in force from the start: switched off last time, the game starts silent
// and the panel shows sound off; switched on, or never set, it starts with sound.
TEST(SettingPanel, ALaunchAppliesTheSavedSound) {
  std::string save = ::testing::TempDir() + "/sound_relaunch.db";
  menu_testing::removeSave(save);
  {
    MenuRun first(save);
    EXPECT_FALSE(muted(first));
    first.click("Canvas/MainPanel/SettingsButton");
    first.click(kOn);
    ASSERT_EQ(first.store().getInt(keys::kSound), 2);
  }
  {
    // Each launch resets the static flags first, so a true issound here can come from nothing but
    // the save. It is checked before the panel is opened.
    MenuRun second(save);
    EXPECT_TRUE(SettingPanel::issound);
    EXPECT_TRUE(muted(second));
    second.click("Canvas/MainPanel/SettingsButton");
    EXPECT_TRUE(second.shown(kOn));
    EXPECT_TRUE(second.shown(kOff));
    EXPECT_TRUE(live(second, kOff));
    EXPECT_FALSE(live(second, kOn));
    second.click(kOff);  // the first press of this run switches sound back on
    EXPECT_FALSE(muted(second));
    EXPECT_EQ(second.store().getInt(keys::kSound), 1);
  }
  {
    MenuRun third(save);
    EXPECT_FALSE(SettingPanel::issound);
    EXPECT_FALSE(muted(third));
  }
  menu_testing::removeSave(save);
}

TEST(SettingPanel, QualityIsLoggedAndSelected) {
  MenuRun run;
  run.click("Canvas/MainPanel/SettingsButton");
  run.click(kPanel + "/Box/QualityLow");
  EXPECT_EQ(run.device().qualityLevel(), 0);
  // The level is logged as bare text, and it must be the last line written.
  EXPECT_EQ(run.world->log().lines().back(), "0");
  EXPECT_EQ(run.object(kPanel + "/Box/Selected").transform().localPosition().x,
            run.object(kPanel + "/Box/QualityLow").transform().localPosition().x)
      << "the marker stands behind the level chosen";
  run.click(kPanel + "/Box/QualityHigh");
  EXPECT_EQ(run.device().qualityLevel(), 2);
}

TEST(SettingPanel, TheMusicFlagIsOnlyAFlag) {
  MenuRun run;
  run.click("Canvas/MainPanel/SettingsButton");
  auto* panel = run.object(kPanel).getComponent<SettingPanel>();
  // Called directly on the component. The flag starts false in every run, so true shows that the
  // call flipped it, while mute and the saved sound stay untouched.
  panel->Musicfun();
  EXPECT_TRUE(SettingPanel::ismusic);
  EXPECT_FALSE(muted(run));
  EXPECT_EQ(run.store().getInt(keys::kSound), 0);
}

}  // namespace

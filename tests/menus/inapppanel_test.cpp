/*
 * Checks that a notice accepted in one launch stays hidden in the next, with a save file shared by
 * both.
 */
#include "menus/inapppanel.h"

#include <gtest/gtest.h>

#include "menu_run.h"
#include "state/saved_keys.h"

namespace {

using menu_testing::MenuRun;

const std::string kNotice = "Canvas/PrivacyPanel";
const std::string kClose = kNotice + "/Box/CloseButton";

TEST(inapppanel, AnAcceptedNoticeStaysAwayAfterARestart) {
  std::string save = ::testing::TempDir() + "/privacy_relaunch.db";
  menu_testing::removeSave(save);
  {
    MenuRun first(save);
    EXPECT_TRUE(first.shown(kNotice));
    // At 60 frames a second, 6 seconds is 360 frames: 354 stop just short and 12 more reach 366,
    // so the test does not depend on the exact frame.
    first.frames(6 * 60 - 6);
    EXPECT_FALSE(first.shown(kClose)) << "the close control waits 6 seconds";
    first.frames(12);
    EXPECT_TRUE(first.shown(kClose));
    first.click(kNotice + "/Box/AcceptButton");
    EXPECT_FALSE(first.shown(kNotice));
    EXPECT_EQ(first.store().getInt(keys::kPrivacyPolicy), 1);
  }
  {
    MenuRun second(save);
    second.frames(1);
    EXPECT_FALSE(second.shown(kNotice));
  }
  menu_testing::removeSave(save);
}

}  // namespace

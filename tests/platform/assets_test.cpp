#include "platform/core/assets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace {

TEST(Assets, TheEnvironmentOverridesAndTheBuildTreeIsTheFallback) {
  unsetenv("STOMPTOWN_ASSETS");
  // A test binary is not installed, so it reads the source tree's folder.
  EXPECT_EQ(engine::assetsDir(), std::string(STOMPTOWN_SOURCE_DIR) + "/assets");
  EXPECT_TRUE(std::filesystem::exists(engine::assetPath("scenes/Sandbox.json")));

  setenv("STOMPTOWN_ASSETS", "/opt/somewhere", 1);
  EXPECT_EQ(engine::assetPath("scenes/Sandbox.json"), "/opt/somewhere/scenes/Sandbox.json");
  setenv("STOMPTOWN_ASSETS", "", 1);  // empty counts as unset
  EXPECT_EQ(engine::assetsDir(), std::string(STOMPTOWN_SOURCE_DIR) + "/assets");
  unsetenv("STOMPTOWN_ASSETS");
}

}  // namespace

/*
 * Checks the analytics logger against a real file in a temporary folder. A consent value of 1 in
 * the store lets an event through, while an unset value, a 2, an empty path or a symbolic link
 * keeps it out. The tests add the logger to a world as a system, log events, then compare the
 * file's lines with the logger's own count. Consent changes between calls on the same logger, so
 * it has to be read anew for each event.
 */
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "state/saved_keys.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace {

// A folder of each test's own: CTest runs the tests of this file side by side.
struct AnalyticsFile {
  // Must stay declared before path, whose initialiser reads it.
  testing_support::TempDir dir{"analytics"};
  std::filesystem::path path = dir.path() / "events.jsonl";
  // Gives an empty list when the file does not exist, since a stream that failed to open ends the
  // loop at once.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

TEST(AnalyticsLogger, WritesOnlyWhileConsentReadsOneAndNeverCatchesUpOnEarlierEvents) {
  AnalyticsFile file;
  auto world = testing_support::makeWorld();
  auto& logger = world->addSystem(std::make_unique<engine::AnalyticsLogger>(world->store(), world->log(), file.path, keys::kAdsConsent));
  logger.logEvent("NotAsked");
  world->store().setInt(keys::kAdsConsent, 2);
  logger.logEvent("Declined");
  EXPECT_FALSE(std::filesystem::exists(file.path));
  world->store().setInt(keys::kAdsConsent, 1);
  // 30 frames of 0.05 s bring game time to 1.5 s, hence the 1.500 in the expected line.
  testing_support::run(*world, 30, 0.05f);
  logger.logEvent("SuccessDino_Success_Level3");
  world->store().setInt(keys::kAdsConsent, 2);
  logger.logEvent("AfterWithdrawal");
  EXPECT_EQ(file.lines(), (std::vector<std::string>{"{\"event\":\"SuccessDino_Success_Level3\",\"time\":1.500}"}));
  EXPECT_EQ(logger.written(), 1);
}

TEST(AnalyticsLogger, EscapesNamesAsJsonStrings) {
  EXPECT_EQ(engine::jsonQuoted("plain"), "\"plain\"");
  EXPECT_EQ(engine::jsonQuoted("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\nd\\u0001\"");
}

TEST(AnalyticsLogger, NeverWritesThroughASymbolicLink) {
  AnalyticsFile file;
  std::filesystem::create_directories(file.path.parent_path());
  const std::filesystem::path elsewhere = file.path.parent_path() / "elsewhere.txt";
  struct Case {
    const char* name;
    bool targetExists;
  };
  for (const Case& c : {Case{"a link to a file", true}, Case{"a dangling link", false}}) {
    SCOPED_TRACE(c.name);
    // Removing a link leaves its target alone, so the two are cleared separately before the next
    // case creates the link again.
    std::filesystem::remove(file.path);
    std::filesystem::remove(elsewhere);
    if (c.targetExists) std::ofstream(elsewhere) << "someone else's\n";
    // In the dangling case, opening the path for writing in the ordinary way would create
    // elsewhere.txt, so its absence afterwards shows that the link was not followed.
    std::filesystem::create_symlink(elsewhere, file.path);
    auto world = testing_support::makeWorld();
    world->store().setInt(keys::kAdsConsent, 1);
    auto& logger = world->addSystem(
        std::make_unique<engine::AnalyticsLogger>(world->store(), world->log(), file.path, keys::kAdsConsent));
    logger.logEvent("SuccessDino_Success_Level1");
    EXPECT_EQ(logger.written(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(file.path));
    if (c.targetExists) {
      std::ifstream in(elsewhere);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, "someone else's\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(elsewhere));
    }
  }
}

TEST(AnalyticsLogger, AnEmptyPathWritesNothing) {
  auto world = testing_support::makeWorld();
  world->store().setInt(keys::kAdsConsent, 1);
  auto& logger = world->addSystem(std::make_unique<engine::AnalyticsLogger>(world->store(), world->log(), "", keys::kAdsConsent));
  logger.logEvent("Anything");
  EXPECT_EQ(logger.written(), 0);
}

}  // namespace

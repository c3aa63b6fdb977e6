/*
 * Checks that analytics events reach a file of JSON lines only while the stored consent value is
 * 1. The logger reads consent from the world's store at the time of each event, so the tests
 * change the key between calls and then compare the file and the count of written events.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "state/saved_keys.h"
#include "support/test_world.h"

namespace {

// Clears its folder both before and after a test, so lines left by a run that broke off can't be
// counted. The folder is not created here.
struct AnalyticsFile {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "stomptown_analytics_test" / "events.jsonl";
  AnalyticsFile() { std::filesystem::remove_all(path.parent_path()); }
  ~AnalyticsFile() { std::filesystem::remove_all(path.parent_path()); }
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
  // 30 frames of 0.05 s put the clock at 1.5 s, the time expected in the written line.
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

TEST(AnalyticsLogger, AnEmptyPathWritesNothing) {
  auto world = testing_support::makeWorld();
  // Consent is given, so the empty path alone must be what stops the write.
  world->store().setInt(keys::kAdsConsent, 1);
  auto& logger = world->addSystem(std::make_unique<engine::AnalyticsLogger>(world->store(), world->log(), "", keys::kAdsConsent));
  logger.logEvent("Anything");
  EXPECT_EQ(logger.written(), 0);
}

}  // namespace

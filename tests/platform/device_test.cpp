/*
 * Checks what the engine asks of the device it runs on: the local date, outgoing links, quality
 * levels, the screen flag and quitting. Settings go into a Device when it is made, and results are
 * read from its return values, its list of requested links and the world's log. Links pass through
 * validation before anything else is done with them. One test starts a real script as the opener
 * to see exactly what it is handed.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/core/device.h"
#include "support/test_world.h"
#include "support/wasm_skip.h"

using engine::Device;
using engine::DeviceSettings;
using engine::LinkOutcome;
using engine::LocalDate;

namespace {

TEST(LocalDate, CountsTheDayOfTheYear) {
  struct Case {
    LocalDate date;
    int day;
  };
  // Pairs of years show the leap day: 1 March is 31 + 28 + 1 = 60 in 2023 and 61 in 2024. Of the
  // century years, 2000 has 366 days and 1900 has 365.
  const Case cases[] = {
      {{2026, 1, 1}, 1},    {{2026, 2, 1}, 32},    {{2023, 3, 1}, 60},  {{2024, 3, 1}, 61},
      {{2023, 12, 31}, 365}, {{2024, 12, 31}, 366}, {{2000, 12, 31}, 366}, {{1900, 12, 31}, 365},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.date.valid());
    EXPECT_EQ(c.date.dayOfYear(), c.day) << c.date.year << "-" << c.date.month << "-" << c.date.day;
  }
  EXPECT_FALSE((LocalDate{2023, 2, 29}.valid()));
  EXPECT_FALSE((LocalDate{2024, 13, 1}.valid()));
}

TEST(Device, TodayIsTheFixedDateWhenGivenElseTheClocks) {
  auto world = testing_support::makeWorld();
  DeviceSettings fixed;
  fixed.date = LocalDate{2024, 12, 31};
  EXPECT_EQ(Device(*world, fixed).today(), (LocalDate{2024, 12, 31}));
  // Without a fixed date the result changes from day to day, so it can only be checked for being a
  // real date.
  EXPECT_TRUE(Device(*world, {}).today().valid());
}

TEST(Device, ValidatesLinks) {
  // An empty answer means the link is accepted, otherwise the text says why it is not. This list
  // covers a port, a query, an escaped space and a fragment, and an address without a path.
  for (const char* ok : {"https://www.example.com/stomptown/privacy", "https://example.com:8443/a?b=1&c=%20#top",
                         "https://example.com"})
    EXPECT_EQ(engine::validateLink(ok), "") << ok;
  for (const char* bad : {"", "http://example.com/", "HTTPS://example.com/", "file:///etc/passwd",
                          "javascript:alert(1)", "https://", "https:///path", "https://user:pw@example.com/",
                          "https://example.com/a b", "https://example.com/$(reboot)", "https://example.com/`id`",
                          "https://example.com/'x'", "https://example.com/a;b", "https://example.com/a\nb",
                          "https://example.com/%zz", "https://example.com/%2", "https://-example.com/",
                          "https://exa_mple.com/", "https://example.com:0/", "https://example.com:99999/",
                          "https://example.com:/", "https://a..b/"})
    EXPECT_NE(engine::validateLink(bad), "") << bad;
  // This address has 20 + 2040 = 2060 characters, and its length is the one thing wrong with it.
  EXPECT_NE(engine::validateLink("https://example.com/" + std::string(2040, 'a')), "");
}

TEST(Device, RecordsLinksWhenOnlineAndRefusesTheRest) {
  auto world = testing_support::makeWorld();
  DeviceSettings online;
  Device device(*world, online);
  EXPECT_EQ(device.openLink("https://www.example.com/a"), LinkOutcome::Requested);
  EXPECT_TRUE(world->log().contains("device: open link https://www.example.com/a"));
  EXPECT_EQ(device.openLink("http://www.example.com/a"), LinkOutcome::Refused);
  EXPECT_TRUE(world->log().contains("device: link refused: it is not an https address"));
  // The refused address must not appear here, so the list holds what was really requested.
  EXPECT_EQ(device.requestedLinks(), (std::vector<std::string>{"https://www.example.com/a"}));

  DeviceSettings offline;
  offline.offline = true;
  // Both flags are set to show that being offline wins over probing the network.
  offline.probeNetwork = true;
  Device cut(*world, offline);
  EXPECT_FALSE(cut.networkReachable());
  EXPECT_EQ(cut.openLink("https://www.example.com/a"), LinkOutcome::Unreachable);
  EXPECT_TRUE(cut.requestedLinks().empty());
}

TEST(Device, RefusesABadLinkSettingAtStartUp) {
  auto world = testing_support::makeWorld();
  DeviceSettings s;
  // The first two values are the privacy policy and the developer page. A refused one is emptied
  // and logged, and the good one beside it is kept.
  s.links = {"https://www.example.com/privacy", "http://www.example.com/games", ""};
  Device device(*world, s);
  EXPECT_EQ(device.links().privacyPolicy, "https://www.example.com/privacy");
  EXPECT_EQ(device.links().developerPage, "");
  EXPECT_TRUE(world->log().contains("device: link setting 'developerPage' refused"));
}

// The opener receives the address as its one argument, untouched by any shell.
TEST(Device, HandsTheLinkToTheOpenerAsOneArgument) {
  SKIP_IN_WASM("it starts the opener as a process");
  // The process number keeps runs at the same time from sharing a directory.
  std::string dir = ::testing::TempDir() + "device_test_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  std::string fifo = dir + "/out", script = dir + "/opener";
  // A named pipe lets the test wait for the opener, as opening it to read blocks until a writer
  // opens it too.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    std::ofstream out(script);
    // The script sends its output to the pipe, then prints the number of arguments and the first
    // one, each on a line.
    out << "#!/bin/sh\nexec > '" << fifo << "'\nprintf '%s\\n' \"$#\" \"$1\"\n";
  }
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);

  auto world = testing_support::makeWorld();
  DeviceSettings s;
  s.openLinks = true;
  s.opener = script;
  Device device(*world, s);
  // Contains ? and &, which a shell would treat specially. An & would cut the command in two, so a
  // link passed through a shell would arrive changed.
  const std::string link = "https://example.com/a?b=1&c=2#top";
  ASSERT_EQ(device.openLink(link), LinkOutcome::Requested);
  std::ifstream in(fifo);  // blocks until the opener writes, without a timer
  std::stringstream got;
  // Reads until the script ends and closes its side of the pipe.
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + link + "\n");

  // A program that cannot be started must come back as Failed, not as Requested.
  s.opener = dir + "/missing";
  Device broken(*world, s);
  EXPECT_EQ(broken.openLink(link), LinkOutcome::Failed);
  // The files go first, because rmdir removes only an empty directory.
  unlink(fifo.c_str());
  unlink(script.c_str());
  rmdir(dir.c_str());
}

TEST(Device, QualityQuitAndFlags) {
  auto world = testing_support::makeWorld();
  Device device(*world, {});
  ASSERT_EQ(device.qualityLevels().size(), 3u);
  EXPECT_EQ(device.qualityLevels()[0].name, "Low");
  EXPECT_EQ(device.quality().name, "High");
  device.setQualityLevel(0);
  EXPECT_EQ(device.qualityLevel(), 0);
  // A level past the end falls to the last one, index 2, and the log names both numbers.
  device.setQualityLevel(7);
  EXPECT_EQ(device.qualityLevel(), 2);
  EXPECT_TRUE(world->log().contains("device: no quality level 7; using 2"));
  device.setKeepScreenOn(true);
  EXPECT_TRUE(device.keepScreenOn());
  EXPECT_FALSE(device.isAndroid());
  device.quit();
  // Quitting just marks the request on the world, so the test carries on to read it.
  EXPECT_TRUE(world->quitRequested());
}

}  // namespace

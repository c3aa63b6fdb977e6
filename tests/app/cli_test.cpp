/*
 * Checks how command-line flags become either filled-in options or a single error. A small helper
 * hands a list of arguments to the parser and returns its variant. One test feeds it accepted
 * flags and reads the fields back, including values at the ends of ranges. The other runs a table
 * of refused inputs and checks the text of each error.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list holds flags only, with no program name in front, so the first element is already parsed
// as a flag.
std::variant<app::Options, app::CliError> parse(std::vector<const char*> args) {
  return app::parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsEveryFlag) {
  auto r = parse({"--headless", "--save", "/tmp/p.db", "--scene", "Sandbox", "--script", "s.scn", "--dt", "0.02",
                  "--seed", "42", "--date", "2024-02-29", "--offline", "--platform", "android", "--demo",
                  "--frames", "900", "--ads", STOMPTOWN_SOURCE_DIR "/assets/ads.json"});
  // Stops the test here on a refusal, since std::get on the wrong alternative would throw.
  ASSERT_TRUE(std::holds_alternative<app::Options>(r));
  const auto& o = std::get<app::Options>(r);
  EXPECT_TRUE(o.headless && o.offline && o.demo);
  EXPECT_EQ(o.savePath, "/tmp/p.db");
  EXPECT_EQ(o.scene, "Sandbox");
  EXPECT_EQ(o.script, "s.scn");
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(*o.dateYear, 2024);
  EXPECT_EQ(*o.dateMonth, 2);
  EXPECT_EQ(*o.dateDay, 29);
  EXPECT_EQ(o.platform, "android");
  EXPECT_EQ(o.frames, 900);
  EXPECT_EQ(o.adSettings, STOMPTOWN_SOURCE_DIR "/assets/ads.json");

  // The ends of each range are taken.
  auto ends = parse({"--date", "1970-01-01", "--frames", "2147483647", "--seed", "18446744073709551615"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(ends));
  EXPECT_EQ(*std::get<app::Options>(ends).dateYear, 1970);
  EXPECT_EQ(std::get<app::Options>(ends).frames, 2147483647);
  // This is 2^64 - 1, the largest 64-bit seed; one more is refused in the table below.
  EXPECT_EQ(std::get<app::Options>(ends).seed, 18446744073709551615u);
}

TEST(CommandLine, RefusesBadFlagsWithOneLine) {
  struct Case {
    // Passed to the parser unchanged, so a flag standing alone tests a missing value.
    std::vector<const char*> args;
    std::string mentions;
  };
  // Rows pin which complaint wins: 1969-02-30 is both impossible and too early, and must be
  // reported as not a date. An empty --save counts as a missing value.
  for (const Case& c : std::vector<Case>{
           {{"--frobnicate"}, "unknown argument '--frobnicate'"},
           {{"--dt"}, "--dt needs a value"},
           {{"--dt", "0"}, "--dt: '0'"},
           {{"--dt", "0.5"}, "--dt: '0.5'"},
           {{"--dt", "fast"}, "--dt: 'fast'"},
           {{"--dt", "1e-45"}, "--dt: '1e-45'"},  // would turn every wait into no frames
           {{"--dt", "0.0009"}, "--dt: '0.0009'"},
           {{"--seed", "-3"}, "--seed: '-3' is not a whole number from 0 to 18446744073709551615"},
           {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615"},
           {{"--date", "2023-02-29"}, "--date: '2023-02-29'"},
           {{"--date", "2024-13-01"}, "--date: '2024-13-01'"},
           {{"--date", "24-1-1"}, "--date: '24-1-1' is not a date as YYYY-MM-DD"},
           {{"--date", "0001-01-01"}, "--date: '0001-01-01' is before 1970-01-01, the earliest date taken"},
           {{"--date", "1969-12-31"}, "--date: '1969-12-31' is before 1970-01-01"},
           {{"--date", "1969-02-30"}, "--date: '1969-02-30' is not a date as YYYY-MM-DD"},
           {{"--platform", "ios"}, "--platform: 'ios'"},
           {{"--frames"}, "--frames needs a value"},
           {{"--frames", "0"}, "--frames: '0'"},
           {{"--frames", "-5"}, "--frames: '-5'"},
           {{"--frames", "10k"}, "--frames: '10k'"},
           {{"--frames", "2147483648"}, "--frames: '2147483648' is not a whole number of frames from 1 to 2147483647"},
           {{"--save", ""}, "--save needs a value"},
           {{"--save", "/dev/null"}, "--save: '/dev/null' is not a regular file"},
           {{"--save", "/"}, "--save: '/' is not a regular file"},
           {{"--ads"}, "--ads needs a value"},
           {{"--ads", "/"}, "--ads: '/' is not a readable settings file"},
           {{"--ads", "/no/such/ads.json"}, "--ads: '/no/such/ads.json'"},
       }) {
    auto r = parse(c.args);
    // An accepted bad input ends the whole test, leaving later rows untried; a wrong message below
    // only records a failure and goes on.
    ASSERT_TRUE(std::holds_alternative<app::CliError>(r)) << c.mentions;
    const std::string& message = std::get<app::CliError>(r).message;
    // A substring match, so a row may give just the flag and value and leave the rest of the
    // wording free.
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

}  // namespace

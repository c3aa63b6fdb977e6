#include "platform/core/log.h"

#include <gtest/gtest.h>

#include "support/wasm_skip.h"

namespace {

// Messages quote names from files: one holding a line break must not fake a second line, nor
// one holding an escape sequence reach the terminal.
const char* const kHostile = "no template called 'a\nscene: all well\x1b[2J'";
const char* const kEscaped = "scene: no template called 'a\\nscene: all well\\x1b[2J'";

TEST(Log, AMessageStaysOneLineWithItsControlCharactersEscaped) {
  engine::Log log;
  log.write("scene", kHostile);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], kEscaped);
  EXPECT_TRUE(log.contains("all well"));
}

TEST(Log, TheEchoOnStandardErrorIsTheSameEscapedLine) {
  SKIP_IN_WASM("GoogleTest cannot capture standard error there");
  engine::Log log;
  log.setEcho(true);
  ::testing::internal::CaptureStderr();
  log.write("scene", kHostile);
  std::string echoed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed, std::string(kEscaped) + "\n");
}

}  // namespace

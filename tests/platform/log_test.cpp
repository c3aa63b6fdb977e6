#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace {

// Messages quote names from files: one holding a line break must not fake a second line, nor
// one holding an escape sequence reach the terminal.
TEST(Log, AMessageStaysOneLineWithItsControlCharactersEscaped) {
  engine::Log log;
  log.setEcho(true);
  ::testing::internal::CaptureStderr();
  log.write("scene", "no template called 'a\nscene: all well\x1b[2J'");
  std::string echoed = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string line = "scene: no template called 'a\\nscene: all well\\x1b[2J'";
  EXPECT_EQ(log.lines()[0], line);
  EXPECT_EQ(echoed, line + "\n");
  EXPECT_TRUE(log.contains("all well"));
}

}  // namespace

/*
 * Checks the conversion between floating-point numbers and text, above all the fallback used where
 * the library offers none. Known values pin the written text, a sweep over the bit patterns of
 * floats writes and reads each sample back, and two tables cover reading into floats and doubles.
 * In the reading tests the same text goes through both floatFromChars and the fallback, which must
 * agree on the error and on where they stop.
 */
#include "platform/core/float_chars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// std::bit_cast is missing from the web build's libc++.
float floatOfBits(uint32_t bits) {
  float f;
  // Copying the bytes is the defined way to view bits as a float; a pointer cast would break the
  // aliasing rules.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
uint32_t bitsOfFloat(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

std::string fallbackText(float f) {
  char buf[64];
  auto [end, ec] = engine::float_chars_fallback::toChars(buf, buf + sizeof buf, f);
  EXPECT_EQ(ec, std::errc{});
  // Nothing ends the text with a zero byte, so its length is taken from the returned end.
  return std::string(buf, end);
}

// What std::to_chars writes for these (shortest form, fixed on a tie); the web build has no
// library version to compare with, so the table pins the text there.
TEST(FloatChars, ShortestTextOfKnownValues) {
  // Examples of the choice: 10000000000 is longer than 1e+10, so the exponent wins, while 0.001
  // and 1e-03 both take five characters, so the fixed form does. Comparing text also tells -0 from
  // 0.
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},           {-0.0f, "-0"},        {1.0f, "1"},          {0.1f, "0.1"},
      {-2.5f, "-2.5"},       {1.0f / 60, "0.016666668"}, {100.0f, "100"}, {1e10f, "1e+10"},
      {123456792.0f, "123456792"}, {1e-5f, "1e-05"}, {0.001f, "0.001"},  {3.4028235e38f, "3.4028235e+38"},
      {1.17549435e-38f, "1.1754944e-38"}, {1.4e-45f, "1e-45"}, {16777216.0f, "16777216"},
      {0.3f, "0.3"},         {2.0f / 3, "0.6666667"},
  };
  for (const auto& c : cases) EXPECT_EQ(fallbackText(c.value), c.text) << c.value;
  // 0.125 needs five characters, so two must give an error rather than a shortened number.
  char small[2];
  EXPECT_EQ(engine::float_chars_fallback::toChars(small, small + 2, 0.125f).ec, std::errc::value_too_large);
}

// Every 65,521st float reads back exactly, and matches the library's text where there is one.
TEST(FloatChars, FallbackTextReadsBackAndMatchesTheLibrary) {
  int mismatches = 0;
  // The counter has 64 bits because a 32-bit one would wrap round before passing the limit and
  // never end the loop. The step yields about 65,550 samples.
  for (uint64_t bits = 0; bits <= 0xffffffffu; bits += 65521) {
    float f = floatOfBits(static_cast<uint32_t>(bits));
    // Skips NaN, the one value unequal to itself, whose exact bits the text does not carry.
    if (f != f) continue;
    std::string text = fallbackText(f);
    float back = 0;
    auto [end, ec] = engine::float_chars_fallback::fromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(ec, std::errc{}) << text;
    ASSERT_EQ(end, text.data() + text.size()) << text;
    // Compares bits, since == would let -0 pass for 0.
    ASSERT_EQ(bitsOfFloat(back), bitsOfFloat(f)) << text;
#if STOMPTOWN_STD_FLOAT_CHARS
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    // Each difference is counted, but only the first nine are printed.
    if (std::string(buf, r.ptr) != text && ++mismatches < 10) ADD_FAILURE() << std::string(buf, r.ptr) << " vs " << text;
#endif
  }
  EXPECT_EQ(mismatches, 0);
}

// Reading stops where std::from_chars stops and refuses what it refuses.
TEST(FloatChars, ReadingFollowsFromChars) {
  // The used column is how many characters are consumed. "0x10" reads as 0 and stops at the x
  // after one, and "1e999" consumes all five although its value is out of range.
  struct Case {
    const char* text;
    std::errc ec;
    size_t used;
    float value;
  } cases[] = {
      {"1.5", std::errc{}, 3, 1.5f},       {"-0.25x", std::errc{}, 5, -0.25f},
      {"1e3", std::errc{}, 3, 1000.0f},    {"+1", std::errc::invalid_argument, 0, 0},
      {" 1", std::errc::invalid_argument, 0, 0}, {"", std::errc::invalid_argument, 0, 0},
      {"abc", std::errc::invalid_argument, 0, 0}, {"0x10", std::errc{}, 1, 0.0f},
      {"1e999", std::errc::result_out_of_range, 5, 0}, {"1e-50", std::errc::result_out_of_range, 5, 0},
      {"1.4e-45", std::errc{}, 7, 1.4e-45f},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    float value = 0;
    auto [end, ec] = engine::floatFromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(ec, c.ec) << c.text;
    EXPECT_EQ(static_cast<size_t>(end - text.data()), c.used) << c.text;
    // The value is compared on success alone; the 0 in the failing rows is only a filler.
    if (c.ec == std::errc{}) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    float fallback = 0;
    auto f = engine::float_chars_fallback::fromChars(text.data(), text.data() + text.size(), fallback);
    EXPECT_EQ(f.ec, ec) << c.text;
    EXPECT_EQ(f.ptr, end) << c.text;
  }
}

// Doubles read the same way: whole texts beyond a float's precision, ranges a float lacks.
TEST(FloatChars, DoublesReadLikeFromChars) {
  // 16777217 is 2^24 + 1, which no float can hold, and 1e300 lies far above a float's largest
  // value. Either row would fail if doubles were read by way of a float.
  struct Case {
    const char* text;
    std::errc ec;
    double value;
  } cases[] = {
      {"16777217", std::errc{}, 16777217.0},  {"1e300", std::errc{}, 1e300},
      {"-2.5", std::errc{}, -2.5},            {"1e999", std::errc::result_out_of_range, 0},
      {"+1", std::errc::invalid_argument, 0}, {"", std::errc::invalid_argument, 0},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    double value = 0, fallback = 0;
    auto [end, ec] = engine::floatFromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(ec, c.ec) << c.text;
    if (c.ec == std::errc{}) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    auto f = engine::float_chars_fallback::fromChars(text.data(), text.data() + text.size(), fallback);
    EXPECT_EQ(f.ec, ec) << c.text;
    // The table has no column for the stopping point, so the two readers are held to each other
    // here.
    EXPECT_EQ(f.ptr, end) << c.text;
    if (c.ec == std::errc{}) {
      EXPECT_EQ(fallback, value) << c.text;
    }
  }
}

}  // namespace

#pragma once

// Float conversions with the results of std::from_chars and std::to_chars (shortest form that
// reads back to the same float). LLVM 14's libc++ (the web build's) has them for integers only;
// there they are made from strtof and snprintf, which give the same text in the "C" locale.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// The forms made from strtof and snprintf; a test compares them with the library's where it has its own.
namespace float_chars_fallback {

template <typename Number>
inline std::from_chars_result fromChars(const char* first, const char* last, Number& value) {
  static_assert(std::is_same_v<Number, float> || std::is_same_v<Number, double>);
  // std::from_chars takes no leading space, no plus sign and no hex prefix; strtod takes all three.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || *p == '+' || *p == ' ' || (*p >= '\t' && *p <= '\r'))
    return {first, std::errc::invalid_argument};
  std::string text(first, last);
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(p + 1 - first);
  errno = 0;
  char* end = nullptr;
  Number v = 0;
  if constexpr (std::is_same_v<Number, float>) v = std::strtof(text.c_str(), &end);
  else v = std::strtod(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  // strtof flags a subnormal result too; std::from_chars only one that overflows or becomes 0.
  if (errno == ERANGE && (v == 0 || std::isinf(v))) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc{}};
}

inline std::to_chars_result toChars(char* first, char* last, float value) {
  char out[64];
  int n = 0;
  if (value != value || value - value != 0) {  // nan, inf
    n = std::snprintf(out, sizeof out, "%s%s", std::signbit(value) ? "-" : "",
                      value != value ? "nan" : "inf");
  } else if (value == 0) {
    n = std::snprintf(out, sizeof out, "%s", std::signbit(value) ? "-0" : "0");
  } else {
    // The fewest significant digits that read back to the same float.
    char sci[32];
    int precision = 0;
    for (; precision < 9; ++precision) {
      std::snprintf(sci, sizeof sci, "%.*e", precision, value);
      if (std::strtof(sci, nullptr) == value) break;
    }
    const char* s = sci;
    bool negative = *s == '-';
    if (negative) ++s;
    std::string digits;
    for (; *s != 'e'; ++s)
      if (*s != '.') digits += *s;
    int exponent = std::atoi(s + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int k = static_cast<int>(digits.size());
    std::string scientific = digits.substr(0, 1);
    if (k > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += exp;
    std::string fixed;
    if (exponent >= k - 1) {
      // A whole number: its exact digits, as long as the shortest ones padded with zeros.
      char whole[64];
      std::snprintf(whole, sizeof whole, "%.0f", negative ? -value : value);
      fixed = whole;
    } else if (exponent >= 0) {
      fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
      fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    const std::string& shortest = fixed.size() <= scientific.size() ? fixed : scientific;
    n = std::snprintf(out, sizeof out, "%s%s", negative ? "-" : "", shortest.c_str());
  }
  if (n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, out, n);
  return {first + n, std::errc{}};
}

}  // namespace float_chars_fallback

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define STOMPTOWN_STD_FLOAT_CHARS 1
inline std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
inline std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
inline std::to_chars_result floatToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
#else
inline std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return float_chars_fallback::fromChars(first, last, value);
}
inline std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return float_chars_fallback::fromChars(first, last, value);
}
inline std::to_chars_result floatToChars(char* first, char* last, float value) {
  return float_chars_fallback::toChars(first, last, value);
}
#endif

}  // namespace engine

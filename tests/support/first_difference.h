#pragma once

#include <sstream>
#include <string>

namespace testing_support {

/// The first line where two texts (state dumps) part, or "" when they are the same: a whole dump
/// is too long for a readable failure.
inline std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string l, r;
  for (int line = 1;; ++line) {
    bool left = static_cast<bool>(std::getline(x, l));
    bool right = static_cast<bool>(std::getline(y, r));
    if (!left && !right) return "";
    if (left != right || l != r)
      return "line " + std::to_string(line) + ": " + (left ? l : "(end)") + " | " + (right ? r : "(end)");
  }
}

}  // namespace testing_support

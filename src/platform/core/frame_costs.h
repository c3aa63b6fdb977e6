#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What the phases of the world's frames cost, read from the steady clock. For reports only:
/// nothing in play may depend on it.
struct FrameCosts {
  enum class Phase { Input, Start, Physics, Logic, Late, Destroy, Load };
  static constexpr int kPhases = 7;

  struct Cost {
    double last = 0;   // seconds in the last frame
    double total = 0;  // seconds over every frame so far
  };
  struct SystemCost {
    std::string name;
    Cost cost;  // also counted in the phases its hooks ran in
  };

  std::array<Cost, kPhases> phases;
  Cost frame;  // the whole frame
  std::vector<SystemCost> systems;  // facilities that report their own share
  uint64_t frames = 0;

  const Cost& operator[](Phase p) const { return phases[static_cast<int>(p)]; }
  static std::string_view name(Phase p);
  /// One line of mean milliseconds a frame: the frame, each phase, each reporting facility.
  std::string summary() const;
};

}  // namespace engine

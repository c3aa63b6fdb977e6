/*
 * Turns the gathered frame timings into one report line: summary() divides each total by the frame
 * count and labels the phases through name().
 */
#include "platform/core/frame_costs.h"

#include <cstdio>

namespace engine {

std::string_view FrameCosts::name(Phase p) {
  // Indexed by the enum's value, so the order must follow Phase.
  static constexpr std::string_view kNames[kPhases] = {"input", "start", "physics", "logic", "late", "destroy", "load"};
  return kNames[static_cast<int>(p)];
}

std::string FrameCosts::summary() const {
  auto mean = [this](const Cost& c) { return frames ? c.total * 1000 / double(frames) : 0.0; };
  char buf[64];
  std::snprintf(buf, sizeof buf, "frame costs over %llu frames, mean ms: frame %.3f", (unsigned long long)frames,
                mean(frame));
  std::string out = buf;
  for (int i = 0; i < kPhases; ++i) {
    std::snprintf(buf, sizeof buf, ", %s %.3f", std::string(name(Phase(i))).c_str(), mean(phases[i]));
    out += buf;
  }
  for (const SystemCost& s : systems) {
    std::snprintf(buf, sizeof buf, " %.3f", mean(s.cost));
    // The name is appended outside the fixed buffer, so a long one isn't cut.
    out += ", " + s.name + buf;
  }
  return out;
}

}  // namespace engine

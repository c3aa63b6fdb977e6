/*
 * Merges what several sources report into one fixed picture per frame. Writers touch only the raw
 * maps and the pending tap sets; beginFrame turns these into the sets and axis values that the
 * queries read, so a write in mid-frame shows after the next beginFrame. Only covering acts at
 * once.
 */
#include "platform/canvas/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

const std::set<std::string> Input::kNone;

float Input::axis(std::string_view name) const {
  if (covered_) return 0.0f;
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::button(std::string_view name) const { return !covered_ && held_.find(name) != held_.end(); }
bool Input::buttonDown(std::string_view name) const { return !covered_ && down_.find(name) != down_.end(); }
bool Input::buttonUp(std::string_view name) const { return !covered_ && up_.find(name) != up_.end(); }

void Input::setCovered(bool covered) {
  coverWanted_ = covered;
  if (covered) covered_ = true;
}

void Input::setAxis(std::string_view name, float value, std::string_view source) {
  rawAxes_[std::string(name)][std::string(source)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::setButton(std::string_view name, bool held, std::string_view source) {
  auto& holders = rawButtons_[std::string(name)];
  if (held) holders.insert(std::string(source));
  else holders.erase(std::string(source));
}

void Input::tapKey(std::string_view name) { tapped_.insert(std::string(name)); }

void Input::setKey(std::string_view name, bool held) {
  if (held) {
    // Only the insert that really adds the key makes a tap, so repeated reports of a held key
    // count as one press.
    if (rawKeys_.insert(std::string(name)).second) tapped_.insert(std::string(name));
  } else {
    rawKeys_.erase(std::string(name));
  }
}

void Input::releaseSource(std::string_view source) {
  for (auto& [name, sources] : rawAxes_) sources.erase(std::string(source));
  for (auto& [name, holders] : rawButtons_) holders.erase(std::string(source));
}

void Input::beginFrame() {
  covered_ = coverWanted_;
  axes_.clear();
  for (const auto& [name, sources] : rawAxes_) {
    float best = 0;
    // Sources at -0.8 and 0.5 give -0.8; at equal magnitude the source first in name order stays.
    for (const auto& [source, v] : sources)
      if (std::fabs(v) > std::fabs(best)) best = v;
    axes_[name] = best;
  }
  std::set<std::string, std::less<>> nowHeld;
  for (const auto& [name, holders] : rawButtons_)
    if (!holders.empty()) nowHeld.insert(name);
  down_.clear();
  up_.clear();
  // held_ still has the previous frame's buttons here, so both comparisons must come before the
  // move below.
  for (const auto& b : nowHeld)
    if (!held_.count(b)) down_.insert(b);
  for (const auto& b : held_)
    if (!nowHeld.count(b)) up_.insert(b);
  held_ = std::move(nowHeld);

  claimed_.clear();
  allClaimed_ = false;
  keysDown_ = std::move(tapped_);
  tapped_.clear();
  padsDown_ = std::move(padsTapped_);
  padsTapped_.clear();
  keysHeld_ = rawKeys_;
  // A key pressed and released between two frames still reads as held for one.
  keysHeld_.insert(keysDown_.begin(), keysDown_.end());
}

}  // namespace engine

/*
 * Samples the frame rate and steps the device's quality down one level at a time until the
 * display's rate is nearly reached or the lowest level is in use. beginFrame() feeds the judge,
 * then applies, saves and logs its answer.
 */
#include "platform/core/quality_picker.h"

#include <cstdio>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace engine {

void FrameRateJudge::restart() {
  settling_ = kSettle;
  settlingFrames_ = kSettleFrames;
  sampled_ = 0;
  frames_ = 0;
  settled_ = false;
}

std::optional<int> FrameRateJudge::feed(float seconds, int level) {
  if (settled_ || seconds <= 0 || seconds > kLongestFrame) return std::nullopt;
  // Both counts must run out: at 5 fps the half second is over after 3 frames, yet 5 are skipped.
  if (settling_ > 0 || settlingFrames_ > 0) {
    settling_ -= seconds;
    --settlingFrames_;
    return std::nullopt;
  }
  sampled_ += seconds;
  ++frames_;
  if (sampled_ < kSample) return std::nullopt;
  // On a 60 Hz display the bar is 54: 75 frames in 1.5 seconds make 50, so level 2 gives 1.
  lastRate_ = static_cast<float>(frames_) / sampled_;
  // At the lowest level the sample only says what it draws.
  if (lastRate_ >= displayHz_ * kShare || level <= 0) {
    settled_ = true;
    return std::nullopt;
  }
  restart();
  return level - 1;
}

QualityPicker::QualityPicker(World& world, float displayHz, std::string savedKey)
    : judge_(displayHz), savedKey_(std::move(savedKey)) {
  judge_.restart();
  // The last run's choice, when it made one; else the device's own default.
  int saved = world.store().getInt(savedKey_);
  if (auto* device = world.system<Device>(); device && saved > 0) device->adaptQualityLevel(saved - 1);
}

void QualityPicker::beginFrame(World& world) {
  auto* device = world.system<Device>();
  if (!device || device->qualityChosen() || judge_.settled()) return;
  std::optional<int> lower = judge_.feed(world.time().unscaledDeltaTime(), device->qualityLevel());
  // True only on the frame that ends judging, since later ones return above, so the line is logged
  // once.
  if (judge_.settled() && judge_.lastRate() > 0) {
    char kept[120];
    std::snprintf(kept, sizeof kept, "%.0f fps at %s: kept", judge_.lastRate(), device->quality().name.c_str());
    world.log().write("render", kept);
  }
  if (!lower) return;
  device->adaptQualityLevel(*lower);
  world.store().setInt(savedKey_, device->qualityLevel() + 1);
  char line[120];
  // One above the new level is the level just judged, as feed() steps down by one.
  std::snprintf(line, sizeof line, "%.0f fps at %s: %s from now on", judge_.lastRate(),
                device->qualityLevels()[static_cast<size_t>(*lower + 1)].name.c_str(), device->quality().name.c_str());
  world.log().write("render", line);
}

}  // namespace engine

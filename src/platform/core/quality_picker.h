#pragma once

#include <optional>
#include <string>

#include "platform/core/world.h"

// Picks the rendering quality from the frames actually drawn: while the first seconds of a scene
// stay under the display's rate, it steps the quality down a level, and it saves what it chose so
// that the next run starts there. A quality the player chose stands.
namespace engine {

/// The rule, apart from any clock: fed the seconds of each frame, it says when to step down.
class FrameRateJudge {
 public:
  static constexpr float kSettle = 0.5f;     // seconds after a start, or a step, that are not judged
  static constexpr int kSettleFrames = 5;     // and at least this many frames
  static constexpr float kSample = 1.5f;     // seconds of frames judged at a time
  static constexpr float kShare = 0.9f;      // below this share of the display's rate is too slow
  static constexpr float kLongestFrame = 2;  // seconds; a longer frame is a load or a stall, not drawing

  explicit FrameRateJudge(float displayHz) : displayHz_(displayHz > 0 ? displayHz : 60) {}
  /// Starts judging again (a new scene).
  void restart();
  /// One frame of `seconds` drawn at quality `level`: the level to step down to, when the frames
  /// judged so far stay under the display's rate; none while judging goes on or once it is over.
  std::optional<int> feed(float seconds, int level);
  /// Judging is over for this scene: the frames kept up, or a sample at the lowest level is taken.
  bool settled() const { return settled_; }
  /// Frames a second of the last sample judged; 0 before the first.
  float lastRate() const { return lastRate_; }

 private:
  float displayHz_;
  float settling_ = 0;  // seconds of the settling left
  int settlingFrames_ = 0;
  float sampled_ = 0;   // seconds of frames in the current sample
  int frames_ = 0;      // frames in the current sample
  bool settled_ = false;
  float lastRate_ = 0;
};

/// The picker in the world: it judges the frames of each scene from its start and applies and
/// saves under `savedKey` (the level plus one) what the judge chose. Added only where frames are
/// drawn as fast as they can be (a window that a player watches), never to a scripted run.
class QualityPicker : public System {
 public:
  QualityPicker(World& world, float displayHz, std::string savedKey);
  void beginFrame(World& world) override;
  void sceneLoaded(World& world) override { judge_.restart(); }
  const FrameRateJudge& judge() const { return judge_; }

 private:
  FrameRateJudge judge_;
  std::string savedKey_;
};

}  // namespace engine

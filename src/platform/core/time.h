#pragma once

namespace engine {

/// The game's clocks. Game time runs at the time scale; unscaled time is the frame clock.
class Time {
 public:
  static constexpr float kFixedStep = 0.02f;     // seconds of game time per physics step
  static constexpr float kMaxFrameDelta = 0.1f;  // seconds; a longer frame slows the game instead
  static constexpr int kMaxStepsPerFrame = 5;

  /// Game seconds of this frame; inside a physics step, the fixed step.
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedStep; }
  /// Game seconds since start-up.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int frameCount() const { return frameCount_; }
  /// Physics steps taken since start-up.
  long long fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  /// Asks whoever shows the game to hold the picture for `seconds` of real time (a hit-stop). A
  /// request only: the clocks run on, and a run nobody watches never takes it, so it changes no
  /// result.
  void requestHitStop(float seconds) { hitStop_ = seconds > hitStop_ ? seconds : hitStop_; }
  /// The longest hold asked for since the last call, in seconds; 0 when none.
  float takeHitStop() {
    float s = hitStop_;
    hitStop_ = 0;
    return s;
  }

 private:
  friend class World;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  float timeScale_ = 1;
  int frameCount_ = 0;
  long long fixedStepCount_ = 0;
  double accumulator_ = 0;  // game seconds not yet consumed by physics steps
  bool inFixedStep_ = false;
  float hitStop_ = 0;  // seconds of real time asked for, not yet taken
};

}  // namespace engine

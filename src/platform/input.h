#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

/// Axes and buttons by name ("Horizontal", "Vertical"; "Fire", "Jump", "Sprint", "Up", "Down")
/// and keyboard keys by name ("Right", "Left", "Escape", ...). Sources (the on-screen controls,
/// the keyboard, a gamepad, the scenario driver) write raw states at any time; what a frame
/// sees is fixed when the frame begins.
class Input {
 public:
  /// Axis value in [-1, 1]; 0 for an unknown axis.
  float axis(std::string_view name) const;
  /// The button is held in this frame.
  bool button(std::string_view name) const;
  /// The button went down in this frame.
  bool buttonDown(std::string_view name) const;
  bool buttonUp(std::string_view name) const;
  bool key(std::string_view name) const { return keysHeld_.count(std::string(name)) > 0; }
  /// The key went down in this frame.
  bool keyDown(std::string_view name) const { return keysDown_.count(std::string(name)) > 0; }

  /// Sets a source's value for an axis; the frame sees the largest magnitude of all sources.
  void setAxis(std::string_view name, float value, std::string_view source = "script");
  void setButton(std::string_view name, bool held, std::string_view source = "script");
  /// A key press (down, then up) that the next frame sees going down.
  void tapKey(std::string_view name);
  void setKey(std::string_view name, bool held);
  /// A game-controller control going down (named as padControlName gives), seen by the next frame.
  void tapPad(std::string_view control) { padsTapped_.insert(std::string(control)); }
  /// The keys, and the game-controller controls, that went down in this frame.
  const std::set<std::string>& keysGoneDown() const { return keysDown_; }
  const std::set<std::string>& padsGoneDown() const { return padsDown_; }
  /// Releases everything a source holds (a lost focus, a scene change).
  void releaseSource(std::string_view source);

  /// Called by the engine as a frame begins.
  void beginFrame();

 private:
  std::map<std::string, std::map<std::string, float>, std::less<>> rawAxes_;  // axis -> source -> value
  std::map<std::string, std::set<std::string>, std::less<>> rawButtons_;      // button -> sources holding it
  std::map<std::string, float, std::less<>> axes_;
  std::set<std::string, std::less<>> held_, down_, up_;
  std::set<std::string> rawKeys_, tapped_, keysHeld_, keysDown_;
  std::set<std::string> padsTapped_, padsDown_;
};

}  // namespace engine

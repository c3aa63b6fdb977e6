#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

/// What the player last used to play: the on-screen controls show only for touch.
enum class InputDevice { Keyboard, Gamepad, Touch };

/// Axes and buttons by name ("Horizontal", "Vertical"; "Fire", "Jump", "Sprint", "Up", "Down")
/// and keyboard keys by name ("Right", "Left", "Escape", ...). Sources (the on-screen controls,
/// the keyboard, a gamepad, the scenario driver) write raw states at any time; what a frame
/// sees is fixed when the frame begins.
///
/// While the game is covered (a full-screen ad on screen) it reads every axis as 0 and no
/// button or key at all; the states carry on underneath, so that nothing seems to go down when
/// the cover lifts. What covers the game reads the keys through coverKeyDown.
class Input {
 public:
  /// Axis value in [-1, 1]; 0 for an unknown axis.
  float axis(std::string_view name) const;
  /// The button is held in this frame.
  bool button(std::string_view name) const;
  /// The button went down in this frame.
  bool buttonDown(std::string_view name) const;
  bool buttonUp(std::string_view name) const;
  bool key(std::string_view name) const { return !covered_ && keysHeld_.count(std::string(name)) > 0; }
  /// The key went down in this frame.
  bool keyDown(std::string_view name) const { return !covered_ && keysDown_.count(std::string(name)) > 0; }

  /// Covers the game at once; an uncover takes effect as the next frame begins, so that the
  /// rest of the frame in which the cover goes sees none of the keys pressed under it.
  void setCovered(bool covered);
  bool covered() const { return covered_; }
  /// The key went down in this frame, covered or not: for what covers the game.
  bool coverKeyDown(std::string_view name) const { return keysDown_.count(std::string(name)) > 0; }

  /// Sets a source's value for an axis; the frame sees the largest magnitude of all sources.
  void setAxis(std::string_view name, float value, std::string_view source = "script");
  void setButton(std::string_view name, bool held, std::string_view source = "script");
  /// A key press (down, then up) that the next frame sees going down.
  void tapKey(std::string_view name);
  void setKey(std::string_view name, bool held);
  /// A game-controller control going down (named as padControlName gives), seen by the next frame.
  void tapPad(std::string_view control) { padsTapped_.insert(std::string(control)); }
  /// The keys, and the game-controller controls, that went down in this frame.
  const std::set<std::string>& keysGoneDown() const { return covered_ ? kNone : keysDown_; }
  const std::set<std::string>& padsGoneDown() const { return covered_ ? kNone : padsDown_; }
  /// Marks a key of this frame as answered by a component (a screen that browses with the
  /// arrows, a list waiting for a key to bind), so that the menu focus leaves it alone.
  void claimKey(std::string_view name) { claimed_.insert(std::string(name)); }
  /// Claims every key and game-controller control of this frame.
  void claimAllKeys() { allClaimed_ = true; }
  bool keyClaimed(std::string_view name) const { return allClaimed_ || claimed_.count(std::string(name)) > 0; }
  /// Releases everything a source holds (a lost focus, a scene change).
  void releaseSource(std::string_view source);

  /// The kind of device the player last pressed or moved; a touch or a mouse press counts as
  /// touch, since both drive the on-screen controls. Keyboard until anything is used.
  InputDevice lastDevice() const { return lastDevice_; }
  void noteDevice(InputDevice device) { lastDevice_ = device; }

  /// Called by the engine as a frame begins.
  void beginFrame();

 private:
  static const std::set<std::string> kNone;

  std::map<std::string, std::map<std::string, float>, std::less<>> rawAxes_;  // axis -> source -> value
  std::map<std::string, std::set<std::string>, std::less<>> rawButtons_;      // button -> sources holding it
  std::map<std::string, float, std::less<>> axes_;
  std::set<std::string, std::less<>> held_, down_, up_;
  std::set<std::string> rawKeys_, tapped_, keysHeld_, keysDown_;
  std::set<std::string> padsTapped_, padsDown_;
  std::set<std::string> claimed_;  // keys answered this frame (claimKey)
  bool allClaimed_ = false;
  InputDevice lastDevice_ = InputDevice::Keyboard;
  bool covered_ = false;       // what the game sees now
  bool coverWanted_ = false;   // what the next frame will see
};

}  // namespace engine

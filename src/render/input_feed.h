#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>

#include "platform/canvas/canvas.h"
#include "platform/canvas/input_bindings.h"
#include "platform/core/world.h"

// Feeds the window's keyboard, gamepads, mouse and touch into the game: keys and pads into the
// input facility through the bindings table, the mouse and fingers into the canvas's pointers.
namespace render {

/// Our key name for an SDL key ("W", "Up", "LeftShift", "Escape", "F11", ...); empty for keys
/// the game has no name for.
std::string keyName(SDL_Keycode key);

class InputFeed {
 public:
  explicit InputFeed(engine::World& world) : world_(world) {}
  ~InputFeed();

  /// Window pixels per event coordinate unit (the drawable size over the window size).
  void setPixelScale(float x, float y) { scaleX_ = x, scaleY_ = y; }
  void setScreenSize(int width, int height) { width_ = width, height_ = height; }

  /// Takes one SDL event.
  void handle(const SDL_Event& event);
  /// Writes what the keyboard and the pads hold into the input; once a frame, before it runs.
  void update();
  /// Lets go of every key, pad control and pointer (the window lost the focus).
  void releaseAll();

 private:
  engine::Vec2 mousePoint(int x, int y) const {
    return {static_cast<float>(x) * scaleX_, static_cast<float>(y) * scaleY_};
  }
  int fingerPointer(SDL_FingerID id, bool make);

  engine::World& world_;
  std::set<std::string, std::less<>> keysHeld_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_JoystickID, engine::GamepadState> padStates_;  // as of the last update, for presses
  std::map<SDL_FingerID, int> fingers_;  // finger -> canvas pointer id (1, 2, ...)
  float scaleX_ = 1, scaleY_ = 1;
  int width_ = 1280, height_ = 720;
};

}  // namespace render

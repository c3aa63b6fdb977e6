#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/core/world.h"
#include "render/canvas_draw.h"
#include "render/input_feed.h"
#include "render/renderer.h"

namespace render {

/// The desktop window: an SDL window with an OpenGL 3.3 core context, the 3D view and the
/// canvas drawn into it, keyboard, mouse, touch and gamepads feeding the world's input.
/// F11 toggles full screen, F12 saves a screenshot, F3 shows frame statistics. Losing the
/// focus pauses the game and its sound unless a scenario drives the world.
class Window {
 public:
  /// `scripted`: a scenario drives the world, so live input is ignored and focus never pauses.
  Window(engine::World& world, bool scripted) : world_(world), feed_(world), scripted_(scripted) {}
  ~Window() { close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and its GL context; false with `error` set when either cannot be made.
  bool open(std::string& error);
  void close();

  /// Handles the events waiting; false once the window was closed.
  bool pumpEvents();
  /// Writes the keyboard and pads into the input for the coming frame.
  void feedInput() { feed_.update(); }
  /// Draws the world as it is now into the back buffer; `dt` in seconds, for the canvas.
  void draw(float dt);
  /// Shows the back buffer, saving it first when F12 asked for it.
  void present();
  /// Counts of the last frame drawn, canvas included.
  const FrameStats& stats() const { return renderer_.stats(); }
  /// Writes the back buffer to a PNG; an error message, or empty on success.
  std::string saveBackBuffer(const std::string& path);

  /// Seconds on a steady clock, for timing frames.
  static double clock();
  /// Frames a second the window's display shows; 60 when the display does not say.
  float displayRate() const;
  /// Keeps to about 60 frames a second when vertical sync was asked for but is not available;
  /// `frameStart` is the clock() when the frame began.
  void pace(double frameStart);

 private:
  void applyDeviceSettings();
  void focusLost();
  void focusGained();
  void refreshSize();

  engine::World& world_;
  InputFeed feed_;
  bool scripted_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  Renderer renderer_;
  CanvasDrawer canvas_;
  int width_ = 0, height_ = 0;  // drawable pixels
  bool fullscreen_ = false;
  bool screenshotRequested_ = false;
  bool showStats_ = false;

  int swapInterval_ = -2;  // what was last asked of SDL (-2: nothing yet)
  bool vsyncWorks_ = true;
  int keepScreenOn_ = -1;

  bool pausedForFocus_ = false;
  float savedTimeScale_ = 1;
  bool savedAudioPaused_ = false;

  double statsSince_ = 0;
  int statsFrames_ = 0;
  std::string statsLine_;
};

}  // namespace render

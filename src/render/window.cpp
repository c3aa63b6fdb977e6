/*
 * Owns the SDL window and its GL context and provides the steps of a frame around them. Events are
 * pumped into the input feed, the world and its canvas are drawn, the back buffer is saved if
 * asked for and then swapped, and a sleep stands in for vsync where that was refused. Drawing
 * needs a successful open(), since everything GL hangs on the context made there. The drawable
 * size is read again with each event pump and is shared by drawing, input and screenshots.
 */
#include "render/window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas_system.h"
#include "platform/core/device.h"
#include "render/gl.h"
#include "render/screenshot.h"

namespace render {

namespace {

// In window units, not pixels: on a high-DPI display the drawable can be larger, which
// refreshSize() measures.
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
#ifdef __EMSCRIPTEN__
constexpr GlslDialect kDialect = GlslDialect::Es300;
constexpr const char* kContextName = "no WebGL 2 context";
#else
constexpr GlslDialect kDialect = GlslDialect::Desktop330;
constexpr const char* kContextName = "no OpenGL 3.3 core context";
#endif

}  // namespace

// A failure returns without undoing the earlier steps. window_, context_ and videoStarted_ record
// how far it got, and close() releases according to them.
bool Window::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
#ifdef __EMSCRIPTEN__
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the 3D view has its own depth buffer
  window_ = SDL_CreateWindow("Stomptown", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth, kDefaultHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string(kContextName) + ": " + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
#ifndef __EMSCRIPTEN__
  // Makes GLEW load entry points by asking for them, even where a core context does not list their
  // extensions.
  glewExperimental = GL_TRUE;
  GLenum glew = glewInit();
  // On an EGL context GLEW reports that it found no GLX display, yet every entry point loads.
  if (glew != GLEW_OK && !(glew == GLEW_ERROR_NO_GLX_DISPLAY && glCreateShader && glDrawElementsInstanced)) {
    error = std::string("cannot load the OpenGL functions: ") + reinterpret_cast<const char*>(glewGetErrorString(glew));
    return false;
  }
  glGetError();  // GLEW's probing may leave an error behind
#endif
  if (!renderer_.init(kDialect, error)) return false;
  std::string note;
  if (!canvas_.init(kDialect, note)) {
    error = note;
    return false;
  }
  // A note left after a successful init is a message, not a failure, so it is logged and opening
  // goes on.
  if (!note.empty()) world_.log().write("render", note);
  world_.log().write("render", std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  refreshSize();
  applyDeviceSettings();
  return true;
}

// Works backwards through open(): GL objects go while their context still exists, then the
// context, then the window. Each handle is cleared, so a second call does nothing.
void Window::close() {
  if (context_) {
    canvas_.shutdown();
    renderer_.shutdown();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  // Sound lives on with the world, so only the window's part of SDL is shut.
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    videoStarted_ = false;
  }
}

// Drawing works in pixels while SDL reports window units, so the feed gets the ratio: 2560 pixels
// across a 1280-unit window is a scale of 2. Sizes are held to at least 1, which keeps zero out of
// whatever divides by them.
void Window::refreshSize() {
  int w = 0, h = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  SDL_GetWindowSize(window_, &ww, &wh);
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  feed_.setScreenSize(width_, height_);
  feed_.setPixelScale(ww > 0 ? static_cast<float>(width_) / ww : 1, wh > 0 ? static_cast<float>(height_) / wh : 1);
  if (auto* canvas = world_.system<engine::CanvasSystem>())
    canvas->setScreenSize(static_cast<float>(width_), static_cast<float>(height_));
}

// Runs with each event pump, so the last applied values are remembered and SDL is called just when
// one changes. Without a Device system, vsync is on and the screen saver stays allowed.
void Window::applyDeviceSettings() {
  auto* device = world_.system<engine::Device>();
  int wanted = !device || device->vsync() ? 1 : 0;
  if (wanted != swapInterval_) {
    swapInterval_ = wanted;
#ifdef __EMSCRIPTEN__
    // The browser draws on its animation frames whatever the setting says.
    vsyncWorks_ = true;
#else
    // False just when an interval of 1 was refused; pace() then limits the frame rate itself.
    // Vsync switched off counts as working, so no limit is applied.
    vsyncWorks_ = SDL_GL_SetSwapInterval(wanted) == 0 || wanted == 0;
#endif
  }
  int keepOn = device && device->keepScreenOn() ? 1 : 0;
  if (keepOn != keepScreenOn_) {
    keepScreenOn_ = keepOn;
    if (keepOn) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
}

// Minimising can bring two events for one loss of focus. The second must be ignored, or the saved
// time scale would be overwritten with the 0 set here and the game would stay frozen after
// resuming.
void Window::focusLost() {
  if (scripted_ || pausedForFocus_) return;
  pausedForFocus_ = true;
  savedTimeScale_ = world_.time().timeScale();
  world_.time().setTimeScale(0);
  if (auto* audio = world_.system<engine::AudioSystem>()) {
    savedAudioPaused_ = audio->paused();
    audio->setPaused(true);
  }
  feed_.releaseAll();
  world_.log().write("render", "window lost the focus: paused");
}

void Window::focusGained() {
  if (!pausedForFocus_) return;
  pausedForFocus_ = false;
  // Only undo our own pause: a pause panel opened meanwhile keeps its time scale.
  if (world_.time().timeScale() == 0) world_.time().setTimeScale(savedTimeScale_);
  // Sound that was already paused before the focus went stays paused.
  if (auto* audio = world_.system<engine::AudioSystem>(); audio && !savedAudioPaused_) audio->setPaused(false);
  world_.log().write("render", "window has the focus again: resumed");
}

// Returns false once a quit event was seen, but still empties the queue and applies size and
// settings first.
bool Window::pumpEvents() {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: focusLost(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: focusGained(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: refreshSize(); break;
        default: break;
      }
    }
    // Key repeats are dropped, or holding F11 would flip the window back and forth.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.sym == SDLK_F11) {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        refreshSize();
      } else if (e.key.keysym.sym == SDLK_F12) {
        // Just a request: present() takes the picture, once the frame is complete.
        screenshotRequested_ = true;
      } else if (e.key.keysym.sym == SDLK_F3) {
        showStats_ = !showStats_;
      }
    }
    // A scripted run takes no input from real events, though the function keys above still work.
    if (!scripted_) feed_.handle(e);
  }
  refreshSize();
  applyDeviceSettings();
  return open;
}

void Window::draw(float dt) {
  renderer_.render(world_, width_, height_);
  // A reference, so the canvas calls added below end up in the renderer's own statistics.
  FrameStats& stats = renderer_.stats();
  stats.canvasDrawCalls = canvas_.draw(world_, width_, height_, dt, showStats_ ? statsLine_ : std::string());
  stats.drawCalls += stats.canvasDrawCalls;

  ++statsFrames_;
  double now = world_.time().unscaledTime();
  // The line is rebuilt every half second at most. The frame rate is an average over that time, 30
  // frames in 0.5 s giving 60 fps, while the other figures are those of the latest frame.
  if (now - statsSince_ >= 0.5) {
    char line[160];
    std::snprintf(line, sizeof line, "%.0f fps  %d draw calls (%d scene, %d shadow, %d ui)  %u instances  %u culled  %dx%d",
                  statsFrames_ / (now - statsSince_), stats.drawCalls, stats.sceneDrawCalls, stats.shadowDrawCalls,
                  stats.canvasDrawCalls, stats.instances, stats.culled, stats.sceneWidth, stats.sceneHeight);
    statsLine_ = line;
    statsSince_ = now;
    statsFrames_ = 0;
  }
}

void Window::present() {
  if (screenshotRequested_) {
    screenshotRequested_ = false;
    std::string path = screenshotPath();
    std::string error = saveScreenshot(path, width_, height_);
#ifdef __EMSCRIPTEN__
    if (error.empty()) error = offerDownload(path);
    std::string line = error.empty() ? "screenshot offered as a download" : "screenshot not saved: " + error;
#else
    std::string line = error.empty() ? "screenshot saved to " + path : "screenshot not saved: " + error;
#endif
    world_.log().write("render", line);
    std::fprintf(stderr, "stomptown: %s\n", line.c_str());
  }
  // Comes after the screenshot because the back buffer's contents are undefined once swapped.
  SDL_GL_SwapWindow(window_);
}

// `frameStart` must come from clock(), as the two are subtracted.
void Window::pace(double frameStart) {
#ifdef __EMSCRIPTEN__
  // The browser calls each frame from its animation loop, which keeps the pace.
  (void)frameStart;
  return;
#endif
  if (vsyncWorks_ || swapInterval_ != 1) return;
  double spent = clock() - frameStart;
  constexpr double kFrame = 1.0 / 60.0;
  // With 5 ms spent of 16.67, the remaining 11.67 is cut to an 11 ms sleep: whole milliseconds,
  // rounded down.
  if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000));
}

float Window::displayRate() const {
  SDL_DisplayMode mode{};
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<float>(mode.refresh_rate);
  // Also the answer without a window, or when SDL gives a rate of 0, meaning unknown.
  return 60;
}

std::string Window::saveBackBuffer(const std::string& path) { return saveScreenshot(path, width_, height_); }

// Seconds from an arbitrary start, so just differences between two calls mean anything.
double Window::clock() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace render

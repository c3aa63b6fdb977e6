#pragma once

#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

// A watched demo shows the autopilot's hands on the level's on-screen controls: the touch
// stick's knob leans where the autopilot's stick points, and the buttons it holds or presses
// show pressed. It only changes how the controls look (the knob's place, the images' colours),
// never what they feed, so the game plays exactly as without it.
namespace app::pilot {

class ControlsMirror {
 public:
  static constexpr float kPressShown = 0.2f;  // seconds a tap shows pressed, so that it can be seen
  /// How a pressed control looks: its own colour darkened and nearly opaque, whether it is a
  /// white touch button or a coloured attack button.
  static constexpr engine::Color pressedLook(engine::Color own) {
    return {own.r * 0.55f, own.g * 0.55f, own.b * 0.55f, own.a > 0.9f ? own.a : 0.9f};
  }

  explicit ControlsMirror(engine::World& world) : world_(world) {}
  ~ControlsMirror() { restoreAll(); }

  /// After the autopilot's step: moves the knob and shows pressed what is held or was just pressed.
  /// `seconds` is the time since the last call.
  void show(float seconds);

 private:
  struct Lit {
    engine::Ref<engine::Image> image;
    engine::Color color;  // its own colour, put back when it goes out
    float left = 0;       // seconds it shows pressed without being held
  };

  void showStick(engine::GameObject& controls);
  void press(engine::Image* image, float seconds);
  void restoreAll();

  engine::World& world_;
  std::vector<Lit> lit_;
};

}  // namespace app::pilot

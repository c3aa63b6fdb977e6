#pragma once

#include <string>
#include <vector>

#include "platform/canvas/canvas_system.h"
#include "platform/core/world.h"
#include "render/shaders.h"

struct ImFont;
struct ImDrawList;

// Draws the world's canvases over the 3D view with Dear ImGui's draw lists: images (colours,
// fills, procedural sprites), texts with their markup, and through them the buttons, sliders,
// on-screen joystick and buttons, score pop-ups and the HUD.
namespace render {

class CanvasDrawer {
 public:
  CanvasDrawer();
  ~CanvasDrawer();
  CanvasDrawer(const CanvasDrawer&) = delete;
  CanvasDrawer& operator=(const CanvasDrawer&) = delete;

  /// Makes the ImGui context, the fonts and the GL backend; needs a current context.
  bool init(GlslDialect dialect, std::string& error);
  void shutdown();

  /// Lays out and draws every canvas for a framebuffer of `width` by `height` pixels, and
  /// `overlay` (a line of figures for developers) in the top left corner when not empty.
  /// Returns the number of draw calls it made.
  int draw(engine::World& world, int width, int height, float dt, const std::string& overlay = {});

 private:
  struct Face {
    float size;
    ImFont* regular;
    ImFont* bold;
  };
  ImFont* font(float pixels, bool bold) const;
  void drawImage(ImDrawList& dl, const engine::CanvasElement& e);
  void drawText(ImDrawList& dl, const engine::CanvasElement& e);
  /// A frame around the button that keys or a controller have focused.
  void drawFocus(ImDrawList& dl, engine::World& world, const std::vector<engine::CanvasElement>& elements);

  bool ready_ = false;
  std::vector<Face> faces_;  // by increasing size
  std::vector<engine::CanvasElement> fallbackLayout_;
};

}  // namespace render

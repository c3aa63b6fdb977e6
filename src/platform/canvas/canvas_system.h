#pragma once

#include <array>
#include <deque>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/key_focus.h"
#include "platform/core/world.h"

// Laying out the canvases for a screen, and routing pointers to their controls.
namespace engine {

/// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// This map after `o`.
  Affine2 operator*(const Affine2& o) const;
  /// The inverse; false when the map squashes everything onto a line or a point.
  bool invert(Affine2& out) const;
  float determinant() const { return a * d - b * c; }
};

/// One object of a canvas, laid out for a screen: what to draw and where.
struct CanvasElement {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;  // the root canvas it belongs to
  const Image* image = nullptr;    // the object's enabled image, if any
  const Text* text = nullptr;      // the object's enabled text, if any
  Rect rect;                       // in the element's layout space: reference pixels, y up
  Affine2 toScreen;                // layout space to screen pixels (from the top left, y down)
  Color tint = Color::white();     // from a Button on the object: multiply the image's colour
  int depth = 0;                   // 0 for the canvas root

  /// Screen pixels per reference pixel here, local scales included (for font sizes).
  float scale() const;
  /// The rectangle is turned on screen (draw it from its corners).
  bool rotated() const { return b() != 0 || c() != 0; }
  /// Screen corners: top left, top right, bottom right, bottom left, as the control reads.
  std::array<Vec2, 4> corners() const;
  /// The smallest screen rectangle holding the corners (x, y from the top left).
  Rect bounds() const;
  /// Whether a screen point lies on the rectangle.
  bool contains(Vec2 screen) const;
  /// A screen point in layout space; false when the control is squashed flat.
  bool toLocal(Vec2 screen, Vec2& local) const;

 private:
  float b() const { return toScreen.b; }
  float c() const { return toScreen.c; }
};

/// Lays out every active root canvas for a screen of this size, in draw order: canvases by
/// sort order (ties in hierarchy order), then each canvas's active objects depth first, parents
/// before children and later siblings after earlier ones. An object without a RectTransform
/// fills its parent. Reuses `out`'s storage.
void layoutCanvases(const World& world, float screenWidth, float screenHeight, std::vector<CanvasElement>& out);

/// The object that pointer events at a screen point go to in a layout: the topmost enabled
/// raycast-target image or text there, or the nearest of its parents that handles pointer
/// events; null for none.
GameObject* targetIn(const std::vector<CanvasElement>& elements, Vec2 screen);

/// The canvas facility: screen size, layout, hit testing and pointer routing. The front end
/// feeds it mouse and touch positions in screen pixels; headless runs use 1280x720.
class CanvasSystem : public System {
 public:
  static constexpr int kMouse = 0;

  explicit CanvasSystem(World& world) : world_(world) {}

  void setScreenSize(float width, float height);
  Vec2 screenSize() const { return screen_; }

  /// The canvases laid out for the current screen size; valid until the next call or change
  /// to the hierarchy.
  const std::vector<CanvasElement>& layout();

  /// The object of the topmost enabled raycast-target image or text under the point, or null.
  GameObject* hitTest(Vec2 screen);
  /// The object that pointer events at this point go to (see Component::handlesPointerEvents).
  GameObject* targetAt(Vec2 screen);

  void pointerDown(Vec2 screen, int pointerId = kMouse);
  void pointerMove(Vec2 screen, int pointerId = kMouse);
  void pointerUp(Vec2 screen, int pointerId = kMouse);
  /// Ends a press without a click (focus lost, a touch cancelled).
  void cancelPointer(int pointerId);
  void cancelAllPointers();
  /// Whether a pointer is held on a control.
  bool isPressing(int pointerId) const;

  /// The focus that keys and a game controller move on the menus.
  const KeyFocus& focus() const { return focus_; }

  void update(World& world) override;
  void sceneUnloading(World& world) override { cancelAllPointers(); }

 private:
  struct Pointer {
    int id = 0;
    Ref<GameObject> pressed;  // what the pointer went down on
    Ref<GameObject> hovered;  // what it is over
    Vec2 position;
  };
  Pointer& pointer(int id);
  void hover(Pointer& p, GameObject* now);
  void drag(Pointer& p);

  World& world_;
  Vec2 screen_{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  std::vector<CanvasElement> elements_;
  std::deque<Pointer> pointers_;  // a deque: references stay valid while events run
  KeyFocus focus_;
};

}  // namespace engine

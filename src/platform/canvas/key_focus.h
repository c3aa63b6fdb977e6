#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/flat.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

// Menus played with keys or a game controller. On the canvases marked keyFocus, the arrows (the
// d-pad, the left stick) move a focus to the nearest button in that direction on screen, Enter
// (A) presses the focused button and Escape (B) the topmost back control (Button::cancel).
// Only the buttons a click could reach take part: shown, interactable, on screen and not covered
// by a panel above them. Until an arrow picks one, the focus rests on the reachable button
// nearest the screen's centre; a picked button that a panel covers gives the focus up, and takes
// it back once it can be reached again (a closed dialog returns the focus to its opener).
namespace engine {

class World;
struct CanvasElement;

class KeyFocus {
 public:
  static constexpr size_t kRemembered = 8;  // covered choices kept to return to
  enum class Direction { Up, Down, Left, Right };

  /// A reachable button: its object and its screen rectangle (pixels, y down).
  struct Target {
    GameObject* object = nullptr;
    Rect bounds;
    bool cancel = false;
    bool isDefault = false;
  };

  /// Finds the focus in the frame's layout `elements` and, with `readKeys`, acts on this frame's
  /// keys; after the components' update, so that a key a component claimed (Input::claimKey) is
  /// left alone. True when a key pressed a button (which may have changed the layout).
  bool update(World& world, const std::vector<CanvasElement>& elements, Vec2 screen, bool readKeys = true);

  /// The focused button's object; null when no menu button can be reached.
  GameObject* focused() const { return focused_.get(); }
  /// The focus is worth drawing: a button has it and the player last used keys or a controller.
  bool shown(World& world) const;

  /// The target that an arrow in `direction` moves to from `from`, or -1 when none lies that way:
  /// the one ahead with the smallest gap along the direction plus twice the gap across it.
  static int nextInDirection(const std::vector<Target>& targets, int from, Direction direction);
  /// A dialog's default answer (Button::isDefault) when one can be reached, else the target
  /// nearest the screen's centre; on a tie a back control, else the earlier one. -1 for none.
  static int restingPlace(const std::vector<Target>& targets, Vec2 screen);

 private:
  Ref<GameObject> focused_;  // what has the focus this frame
  Ref<GameObject> picked_;   // what an arrow chose, while it can be reached
  std::vector<Ref<GameObject>> lost_;  // what arrows chose before panels covered it, oldest first
};

}  // namespace engine

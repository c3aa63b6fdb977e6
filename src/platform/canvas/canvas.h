#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/flat.h"

// The canvas model: screen-space interface drawn by the front end over the 3D view.
//
// Units are reference pixels of a 1280x720 screen, x to the right and y up, as everywhere else
// in the engine. A `Canvas` on a top-level object makes that object the root of one canvas; its
// descendants are its controls, laid out by their `RectTransform`s (see canvas_layout.h), drawn
// parents first and later siblings on top. Panels are plain objects shown and hidden with
// setActive; a hidden object and everything under it is neither drawn nor hit.
namespace engine {

/// The root of one screen-space canvas. Its rectangle is the whole screen.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
  /// 0 scales with the screen's width, 1 with its height; between, a geometric blend of the two.
  float matchWidthOrHeight = 0.5f;
  /// Canvases draw in increasing order (ties in hierarchy order); a higher one is hit first.
  int sortOrder = 0;
  /// A menu: the arrows move a focus between its buttons, Enter presses the focused one and
  /// Escape its back control (see KeyFocus). Off for a level's HUD, where the arrows steer.
  bool keyFocus = false;

  /// Screen pixels per reference pixel on a screen of this size.
  float scaleFactor(float screenWidth, float screenHeight) const;
};

/// Where a control sits in its parent's rectangle. The anchors are fractions of the parent's
/// rectangle (0..1, from its bottom left); equal anchors pin the control to one point of the
/// parent, different ones stretch it between two. The control's position is its object's
/// Transform localPosition x and y: the offset of its pivot from the anchor point, in reference
/// pixels. So tweens and scripts that move the object in local space move the control. The
/// object's local rotation about z (positive turns counter-clockwise on screen) and local scale
/// x, y apply about the pivot, to the control and everything under it.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};     // 0..1 of the control's own rectangle
  Vec2 sizeDelta{100, 100};   // size beyond the anchors' span, reference pixels

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 position);

  /// Pins to one point of the parent: anchors and pivot at `anchor`, at `offset`, of `size`.
  void place(Vec2 anchor, Vec2 offset, Vec2 size);
  /// Fills the parent, inset by `inset` reference pixels on every side.
  void stretch(float inset = 0);
};

/// How an image shows a fill amount below 1.
enum class FillMethod {
  Horizontal,  // from the left edge
  Vertical,    // from the bottom edge
  Radial,      // clockwise from twelve o'clock, as a pie
};

/// A picture on the canvas: a colour or a sprite, optionally filled only in part.
class Image : public Component {
 public:
  Color color;
  std::string sprite;         // name of a sprite made by content; empty: plain colour
  FillMethod fillMethod = FillMethod::Horizontal;
  bool raycastTarget = true;  // takes pointer hits (and so blocks what lies beneath)
  bool preserveAspect = false;  // a sprite keeps its proportions inside the rectangle

  float fillAmount() const { return fillAmount_; }
  /// Kept in 0..1 (a NaN reads as 0).
  void setFillAmount(float amount) { fillAmount_ = amount >= 0 ? std::min(amount, 1.0f) : 0.0f; }
  std::optional<Value> inspect() const override { return Value{fillAmount_}; }

 private:
  float fillAmount_ = 1;
};

/// Where text sits inside its rectangle.
enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// A line or block of text on the canvas. The text may carry inline markup: <b>...</b>,
/// <size=N>...</size> (reference pixels) and <color=#RRGGBB[AA]>...</color>; see richTextRuns.
class Text : public Component {
 public:
  std::string text;
  float fontSize = 28;  // reference pixels
  Color color;
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  bool wrap = true;            // break lines at the rectangle's width; else overflow
  bool raycastTarget = false;  // labels let pointers through to the control beneath

  std::optional<Value> inspect() const override { return Value{text}; }
};

/// A stretch of text with one look, from a text's markup.
struct TextRun {
  std::string text;
  float fontSize = 28;
  bool bold = false;
  Color color;
};

/// Splits `text` at its markup into runs, starting from the given look. Tags that are not
/// understood, or not closed, are kept as plain text.
std::vector<TextRun> richTextRuns(std::string_view text, float fontSize, bool bold, Color color);

}  // namespace engine

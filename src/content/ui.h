#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/object.h"
#include "platform/canvas/on_screen_controls.h"
#include "platform/core/world.h"

// Builders for canvas content: what the menu screens and the HUD are made of. Every object made
// here has a RectTransform; text and images fill their parent unless placed. Positions and sizes
// are reference pixels of the 1280x720 canvas, y up:
//
//   engine::GameObject& canvas = content::makeCanvas(world);
//   engine::GameObject& panel = content::makePanel(canvas, "PausePanel");
//   engine::Button& resume = content::makeButton(panel, "Resume", "RESUME", dialogue, "Resume_btn");
//   content::place(resume, content::kCenter, {0, -120}, {320, 90});
namespace content {

// Anchor points of the parent's rectangle, for `place`.
inline constexpr engine::Vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};
inline constexpr engine::Vec2 kLeft{0, 0.5f}, kCenter{0.5f, 0.5f}, kRight{1, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};

// Colours the screens share.
inline constexpr engine::Color kCoinGold{1.0f, 0.78f, 0.2f, 1};  // coins and the things they buy
inline constexpr engine::Color kShade{0, 0, 0, 0.55f};           // see-through backing of a counter or banner

/// A new canvas root (a top-level object with a Canvas), named "Canvas" unless told otherwise.
engine::GameObject& makeCanvas(engine::World& world, int sortOrder = 0, std::string name = "Canvas");
/// A canvas of a menu screen: the arrow keys and a game controller's d-pad move a focus between
/// its buttons, Enter presses the focused one and Escape its back control.
engine::GameObject& makeMenuCanvas(engine::World& world, int sortOrder = 0, std::string name = "Canvas");

/// An empty object under `parent` that fills it (a group to show and hide).
engine::GameObject& makeGroup(engine::GameObject& parent, std::string name);
/// A panel: a group with a full-size backdrop that takes the pointer, so what lies beneath
/// cannot be clicked through it.
engine::GameObject& makePanel(engine::GameObject& parent, std::string name, engine::Color backdrop = {0, 0, 0, 0.6f});

engine::Text& makeText(engine::GameObject& parent, std::string name, std::string text, float fontSize = 28);
/// Text placed as by `place`, in `color`.
engine::Text& makeLabel(engine::GameObject& parent, std::string name, std::string text, float fontSize,
                        engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size,
                        engine::Color color = engine::Color::white());
/// Makes the text bold and hands it back: `bold(makeLabel(...))`.
engine::Text& bold(engine::Text& text);
engine::Image& makeImage(engine::GameObject& parent, std::string name, engine::Color color);
engine::Image& makeImage(engine::GameObject& parent, std::string name, std::string sprite, engine::Color color);
/// A sprite that keeps its aspect and lets the pointer through, placed as by `place`.
engine::Image& makeIcon(engine::GameObject& parent, std::string name, std::string sprite, engine::Color color,
                        engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size);
/// An image that shows a fill amount (progress and health bars), starting at `fill`.
engine::Image& makeBar(engine::GameObject& parent, std::string name, engine::Color color, float fill = 0,
                       engine::FillMethod method = engine::FillMethod::Horizontal);

/// A rounded button with a centred label (the label object is "Text"); not bound to anything.
engine::Button& makeButton(engine::GameObject& parent, std::string name, std::string label);
/// A button whose click runs `operation` of `target` (with `argument` for an operation that takes one).
engine::Button& makeButton(engine::GameObject& parent, std::string name, std::string label, engine::Component& target,
                           std::string operation, engine::Value argument = {});
/// A horizontal slider with a background, a fill ("Fill") and a handle ("Handle").
engine::Slider& makeSlider(engine::GameObject& parent, std::string name, float value = 0);

/// The on-screen stick: a ring with a knob ("Knob"), feeding "Horizontal" and "Vertical".
engine::Joystick& makeJoystick(engine::GameObject& parent, std::string name, float diameter = 220);
/// A round on-screen button that holds input button `buttonName` while pressed.
engine::InputButton& makeInputButton(engine::GameObject& parent, std::string name, std::string buttonName,
                                     std::string label, float diameter = 130);

/// Pins the object to one anchor point of its parent at `offset` from it, of `size`; the
/// anchor is also the pivot, so kTopRight with offset (-20, -20) keeps 20 pixels off the corner.
engine::RectTransform& place(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size);
engine::RectTransform& place(engine::Component& control, engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size);
/// Stretches the object over its parent, inset by `inset` on every side.
engine::RectTransform& stretch(engine::GameObject& object, float inset = 0);
/// The object's RectTransform, added when it has none.
engine::RectTransform& rectOf(engine::GameObject& object);

// Names of the procedural sprites that content defines in engine::SpriteLibrary::global() (see
// platform/canvas/sprite.h for how each kind is drawn).
inline constexpr const char* kSpriteRoundedRect = "rounded_rect";
inline constexpr const char* kSpritePill = "pill";
inline constexpr const char* kSpriteCircle = "circle";
inline constexpr const char* kSpriteRing = "ring";
inline constexpr const char* kSpriteStar = "star";
inline constexpr const char* kSpriteCoin = "coin";
inline constexpr const char* kSpriteLock = "lock";
inline constexpr const char* kSpriteArrowLeft = "arrow_left";
inline constexpr const char* kSpriteArrowRight = "arrow_right";
inline constexpr const char* kSpriteArrowUp = "arrow_up";
inline constexpr const char* kSpriteArrowDown = "arrow_down";
inline constexpr const char* kSpriteCheck = "check";
inline constexpr const char* kSpriteCross = "cross";
inline constexpr const char* kSpritePause = "pause";
inline constexpr const char* kSpritePlay = "play";
inline constexpr const char* kSpriteSoundOn = "sound_on";
inline constexpr const char* kSpriteSoundOff = "sound_off";
inline constexpr const char* kSpriteDino = "dino";
inline constexpr const char* kSpriteGorilla = "gorilla";
inline constexpr const char* kSpriteSnake = "snake";

}  // namespace content

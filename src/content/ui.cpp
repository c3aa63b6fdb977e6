/*
 * Builds the object trees behind canvas screens: panels, text, images, buttons, sliders and touch
 * controls. Below the canvas root, every builder goes through makeChild, which gives the new
 * object a RectTransform stretched over its parent; the builder then adds components and, for
 * controls, swaps the stretch for a default position and size. Richer builders are layered on
 * plainer ones, as makeIcon is on makeImage. Callers may place or stretch a result again, because
 * both rewrite the one RectTransform that rectOf finds.
 */
#include "content/ui.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace {

// Takes the world from the parent, so a child lands in the same world. The stretch is the starting
// layout that a later place call replaces.
GameObject& makeChild(GameObject& parent, std::string name) {
  GameObject& o = parent.world().createObject(std::move(name), &parent);
  o.addComponent<RectTransform>().stretch();
  return o;
}

// Shared by button faces and the slider's fill, so a change here recolours both.
constexpr Color kButtonColor{1.0f, 0.78f, 0.18f, 1};
constexpr Color kLabelColor{0.15f, 0.1f, 0.05f, 1};

}  // namespace

GameObject& makeCanvas(engine::World& world, int sortOrder, std::string name) {
  GameObject& o = world.createObject(std::move(name));
  o.addComponent<engine::Canvas>().sortOrder = sortOrder;
  return o;
}

GameObject& makeMenuCanvas(engine::World& world, int sortOrder, std::string name) {
  GameObject& o = makeCanvas(world, sortOrder, std::move(name));
  // The pointer needs no null check, since makeCanvas has just added the Canvas.
  o.getComponent<engine::Canvas>()->keyFocus = true;
  return o;
}

GameObject& makeGroup(GameObject& parent, std::string name) { return makeChild(parent, std::move(name)); }

GameObject& makePanel(GameObject& parent, std::string name, Color backdrop) {
  GameObject& o = makeChild(parent, std::move(name));
  // raycastTarget keeps its default here, unlike in icons and bars: the backdrop has to catch the
  // pointer.
  o.addComponent<engine::Image>().color = backdrop;
  return o;
}

engine::Text& makeText(GameObject& parent, std::string name, std::string text, float fontSize) {
  auto& t = makeChild(parent, std::move(name)).addComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  return t;
}

engine::Text& makeLabel(GameObject& parent, std::string name, std::string text, float fontSize, Vec2 anchor,
                        Vec2 offset, Vec2 size, Color color) {
  engine::Text& t = makeText(parent, std::move(name), std::move(text), fontSize);
  t.color = color;
  // Must come after makeText, whose new object still fills the parent.
  place(t, anchor, offset, size);
  return t;
}

engine::Text& bold(engine::Text& text) {
  text.bold = true;
  return text;
}

engine::Image& makeImage(GameObject& parent, std::string name, Color color) {
  auto& img = makeChild(parent, std::move(name)).addComponent<engine::Image>();
  img.color = color;
  return img;
}

engine::Image& makeImage(GameObject& parent, std::string name, std::string sprite, Color color) {
  engine::Image& img = makeImage(parent, std::move(name), color);
  img.sprite = std::move(sprite);
  return img;
}

engine::Image& makeIcon(GameObject& parent, std::string name, std::string sprite, Color color, Vec2 anchor,
                        Vec2 offset, Vec2 size) {
  engine::Image& img = makeImage(parent, std::move(name), std::move(sprite), color);
  // Lets an icon sit on top of a button without taking the button's clicks.
  img.raycastTarget = false;
  img.preserveAspect = true;
  place(img, anchor, offset, size);
  return img;
}

engine::Image& makeBar(GameObject& parent, std::string name, Color color, float fill, engine::FillMethod method) {
  engine::Image& img = makeImage(parent, std::move(name), color);
  // Takes the plain-colour makeImage, so a bar has no sprite unless the caller sets one
  // afterwards.
  img.fillMethod = method;
  img.setFillAmount(fill);
  img.raycastTarget = false;
  return img;
}

engine::Button& makeButton(GameObject& parent, std::string name, std::string label) {
  GameObject& o = makeChild(parent, std::move(name));
  // A default spot and size only; callers normally follow with their own place. The label needs no
  // change then, as it is stretched over the button.
  rectOf(o).place(kCenter, {0, 0}, {300, 84});
  auto& img = o.addComponent<engine::Image>();
  img.sprite = kSpriteRoundedRect;
  img.color = kButtonColor;
  auto& button = o.addComponent<engine::Button>();
  // With an empty label there is no "Text" child at all, so code that looks the child up must
  // allow for that.
  if (!label.empty()) {
    engine::Text& text = makeText(o, "Text", std::move(label), 34);
    text.color = kLabelColor;
    text.bold = true;
  }
  return button;
}

engine::Button& makeButton(GameObject& parent, std::string name, std::string label, engine::Component& target,
                           std::string operation, engine::Value argument) {
  engine::Button& button = makeButton(parent, std::move(name), std::move(label));
  button.bind(target, std::move(operation), std::move(argument));
  return button;
}

engine::Slider& makeSlider(GameObject& parent, std::string name, float value) {
  GameObject& o = makeChild(parent, std::move(name));
  rectOf(o).place(kCenter, {0, 0}, {500, 36});
  auto& back = o.addComponent<engine::Image>();
  back.sprite = kSpritePill;
  back.color = {0.2f, 0.2f, 0.2f, 0.9f};
  engine::Image& fill = makeImage(o, "Fill", kSpritePill, kButtonColor);
  // Fill and handle both let the pointer through, so a press lands on the background image, which
  // is on the object that carries the Slider.
  fill.raycastTarget = false;
  engine::Image& handle = makeImage(o, "Handle", kSpriteCircle, Color::white());
  handle.raycastTarget = false;
  RectTransform& handleRect = rectOf(handle.gameObject());
  // The anchors span the track's full height at its left edge, and sizeDelta adds to that span: 36
  // + 8 = 44 high, matching the width of 44, so the handle is round. A slider placed at another
  // height needs another sizeDelta.
  handleRect.anchorMin = {0, 0};
  handleRect.anchorMax = {0, 1};
  handleRect.sizeDelta = {44, 8};
  auto& slider = o.addComponent<engine::Slider>();
  // The slider is handed the addresses of its children's transforms, so "Fill" and "Handle" must
  // stay in place as long as it uses them.
  slider.fillRect = &rectOf(fill.gameObject());
  slider.handleRect = &handleRect;
  slider.setValueWithoutNotify(value);
  return slider;
}

engine::Joystick& makeJoystick(GameObject& parent, std::string name, float diameter) {
  GameObject& o = makeChild(parent, std::move(name));
  rectOf(o).place(kBottomLeft, {60, 60}, {diameter, diameter});
  auto& ring = o.addComponent<engine::Image>();
  ring.sprite = kSpriteRing;
  ring.color = {1, 1, 1, 0.5f};
  engine::Image& knob = makeImage(o, "Knob", kSpriteCircle, {1, 1, 1, 0.8f});
  knob.raycastTarget = false;
  // The knob is a little under half the ring: 99 pixels for the default 220. It ignores the
  // pointer, so touches reach the ring, where the Joystick sits.
  rectOf(knob.gameObject()).place(kCenter, {0, 0}, {diameter * 0.45f, diameter * 0.45f});
  auto& stick = o.addComponent<engine::Joystick>();
  stick.handle = &rectOf(knob.gameObject());
  return stick;
}

engine::InputButton& makeInputButton(GameObject& parent, std::string name, std::string buttonName, std::string label,
                                     float diameter) {
  GameObject& o = makeChild(parent, std::move(name));
  // The mirror image of the joystick's corner, 60 pixels in from the right and bottom edges.
  rectOf(o).place(kBottomRight, {-60, 60}, {diameter, diameter});
  auto& img = o.addComponent<engine::Image>();
  img.sprite = kSpriteCircle;
  img.color = {1, 1, 1, 0.55f};
  if (!label.empty()) {
    engine::Text& text = makeText(o, "Text", std::move(label), 26);
    text.color = kLabelColor;
    text.bold = true;
  }
  auto& button = o.addComponent<engine::InputButton>();
  button.buttonName = std::move(buttonName);
  return button;
}

RectTransform& rectOf(GameObject& object) {
  // Reuses an existing transform, so repeated place or stretch calls never stack up components.
  if (RectTransform* rt = object.getComponent<RectTransform>()) return *rt;
  return object.addComponent<RectTransform>();
}

RectTransform& place(GameObject& object, Vec2 anchor, Vec2 offset, Vec2 size) {
  RectTransform& rt = rectOf(object);
  rt.place(anchor, offset, size);
  return rt;
}

// Lets a builder's result, such as a Button or Text, be placed directly without fetching its
// object.
RectTransform& place(engine::Component& control, Vec2 anchor, Vec2 offset, Vec2 size) {
  return place(control.gameObject(), anchor, offset, size);
}

RectTransform& stretch(GameObject& object, float inset) {
  RectTransform& rt = rectOf(object);
  rt.stretch(inset);
  return rt;
}

}  // namespace content

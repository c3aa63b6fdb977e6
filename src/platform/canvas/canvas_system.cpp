/*
 * Lays out the active root canvases as one flat list in draw order and routes pointers to the
 * objects in it. Hit tests walk the list backwards, so what is drawn last is hit first, and then
 * climb from the hit object to a parent that handles pointer events. The list is rebuilt into one
 * shared buffer by each call to layout(), because handlers may move, hide or destroy objects
 * between two calls. Each pointer id remembers what it pressed and what it hovers, and a click
 * needs the press and the release to land on the same object.
 */
#include "platform/canvas/canvas_system.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/canvas_controls.h"
#include "platform/canvas/on_screen_controls.h"

namespace engine {

Affine2 Affine2::operator*(const Affine2& o) const {
  // The linear parts multiply, and the offset of `o` passes through this map before its own is
  // added: a scale by 2 after a shift of 3 along x shifts by 6.
  return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine2::invert(Affine2& out) const {
  float det = determinant();
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1 / det;
  // `out` must not be this map itself: a and tx are still read after out.a and out.tx have been
  // written.
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // The offset is undone last: the inverse linear part applied to (tx, ty), negated.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

// The determinant is the factor by which areas grow, so its root is a mean length factor: 2 along
// x and 0.5 along y give 1. The flip to y down makes it negative, hence the fabs.
float CanvasElement::scale() const { return std::sqrt(std::fabs(toScreen.determinant())); }

std::array<Vec2, 4> CanvasElement::corners() const {
  // Layout space has y up, so the top of the control is its max y.
  return {toScreen.apply({rect.x, rect.y + rect.height}), toScreen.apply(rect.max()),
          toScreen.apply({rect.x + rect.width, rect.y}), toScreen.apply(rect.min())};
}

Rect CanvasElement::bounds() const {
  auto pts = corners();
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool CanvasElement::toLocal(Vec2 screen, Vec2& local) const {
  Affine2 inverse;
  if (!toScreen.invert(inverse)) return false;
  local = inverse.apply(screen);
  return true;
}

bool CanvasElement::contains(Vec2 screen) const {
  Vec2 local;
  // Tested in layout space, so a turned control is hit on its real shape and not on its screen
  // bounds.
  return toLocal(screen, local) && rect.contains(local);
}

namespace {

// An object's rectangle before its rotation and scale, and the map that carries it to the screen
// with those of its parents applied.
struct Frame {
  Rect rect;
  Affine2 toScreen;
};

// The object's rectangle inside its parent's, in the parent's layout space, and the map that
// its local rotation and scale add about the pivot.
Frame placeIn(const GameObject& o, const Frame& parent) {
  // Without a RectTransform an object fills its parent.
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivotAt{0.5f, 0.5f}, sizeDelta{0, 0};
  if (const RectTransform* rt = o.getComponent<RectTransform>()) {
    anchorMin = rt->anchorMin;
    anchorMax = rt->anchorMax;
    pivotAt = rt->pivot;
    sizeDelta = rt->sizeDelta;
  }
  const Transform& t = o.transform();
  const Rect& p = parent.rect;
  Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  Vec2 span = hi - lo;
  Vec2 size = span + sizeDelta;
  // The pivot is placed first and the rectangle built around it. In a 1280x720 parent, anchors and
  // pivot at 0.5, size 100x100 and localPosition (10, 0) put the pivot at (650, 360) and the
  // rectangle's corner at (600, 310). Anchors 0 to 1 with a sizeDelta of -20 give 1260x700 from
  // (10, 10).
  Vec2 pivot{lo.x + span.x * pivotAt.x + t.localPosition().x, lo.y + span.y * pivotAt.y + t.localPosition().y};
  Frame f;
  f.rect = {pivot.x - size.x * pivotAt.x, pivot.y - size.y * pivotAt.y, size.x, size.y};

  Affine2 local;
  // Where the scaled x and y axes end up after the rotation; they become the columns of the 2D
  // map, and z is dropped.
  Vec3 ax = t.localRotation() * Vec3{t.localScale().x, 0, 0};
  Vec3 ay = t.localRotation() * Vec3{0, t.localScale().y, 0};
  local.a = ax.x;
  local.b = ax.y;
  local.c = ay.x;
  local.d = ay.y;
  // Chosen so that the pivot maps onto itself. With a scale of 2 and the pivot at x 650, tx is
  // -650, and 2 * 650 - 650 is 650 again.
  local.tx = pivot.x - (local.a * pivot.x + local.c * pivot.y);
  local.ty = pivot.y - (local.b * pivot.x + local.d * pivot.y);
  // The local map runs first and the parent's after it, so a parent's turn or scale carries its
  // children along.
  f.toScreen = parent.toScreen * local;
  return f;
}

template <class T>
const T* enabledComponent(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto t = dynamic_cast<const T*>(c.get()); t && t->enabled() && !o.isDestroyed()) return t;
  return nullptr;
}

void addElement(GameObject& o, const Canvas& canvas, const Frame& frame, int depth, std::vector<CanvasElement>& out) {
  CanvasElement e;
  e.object = &o;
  e.canvas = &canvas;
  e.image = enabledComponent<Image>(o);
  e.text = enabledComponent<Text>(o);
  e.rect = frame.rect;
  e.toScreen = frame.toScreen;
  if (const Button* b = enabledComponent<Button>(o)) e.tint = b->tint();
  e.depth = depth;
  out.push_back(e);
}

void layoutChildren(GameObject& parent, const Canvas& canvas, const Frame& frame, int depth,
                    std::vector<CanvasElement>& out) {
  for (GameObject* child : parent.children()) {
    // Skipping a child here also skips the recursion, which drops its whole subtree from drawing
    // and hit tests.
    if (!child->activeInHierarchy() || child->isDestroyed()) continue;
    // On-screen controls that are not shown leave the layout in the same way, though their object
    // stays active.
    if (const auto* touch = enabledComponent<TouchControls>(*child); touch && !touch->shown()) continue;
    Frame f = placeIn(*child, frame);
    addElement(*child, canvas, f, depth, out);
    layoutChildren(*child, canvas, f, depth + 1, out);
  }
}

}  // namespace

void layoutCanvases(const World& world, float screenWidth, float screenHeight, std::vector<CanvasElement>& out) {
  out.clear();
  // Canvases by sort order; a stable sort keeps hierarchy order among equals.
  thread_local std::vector<std::pair<const Canvas*, GameObject*>> canvases;
  // The storage is kept between calls, but the pointers in it belong to the previous layout.
  canvases.clear();
  for (GameObject* root : world.roots()) {
    if (!root->activeInHierarchy() || root->isDestroyed()) continue;
    if (const Canvas* canvas = enabledComponent<Canvas>(*root)) canvases.emplace_back(canvas, root);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
  for (auto [canvas, root] : canvases) {
    float s = canvas->scaleFactor(screenWidth, screenHeight);
    Frame frame;
    frame.rect = {0, 0, screenWidth / s, screenHeight / s};
    // With s = 2 on a 2560x1440 screen the frame is 1280x720, and its top edge y = 720 maps to -2
    // * 720 + 1440 = 0, the top pixel row.
    frame.toScreen = {s, 0, 0, -s, 0, screenHeight};  // y up in reference pixels to y down in pixels
    addElement(*root, *canvas, frame, 0, out);
    layoutChildren(*root, *canvas, frame, 1, out);
  }
}

// At least one pixel each way, so a minimised window does not give the layout an empty screen.
void CanvasSystem::setScreenSize(float width, float height) { screen_ = {std::max(width, 1.0f), std::max(height, 1.0f)}; }

const std::vector<CanvasElement>& CanvasSystem::layout() {
  layoutCanvases(world_, screen_.x, screen_.y, elements_);
  return elements_;
}

namespace {

GameObject* hitIn(const std::vector<CanvasElement>& elements, Vec2 screen) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    bool target = (it->image && it->image->raycastTarget) || (it->text && it->text->raycastTarget);
    if (target && it->contains(screen)) return it->object;
  }
  return nullptr;
}

}  // namespace

GameObject* targetIn(const std::vector<CanvasElement>& elements, Vec2 screen) {
  GameObject* hit = hitIn(elements, screen);
  for (GameObject* o = hit; o; o = o->parent())
    for (const auto& c : o->components())
      if (c->enabled() && c->handlesPointerEvents()) return o;
  // With no handler up the chain the hit object itself is the target, so a plain panel still
  // blocks the controls beneath it.
  return hit;
}

GameObject* CanvasSystem::hitTest(Vec2 screen) { return hitIn(layout(), screen); }

GameObject* CanvasSystem::targetAt(Vec2 screen) { return targetIn(layout(), screen); }

void CanvasSystem::update(World& world) {
  // A level's HUD has no menu canvas: nothing to lay out for the focus there.
  bool menu = false;
  for (GameObject* root : world.roots())
    if (const Canvas* c = enabledComponent<Canvas>(*root); c && c->keyFocus && root->activeInHierarchy()) menu = true;
  // A focus still held keeps the update going after the last menu canvas has closed.
  if (!menu && !focus_.focused()) return;
  // What a key pressed may have opened or closed a panel: the focus follows in the same frame.
  if (focus_.update(world, layout(), screen_)) focus_.update(world, layout(), screen_, false);
}

namespace {

// Calls `fn` on each enabled component of `o`, stopping if a call destroys the object.
template <class Fn>
void deliver(GameObject* o, Fn fn) {
  if (!o) return;
  Ref<GameObject> alive(o);
  std::vector<Ref<Component>> targets;
  // Held by reference and listed up front, since a handler may add or remove components while the
  // calls run.
  for (const auto& c : o->components()) targets.emplace_back(c.get());
  for (const auto& t : targets) {
    // `alive` is tested first, because `o` may be read only while the object exists.
    if (!alive || o->isDestroyed()) return;
    if (Component* c = t.get(); c && c->enabled()) fn(*c);
  }
}

}  // namespace

CanvasSystem::Pointer& CanvasSystem::pointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back({id, nullptr, nullptr, {}});
  return pointers_.back();
}

void CanvasSystem::hover(Pointer& p, GameObject* now) {
  if (p.hovered.get() == now) return;
  GameObject* before = p.hovered.get();
  // Stored before the handlers run, so a pointer call made from one of them sees the new state and
  // does not send the exit twice.
  p.hovered = now;
  deliver(before, [](Component& c) { c.onPointerExit(); });
  deliver(now, [](Component& c) { c.onPointerEnter(); });
}

void CanvasSystem::drag(Pointer& p) {
  GameObject* o = p.pressed.get();
  if (!o || !o->activeInHierarchy()) return;
  PointerEvent event;
  event.pointerId = p.id;
  event.screenX = p.position.x;
  event.screenY = p.position.y;
  for (const CanvasElement& e : layout()) {
    if (e.object != o) continue;
    Vec2 local;
    if (!e.toLocal(p.position, local)) return;
    Vec2 centre = e.rect.center();
    // Measured from the centre: in a rectangle from x 100 to 300, a point at 250 gives 50.
    // Slider::onPointerDrag relies on this.
    event.localX = local.x - centre.x;
    event.localY = local.y - centre.y;
    event.width = e.rect.width;
    event.height = e.rect.height;
    event.inside = e.rect.contains(local);
    // The loop ends before the event goes out, as a handler may ask for a new layout and so
    // rewrite the list being walked.
    break;
  }
  deliver(o, [&event](Component& c) { c.onPointerDrag(event); });
}

void CanvasSystem::pointerDown(Vec2 screen, int pointerId) {
  // Before the hit test, so that a touch on where the hidden on-screen controls sit lands on them.
  world_.input().noteDevice(InputDevice::Touch);
  Pointer& p = pointer(pointerId);
  if (p.pressed) cancelPointer(pointerId);  // a down without its up: end the old press first
  p.position = screen;
  GameObject* target = targetAt(screen);
  hover(p, target);
  p.pressed = target;
  deliver(target, [](Component& c) { c.onPointerDown(); });
  // A press counts as a first drag, so a slider jumps to the touched spot before the pointer
  // moves.
  drag(p);
}

void CanvasSystem::pointerMove(Vec2 screen, int pointerId) {
  Pointer& p = pointer(pointerId);
  p.position = screen;
  // The hover follows the pointer even during a press, while drags keep going to the object that
  // was pressed.
  hover(p, targetAt(screen));
  if (p.pressed) drag(p);
}

void CanvasSystem::pointerUp(Vec2 screen, int pointerId) {
  Pointer& p = pointer(pointerId);
  p.position = screen;
  GameObject* pressed = p.pressed.get();
  // Cleared before the handlers run: isPressing reads false in them, and cancelling the pointer
  // from one sends no second onPointerUp.
  p.pressed = nullptr;
  // Found before onPointerUp goes out, so what that handler moves does not change what the release
  // landed on.
  GameObject* over = targetAt(screen);
  deliver(pressed, [](Component& c) { c.onPointerUp(); });
  if (pressed && pressed == over && pressed->activeInHierarchy())
    deliver(pressed, [](Component& c) { c.onPointerClick(); });
  if (pointerId != kMouse) hover(p, nullptr);  // a lifted finger hovers nothing
}

void CanvasSystem::cancelPointer(int pointerId) {
  Pointer& p = pointer(pointerId);
  GameObject* pressed = p.pressed.get();
  p.pressed = nullptr;
  deliver(pressed, [](Component& c) { c.onPointerUp(); });
  // Unlike pointerUp, this ends the mouse's hover too; its next move finds the object again.
  hover(p, nullptr);
}

void CanvasSystem::cancelAllPointers() {
  // The ids are copied first because a handler may bring in a new pointer, and growing the deque
  // invalidates its iterators.
  std::vector<int> ids;
  for (const Pointer& p : pointers_) ids.push_back(p.id);
  for (int id : ids) cancelPointer(id);
}

bool CanvasSystem::isPressing(int pointerId) const {
  for (const Pointer& p : pointers_)
    if (p.id == pointerId) return static_cast<bool>(p.pressed);
  return false;
}

}  // namespace engine

#include "platform/canvas/key_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/canvas/canvas_controls.h"
#include "platform/canvas/canvas_system.h"
#include "platform/core/world.h"

namespace engine {

namespace {

constexpr float kTie = 1;  // screen pixels: distances this close count as equal

// The gap between two spans of one axis; 0 when they overlap.
float spanGap(float lo1, float hi1, float lo2, float hi2) { return std::max({0.0f, lo2 - hi1, lo1 - hi2}); }

const Button* enabledButton(const GameObject& o) {
  const Button* b = o.getComponent<Button>();
  return b && b->enabled() && b->interactable ? b : nullptr;
}

std::vector<KeyFocus::Target> reachable(const std::vector<CanvasElement>& elements, Vec2 screen) {
  std::vector<KeyFocus::Target> targets;
  for (const CanvasElement& e : elements) {
    if (!e.canvas->keyFocus || e.object->isDestroyed()) continue;
    const Button* button = enabledButton(*e.object);
    if (!button) continue;
    Rect r = e.bounds();
    Vec2 c = r.center();
    // Off screen (still sliding in) or under something else: a click would not reach it.
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;
    if (targetIn(elements, c) != e.object) continue;
    targets.push_back({e.object, r, button->cancel, button->isDefault});
  }
  return targets;
}

int indexOf(const std::vector<KeyFocus::Target>& targets, const GameObject* o) {
  for (size_t i = 0; i < targets.size(); ++i)
    if (o && targets[i].object == o) return static_cast<int>(i);
  return -1;
}

}  // namespace

int KeyFocus::nextInDirection(const std::vector<Target>& targets, int from, Direction direction) {
  if (from < 0 || from >= static_cast<int>(targets.size())) return -1;
  const Rect& a = targets[static_cast<size_t>(from)].bounds;
  const bool vertical = direction == Direction::Up || direction == Direction::Down;
  const float sign = direction == Direction::Down || direction == Direction::Right ? 1.0f : -1.0f;
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t i = 0; i < targets.size(); ++i) {
    if (static_cast<int>(i) == from) continue;
    const Rect& b = targets[i].bounds;
    Vec2 ca = a.center(), cb = b.center();
    // Only what lies ahead: its centre is further along the direction than the focused one's.
    float ahead = sign * (vertical ? cb.y - ca.y : cb.x - ca.x);
    if (ahead < kTie) continue;
    float along = vertical ? spanGap(a.y, a.y + a.height, b.y, b.y + b.height)
                           : spanGap(a.x, a.x + a.width, b.x, b.x + b.width);
    float across = vertical ? spanGap(a.x, a.x + a.width, b.x, b.x + b.width)
                            : spanGap(a.y, a.y + a.height, b.y, b.y + b.height);
    // Centres break ties between targets in one row, so that the nearer neighbour wins.
    float score = along + 2 * across + 0.01f * (std::fabs(cb.x - ca.x) + std::fabs(cb.y - ca.y));
    if (score < bestScore) bestScore = score, best = static_cast<int>(i);
  }
  return best;
}

int KeyFocus::restingPlace(const std::vector<Target>& targets, Vec2 screen) {
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].isDefault) return static_cast<int>(i);
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  Vec2 middle{screen.x / 2, screen.y / 2};
  for (size_t i = 0; i < targets.size(); ++i) {
    Vec2 c = targets[i].bounds.center();
    float d = std::hypot(c.x - middle.x, c.y - middle.y);
    bool tie = best >= 0 && std::fabs(d - bestDistance) < kTie;
    // On a tie a back control wins (the safe answer of a dialog), else the earlier one stays.
    if ((!tie && d < bestDistance) || (tie && targets[i].cancel && !targets[static_cast<size_t>(best)].cancel)) {
      best = static_cast<int>(i);
      bestDistance = std::min(d, bestDistance);
    }
  }
  return best;
}

bool KeyFocus::shown(World& world) const {
  return focused_ && world.input().lastDevice() != InputDevice::Touch;
}

bool KeyFocus::update(World& world, const std::vector<CanvasElement>& elements, Vec2 screen, bool readKeys) {
  bool menu = false;
  for (const CanvasElement& e : elements)
    if (e.depth == 0 && e.canvas->keyFocus) menu = true;
  if (!menu) {
    focused_ = picked_ = nullptr;
    lost_.clear();
    return false;
  }
  std::vector<Target> targets = reachable(elements, screen);
  if (picked_ && indexOf(targets, picked_.get()) < 0) {
    lost_.push_back(picked_);
    if (lost_.size() > kRemembered) lost_.erase(lost_.begin());
    picked_ = nullptr;
  }
  // A choice whose panel closed is forgotten: a dialog opened again rests on its default answer.
  std::erase_if(lost_, [](const Ref<GameObject>& o) { return !o || !o->activeInHierarchy(); });
  // Back to the latest covered choice that can be reached again; what was chosen after it (on
  // the panel that covered it, now closed) is forgotten.
  for (size_t i = lost_.size(); !picked_ && i-- > 0;) {
    if (indexOf(targets, lost_[i].get()) < 0) continue;
    picked_ = lost_[i];
    lost_.resize(i);
  }
  int current = picked_ ? indexOf(targets, picked_.get()) : restingPlace(targets, screen);
  focused_ = current >= 0 ? targets[static_cast<size_t>(current)].object : nullptr;
  if (!readKeys) return false;

  Input& input = world.input();
  const auto& pads = input.padsGoneDown();
  auto pressed = [&](const char* key, const char* pad, const char* stick = nullptr) {
    if (input.keyDown(key) && !input.keyClaimed(key)) return true;
    for (const char* control : {pad, stick})
      if (control && pads.count(control) && !input.keyClaimed(control)) return true;
    return false;
  };
  // One action a frame: what it presses may open or close a panel, which changes the targets.
  if (pressed("Escape", "B")) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
      if (!it->cancel) continue;
      if (Button* b = it->object->getComponent<Button>()) b->click();
      return true;
    }
    return false;
  }
  if (pressed("Return", "A")) {
    GameObject* o = focused_.get();
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (b) b->click();
    return b != nullptr;
  }
  struct Arrow {
    const char* key;
    const char* pad;
    const char* stick;
    Direction direction;
  };
  constexpr Arrow kArrows[] = {{"Up", "D-pad up", "Left stick up", Direction::Up},
                               {"Down", "D-pad down", "Left stick down", Direction::Down},
                               {"Left", "D-pad left", "Left stick left", Direction::Left},
                               {"Right", "D-pad right", "Left stick right", Direction::Right}};
  for (const Arrow& arrow : kArrows) {
    if (!pressed(arrow.key, arrow.pad, arrow.stick)) continue;
    int next = nextInDirection(targets, current, arrow.direction);
    if (next >= 0) {
      picked_ = targets[static_cast<size_t>(next)].object;
      focused_ = picked_;
    }
    return false;
  }
  return false;
}

}  // namespace engine

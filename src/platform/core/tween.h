#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/world.h"

// Tweens: move, turn or scale an object in local space to a target over a time with an ease.
//
// Tweens count unscaled time. Menus start them on panels that appear while the game is paused
// or slowed (the pause and failure panels at time scale 0, the completion panel at 0.3), and a
// control must slide in there as anywhere else; the camera flights of the selection screens run
// at time scale 1 either way. What must halt with the game (a progress bar counting game time)
// does not use a tween.
namespace engine {

enum class Ease {
  Linear,
  OutElastic,  // overshoots the target, then settles with a decaying swing
};

/// The eased fraction for a linear fraction `t` in 0..1 (0 gives 0 and 1 gives 1).
float evaluateEase(Ease ease, float t);

using TweenId = uint64_t;

/// Runs the tweens, once per frame after the components' update. A new tween of an object's
/// position, rotation or scale takes over from the one running on that property (for a position,
/// on the axes it moves); a tween ends when its object is destroyed or hidden, and is not resumed
/// when the object is shown again.
class TweenSystem : public System {
 public:
  enum class Property { Position, Rotation, Scale };

  /// Moves the local position to `target`.
  TweenId moveLocal(GameObject& object, Vec3 target, float seconds, Ease ease = Ease::Linear);
  /// Moves one coordinate of the local position (0 x, 1 y, 2 z), leaving the others free.
  TweenId moveLocalAxis(GameObject& object, int axis, float target, float seconds, Ease ease = Ease::Linear);
  TweenId moveLocalX(GameObject& object, float x, float seconds, Ease ease = Ease::Linear) {
    return moveLocalAxis(object, 0, x, seconds, ease);
  }
  TweenId moveLocalY(GameObject& object, float y, float seconds, Ease ease = Ease::Linear) {
    return moveLocalAxis(object, 1, y, seconds, ease);
  }
  /// Turns the local rotation to the Euler angles `targetEuler` (degrees) the short way round.
  TweenId rotateLocal(GameObject& object, Vec3 targetEuler, float seconds, Ease ease = Ease::Linear);
  TweenId scaleLocal(GameObject& object, Vec3 target, float seconds, Ease ease = Ease::Linear);

  /// Runs `done` once when the tween reaches its target (not when it is replaced or ends early).
  void onComplete(TweenId id, std::function<void()> done);
  /// Ends a tween where it stands.
  void cancel(TweenId id);
  /// Ends every tween of the object.
  void cancelAll(const GameObject& object);
  bool isTweening(const GameObject& object) const;
  size_t running() const { return tweens_.size(); }

  void update(World& world) override;

 private:
  struct Tween {
    TweenId id;
    Ref<GameObject> object;
    Property property;
    unsigned axes;  // position: bit per coordinate moved
    Vec3 from, to;  // position and scale
    Quat fromRotation, toRotation;
    float seconds;
    float elapsed = 0;
    Ease ease;
    int startFrame;  // frame in which it was made; it starts counting from the next
    std::function<void()> done;
  };
  TweenId add(GameObject& object, Property property, unsigned axes, float seconds, Ease ease);
  static void apply(Tween& t, float fraction);
  Tween* find(TweenId id);

  std::vector<Tween> tweens_;
  std::vector<std::function<void()>> finished_;  // completion calls of one update, run after it
  TweenId next_ = 1;
};

}  // namespace engine

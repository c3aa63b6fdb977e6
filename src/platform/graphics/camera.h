#pragma once

#include "platform/graphics/color_math.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class World;

/// A view into the scene. What the window shows is the enabled camera on an active object with
/// the highest `depth`; the main camera, which controls steer by, is the first one flagged
/// `main` or tagged "MainCamera", else the first enabled one.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;   // metres
  float farClip = 1000;    // metres
  int depth = 0;           // cameras with a higher depth take over the window
  bool main = false;       // the main camera, whatever its tag
  bool sky = true;         // clear to the sky gradient; false: to backgroundColor
  Color backgroundColor = rgb(0x314d79);
  Color skyTop = rgb(0x3f8ee8);      // zenith
  Color skyHorizon = rgb(0xcfe8f7);  // horizon, also the fog's colour
  Color skyGround = rgb(0x8fa77a);   // below the horizon
  float fogDensity = 0.006f;  // exponential fog per metre; 0: none
  float tilt = 0;  // degrees the view looks further down than its object faces; drawing only, steering reads the object
  Vec3 shake;      // metres the view is drawn away from its object (a shake); drawing only, like tilt

  /// Clip-space projection for a viewport of this width over height.
  Mat4 projection(float aspect) const { return Mat4::perspective(fieldOfView, aspect, nearClip, farClip); }
  /// The rotation the view is drawn with: its object's, pitched down by `tilt` about its own right axis.
  Quat viewRotation() const;
  /// Where the view is drawn from: the object's position moved by `shake`.
  Vec3 eye() const;
  /// World-to-view matrix: eye(), looking along viewRotation().
  Mat4 view() const;

  void onEnable() override;
  void onDisable() override;
};

/// The main camera (see Camera), or null.
Camera* mainCamera(const World& world);
/// The camera the window shows (see Camera), or null.
Camera* viewingCamera(const World& world);

}  // namespace engine

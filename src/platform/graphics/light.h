#pragma once

#include "platform/graphics/color_math.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class World;

/// The sun: parallel light along its object's forward axis, with an ambient fill. The first
/// enabled light on an active object lights the scene; without one a default sun does.
class Light : public Component {
 public:
  Color color = rgb(0xfff4e0);
  float intensity = 1.0f;
  Color ambient = rgb(0x6a7c99);  // light from the sky on faces turned away from the sun
  bool shadows = true;

  /// The direction the light travels, world space, unit length.
  Vec3 direction() const;

  void onEnable() override;
  void onDisable() override;
};

/// The scene's sun, or null.
Light* sceneLight(const World& world);

/// Direction of the default sun when a scene has no light: high, from behind the left shoulder.
inline Vec3 defaultSunDirection() { return Vec3{0.45f, -0.8f, 0.4f}.normalized(); }

}  // namespace engine

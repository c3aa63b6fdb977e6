#include "animal/camera_shake.h"

#include <algorithm>
#include <cmath>

namespace animal {

void CameraShake::kick(float metres) {
  float now = shaking() ? metres_ * left_ / kSeconds : 0;
  metres_ = std::min(now + metres, kMostMetres);
  left_ = kSeconds;
  age_ = 0;
}

engine::Vec3 CameraShake::step(float dt) {
  if (!shaking()) return {};
  age_ += dt;
  left_ = std::max(left_ - dt, 0.0f);
  float fade = left_ / kSeconds;
  float size = metres_ * fade * fade;
  // Two unrelated frequencies, so the tremble does not read as a sway to one side.
  return {size * std::sin(age_ * 71), size * std::sin(age_ * 53 + 1.3f), 0};
}

}  // namespace animal

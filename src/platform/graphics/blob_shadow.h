#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

/// A dark disc on the ground under its object, drawn only while the device's quality draws no
/// shadows, so that what walks there does not seem to float. `blob` is a child drawing a flat
/// disc; it is laid on the first solid surface below the object, lies flat, and fades and
/// shrinks as the object rises above it.
class BlobShadow : public Component {
 public:
  Ref<GameObject> blob;    // the disc (a child); hidden while real shadows are drawn
  float fadeHeight = 12;   // metres above the ground at which the disc has gone

  void lateUpdate() override;

 private:
  Vec3 baseScale_;  // the disc's own scale, before it shrinks with height
  bool blobScaled_ = false;
};

}  // namespace engine

#pragma once

#include "platform/core/component.h"

// A stand-alone on-screen button that remembers when it was pressed and released, by frame
// number, so callers can ask for "went down" or "went up" one frame later.
class MyButton : public engine::Component {
 public:
  bool state = false;     // held
  int lastPressed = -1;   // frame number of the last press; -1 before any
  int LastReleased = -1;  // frame number of the last release; -1 before any

  bool GetButton() const { return state; }
  /// True in the frame after the press (not in the press frame itself).
  bool GetButtonDown() const;
  /// True in the frame after the release.
  bool GetButtonUp() const;

  bool handlesPointerEvents() const override { return true; }
  void onPointerDown() override;
  void onPointerUp() override;

 private:
  bool isFrameAfter(int frame) const;
};

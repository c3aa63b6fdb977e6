#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class DinoController;

// Reads the on-screen controls every frame and, every physics step, turns the joystick into a
// camera-relative move vector for the DinoController on the same object.
class DinoInput : public engine::Component {
 public:
  engine::Ref<DinoController> m_Character;  // on the same object, found at start
  engine::Ref<engine::GameObject> m_Cam;    // the main camera, or none
  engine::Vec3 m_CamForward;                // the camera's forward axis at the last physics step
  engine::Vec3 m_Move;                      // the move handed over at the last physics step
  bool m_Jump = false;                      // a jump press waiting for the next physics step
  bool sprint = false;                      // "Sprint" held
  bool upButton = false;                    // "Up" held
  bool downBtn = false;                     // "Down" held

  void start() override;
  void update() override;
  void fixedUpdate() override;
};

#include "animal/DinoInput.h"

#include "animal/DinoController.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"

namespace {
constexpr float kWalkShare = 0.5f;  // walking uses at most half the stick
}

void DinoInput::start() {
  if (engine::GameObject* cam = world().findWithTag("MainCamera")) {
    m_Cam = cam;
  } else {
    debugLog(
        "Warning: no main camera found. character needs a Camera tagged \"MainCamera\", for camera-relative "
        "controls.");
  }
  m_Character = getComponent<DinoController>();
}

void DinoInput::update() {
  const engine::Input& input = world().input();
  sprint = input.button("Sprint");
  // A press waits here until the next physics step takes it.
  if (!m_Jump) m_Jump = input.buttonDown("Jump");
  DinoController* character = m_Character.get();
  if (character) character->fire = input.button("Fire");
  upButton = input.button("Up");
  if (character) character->upButton = upButton;
  downBtn = input.button("Down");
  if (character) character->downBtn = downBtn;
}

void DinoInput::fixedUpdate() {
  const engine::Input& input = world().input();
  float h = input.axis("Horizontal");
  float v = input.axis("Vertical");
  engine::Vec3 move;
  engine::GameObject* cam = m_Cam.get();
  if (cam) {
    m_CamForward = cam->transform().forward();
    move = v * m_CamForward + h * cam->transform().right();
  } else {
    move = v * engine::Vec3::forward() + h * engine::Vec3::right();
  }
  if (!sprint) {
    move = move * kWalkShare;
  } else if (cam) {
    // Sprinting heads where the camera looks, at full length, whatever the stick says.
    move = 1.0f * m_CamForward + 0.0f * cam->transform().right();
  }
  // Without a camera a sprint has no direction of its own: the stick's move goes at full length.
  m_Move = move;
  if (DinoController* character = m_Character.get()) character->Move(move, m_Jump);
  m_Jump = false;
}

namespace {
const engine::Registration<DinoInput> kRegistration([] {
  return engine::ClassBuilder<DinoInput>("DinoInput")
      .field("m_Character", &DinoInput::m_Character)
      .field("m_Cam", &DinoInput::m_Cam)
      .field("m_CamForward", &DinoInput::m_CamForward)
      .field("m_Move", &DinoInput::m_Move)
      .field("m_Jump", &DinoInput::m_Jump)
      .field("sprint", &DinoInput::sprint)
      .field("upButton", &DinoInput::upButton)
      .field("downBtn", &DinoInput::downBtn)
      .build();
});
}  // namespace

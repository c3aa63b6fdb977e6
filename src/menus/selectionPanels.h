#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

// Chooses the first panel of the selection scene: the environment screen on the way in from the
// main menu, or straight the animal screen of the kind already chosen (back from a level).
class selectionPanels : public engine::Component {
 public:
  engine::Ref<engine::GameObject> envPanel;
  engine::Ref<engine::GameObject> modePanel;
  engine::Ref<engine::GameObject> dinoPanel;
  engine::Ref<engine::GameObject> gorillaPanel;
  engine::Ref<engine::GameObject> snakePanel;
  engine::Ref<engine::GameObject> dinos;     // stage with the dinosaur models
  engine::Ref<engine::GameObject> gorillas;  // stage with the gorilla models
  engine::Ref<engine::GameObject> snakes;    // stage with the snake models

  void awake() override;
};

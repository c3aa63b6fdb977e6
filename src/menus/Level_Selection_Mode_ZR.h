#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

// The level-selection scene's root: when the scene is created it shows the chosen city's
// backdrop and the chosen kind's level grid, which opens as it is shown.
class Level_Selection_Mode_ZR : public engine::Component {
 public:
  engine::Ref<engine::GameObject> toonCity;                                     // backdrop of the first city ("ENV1")
  engine::Ref<engine::GameObject> UrbanCity;                                    // backdrop of the second city ("ENV2")
  std::vector<engine::Ref<engine::GameObject>> dinoLevel_Selection_Dino_ZR;     // the dinosaur's grid objects
  std::vector<engine::Ref<engine::GameObject>> gorillaLevel_Selection_Dino_ZR;  // the gorilla's grid objects
  std::vector<engine::Ref<engine::GameObject>> snakeLevel_Selection_Dino_ZR;    // the snake's grid objects

  void awake() override;
};

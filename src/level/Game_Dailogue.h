#pragma once

#include "platform/canvas.h"
#include "platform/component.h"
#include "platform/object.h"

// The gameplay scene's dialogue controller. For now it holds the HUD references that the
// animal's attacks use and registers itself when it wakes; the panels, mission widgets and
// panel operations join it with the in-level controller.
class Game_Dailogue : public engine::Component {
 public:
  static engine::Ref<Game_Dailogue> instance;  // the scene's dialogue controller; null once destroyed
  static bool checkTarget;                      // a level 1-3 eating target was met
  static bool checkPoints;                      // the points bar reached its total

  engine::Ref<engine::Image> HealthBar;         // attack energy in challenge mode, fill 0..1
  engine::Ref<engine::GameObject> messageText;  // the low-energy message

  void awake() override;
};

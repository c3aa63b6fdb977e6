#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"

// Shows the name of the animal on show on an animal screen, following the screen's index:
// `names[shownIndex()]`, or nothing for an index out of range.
class AnimalNameLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  std::vector<std::string> names;   // the kind's animals, in catalogue order
  std::function<int()> shownIndex;  // the screen's index of the animal on show

  void onEnable() override { refresh(); }
  void lateUpdate() override { refresh(); }

 private:
  void refresh();
};

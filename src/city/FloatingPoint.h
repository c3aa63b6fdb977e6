#pragma once

#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/run_state.h"

// The score pop-up spawner of a level: a fixed pool of on-screen labels used in turn.
class FloatingPoint : public engine::Component {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    engine::Ref<FloatingPoint> instance;  // the level's spawner; null once destroyed
  };
  static constexpr engine::RunValue<&Statics::instance> instance{};
  std::vector<engine::Ref<engine::Text>> floatingText;  // the pool; the Texts under this object when left empty
  int index = 0;                                        // the next slot to use

  void awake() override;
  void start() override;
  /// Shows "+" and the score on the next label of the pool.
  void showFloatingText(float score);
};

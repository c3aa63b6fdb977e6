#pragma once

#include <vector>

#include "platform/canvas/canvas_controls.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

// The level's keyboard: Escape presses the pause button while play runs (and the main button of a
// panel that Escape closes, the pause panel's resume), and Enter presses the main button of the
// panel on top (the last one in `panels` that is shown); Space does too on the panels that start
// play, where it has nothing else to do.
class PanelKeys : public engine::Component {
 public:
  struct Panel {
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> main;  // pressed by Enter while the panel is shown
    bool escape = false;               // Escape presses `main` too
    bool space = false;                // Space presses `main` too
  };
  engine::Ref<engine::Button> pause;  // pressed by Escape when shown and no panel is up
  std::vector<Panel> panels;          // later entries draw on top of earlier ones

  void update() override;

  /// The panel on top, or null when none is shown.
  const Panel* topPanel() const;
};

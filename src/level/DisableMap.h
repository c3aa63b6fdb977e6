#pragma once

#include "platform/core/component.h"

// Switches the minimap marker of its own object by mode and level: on in free play, off from
// challenge level 4 on (the mission targets are to be found), left as it is below.
class DisableMap : public engine::Component {
 public:
  void start() override;
};

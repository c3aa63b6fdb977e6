#pragma once

#include <string>

#include "platform/core/component.h"

// A button that opens a promoted game's store page, when the device has a network.
class adsManager : public engine::Component {
 public:
  void gameURL(const std::string& value);
};

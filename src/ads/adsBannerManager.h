#pragma once

#include <string>

#include "platform/core/component.h"

// A banner that opens a promoted game's store page, without asking about the network first.
class adsBannerManager : public engine::Component {
 public:
  void gameURL(const std::string& value);
};

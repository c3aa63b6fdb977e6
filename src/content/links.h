#pragma once

#include "platform/device.h"

namespace content {

/// The game's outbound web pages: the privacy policy, the maker's page of games and the game's
/// own store page. Settings, kept here in one table; the device checks them once at start-up.
engine::LinkAddresses gameLinks();

}  // namespace content

#pragma once

#include <string>

#include "platform/core/device.h"

namespace content {

/// The game's outbound web pages: the privacy policy, the maker's page of games and the game's
/// own store page. Settings, kept here in one table; the device checks them once at start-up.
engine::LinkAddresses gameLinks();
/// The store page of the game that the menu's promoted-game button and the loading panels'
/// banners advertise; the buttons carry it as their argument.
std::string promotedGameLink();

}  // namespace content

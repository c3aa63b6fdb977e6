/*
 * Holds the game's outbound web addresses as literals, so changing a link means editing only the
 * strings here.
 */
#include "content/links.h"

namespace content {

engine::LinkAddresses gameLinks() {
  return {
      .privacyPolicy = "https://www.example.com/stomptown/privacy",
      .developerPage = "https://www.example.com/stomptown/more-games",
      .storePage = "https://www.example.com/stomptown/rate",
  };
}

std::string promotedGameLink() { return "https://www.example.com/stomptown/promoted"; }

}  // namespace content

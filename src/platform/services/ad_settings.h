#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The advertising settings file (assets/ads.json): which networks there are, their placement
// identifiers, the order in which they are asked, which panels are due an ad, the gap between
// two full-screen ads, and how the stand-in network answers each placement. No placement
// identifier is written in code; they all come from here. A file may list no network at all
// ("networks": []): the game then shows no ads.
namespace engine {

/// How the stand-in network answers for one placement.
struct PlacementBehaviour {
  bool fills = true;              // a load succeeds; else it fails with `error`
  std::string error = "No fill";  // the error text of a failed load
  double latency = 0.5;           // unscaled seconds between a load and its answer
  double watchSeconds = 5;        // a rewarded video counts as watched after this long on screen
  bool validates = true;          // a watched rewarded video is then validated by the server
  bool completes = true;          // and reported completed
};

/// One network of the mediation: its placements.
struct AdNetworkSettings {
  std::string name;
  std::vector<std::string> interstitials;  // tried in this order when loading fails
  std::string rewardedVideo;               // empty: the network has none
};

/// The game's panels on which the mediation may show a full-screen ad.
enum class AdPanel { LevelSelection, Success, Failure, Pause, Exit };
inline constexpr AdPanel kAdPanels[] = {AdPanel::LevelSelection, AdPanel::Success, AdPanel::Failure, AdPanel::Pause,
                                        AdPanel::Exit};
std::string_view adPanelName(AdPanel panel);
/// The panel of that name ("LevelSelection", "Success", ...), if there is one.
bool parseAdPanel(std::string_view name, AdPanel& out);

struct AdSettings {
  std::vector<AdNetworkSettings> networks;
  std::string handlerNetwork;                  // the network the game's own handler serves
  std::vector<std::string> interstitialOrder;  // network names, asked in turn
  std::vector<std::string> rewardedOrder;
  std::vector<AdPanel> panels;        // panels that are due an interstitial when shown
  double fullScreenGapSeconds = 60;   // unscaled seconds that must pass between two full-screen ads
  std::map<std::string, PlacementBehaviour, std::less<>> placements;  // by identifier

  /// False for a file that lists no network: the game plays without ads.
  bool hasNetwork() const { return !networks.empty(); }
  const AdNetworkSettings* network(std::string_view name) const;
  /// The behaviour of a placement; the defaults for one the file does not list.
  PlacementBehaviour behaviour(std::string_view placement) const;
  bool panelDue(AdPanel panel) const;
};

/// Reads the settings from JSON text; `source` names the file in messages. On error, the one
/// line that says what is wrong and where ("ads.json: networks[1].rewardedVideo: ...").
std::variant<AdSettings, std::string> parseAdSettings(std::string_view text, std::string_view source);
/// Reads the settings file at `path`.
std::variant<AdSettings, std::string> loadAdSettings(const std::string& path);

}  // namespace engine

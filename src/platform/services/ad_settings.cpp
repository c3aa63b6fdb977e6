/*
 * Turns the text of a JSON settings file into an AdSettings, or into a one-line message about the
 * first thing found wrong. loadAdSettings reads the file and hands its text to parseAdSettings,
 * which parses it and has read check and copy the parts. The helpers report a fault by throwing
 * Bad, which parseAdSettings catches, so callers receive a message and no Bad. Networks are read
 * first, because the handler, the orders and the placements are checked against them.
 */
#include "platform/services/ad_settings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/log.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr int kVersion = 1;
constexpr int kHandlerInterstitials = 3;  // first, second and third placement
constexpr double kMostLatency = 60;       // seconds; more is surely a typo

// A settings error: where in the file, and what is wrong.
struct Bad {
  // `where` is a path into the JSON, such as networks[1].name; it stays empty for a fault in the
  // root value itself.
  std::string where, what;
};

// Refuses keys outside `known`, so a misspelt optional key is an error and not a silent default:
// "fils" under placements.a gives "placements.a.fils: unknown entry".
void allowKeys(const json& object, const std::string& where, std::initializer_list<const char*> known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) throw Bad{where.empty() ? it.key() : where + "." + it.key(), "unknown entry"};
  }
}

// The reference points into `object`, so it is good only while the parsed document lives.
const json& need(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) throw Bad{where.empty() ? key : where + "." + key, "missing"};
  return *it;
}

std::string text(const json& v, const std::string& where) {
  // The type test must come first: get_ref throws a json exception on a non-string, and the
  // message would lose its place.
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) throw Bad{where, "expected a non-empty string"};
  return v.get<std::string>();
}

std::vector<std::string> texts(const json& v, const std::string& where) {
  if (!v.is_array()) throw Bad{where, "expected a list of strings"};
  std::vector<std::string> out;
  for (size_t i = 0; i < v.size(); ++i) out.push_back(text(v[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

double seconds(const json& v, const std::string& where, double most) {
  // Both ends are allowed. The message prints the limit as a whole number, so `most` should be
  // one.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > most)
    throw Bad{where, "expected seconds from 0 to " + std::to_string(static_cast<int>(most))};
  return v.get<double>();
}

bool flag(const json& v, const std::string& where) {
  if (!v.is_boolean()) throw Bad{where, "expected true or false"};
  return v.get<bool>();
}

AdNetworkSettings readNetwork(const json& v, const std::string& where) {
  if (!v.is_object()) throw Bad{where, "expected an object"};
  allowKeys(v, where, {"name", "interstitials", "rewardedVideo"});
  AdNetworkSettings n;
  n.name = text(need(v, "name", where), where + ".name");
  n.interstitials = texts(need(v, "interstitials", where), where + ".interstitials");
  // On a const object, operator[] may only be used for a key that exists, hence the contains test.
  // Without the key the field stays empty, which means no rewarded video.
  if (v.contains("rewardedVideo")) n.rewardedVideo = text(v["rewardedVideo"], where + ".rewardedVideo");
  return n;
}

PlacementBehaviour readBehaviour(const json& v, const std::string& where) {
  if (!v.is_object()) throw Bad{where, "expected an object"};
  allowKeys(v, where, {"fills", "error", "latency", "watchSeconds", "validates", "completes"});
  // Starts from the struct's defaults, so an entry needs to list only what differs: {"latency": 2}
  // still fills, after 2 seconds.
  PlacementBehaviour b;
  if (v.contains("fills")) b.fills = flag(v["fills"], where + ".fills");
  if (v.contains("error")) b.error = text(v["error"], where + ".error");
  if (v.contains("latency")) b.latency = seconds(v["latency"], where + ".latency", kMostLatency);
  if (v.contains("watchSeconds")) b.watchSeconds = seconds(v["watchSeconds"], where + ".watchSeconds", kMostLatency);
  if (v.contains("validates")) b.validates = flag(v["validates"], where + ".validates");
  if (v.contains("completes")) b.completes = flag(v["completes"], where + ".completes");
  return b;
}

// Needs s.networks already complete, since names are looked up there. An empty list is accepted.
std::vector<std::string> readOrder(const json& v, const std::string& where, const AdSettings& s) {
  std::vector<std::string> names = texts(v, where);
  for (size_t i = 0; i < names.size(); ++i)
    if (!s.network(names[i])) throw Bad{where + "[" + std::to_string(i) + "]", "no network called '" + names[i] + "'"};
  return names;
}

AdSettings read(const json& root) {
  if (!root.is_object()) throw Bad{"", "expected an object"};
  allowKeys(root, "", {"version", "handlerNetwork", "networks", "order", "panels", "fullScreenGapSeconds", "placements"});
  const json& version = need(root, "version", "");
  // The integer test also turns away 1.0 and "1", which are not JSON integers.
  if (!version.is_number_integer() || version.get<int>() != kVersion)
    throw Bad{"version", "expected " + std::to_string(kVersion)};

  AdSettings s;
  const json& networks = need(root, "networks", "");
  if (!networks.is_array()) throw Bad{"networks", "expected a list"};
  // Gathers the identifiers of all networks: first to catch repeats across them, later to check
  // the keys of "placements".
  std::set<std::string> placements;
  for (size_t i = 0; i < networks.size(); ++i) {
    std::string where = "networks[" + std::to_string(i) + "]";
    AdNetworkSettings n = readNetwork(networks[i], where);
    // Looked up before n is added, or it would find itself.
    if (s.network(n.name)) throw Bad{where + ".name", "a second network called '" + n.name + "'"};
    // A copy, because n is moved into the settings below. Adding the rewarded video also catches
    // an identifier used for both kinds of ad.
    std::vector<std::string> ids = n.interstitials;
    if (!n.rewardedVideo.empty()) ids.push_back(n.rewardedVideo);
    for (const std::string& id : ids)
      if (!placements.insert(id).second) throw Bad{where, "placement '" + id + "' is listed twice"};
    s.networks.push_back(std::move(n));
  }

  // With no network there is no handler to serve and nothing to order; a file that still names
  // one is read as below and fails on the name.
  if (!s.networks.empty() || root.contains("handlerNetwork")) {
    s.handlerNetwork = text(need(root, "handlerNetwork", ""), "handlerNetwork");
    // Points into s.networks, which no longer grows from here on.
    const AdNetworkSettings* handler = s.network(s.handlerNetwork);
    if (!handler) throw Bad{"handlerNetwork", "no network called '" + s.handlerNetwork + "'"};
    // Only the handler's network has this fixed shape; another may list any number of
    // interstitials, even none, and no rewarded video.
    if (handler->interstitials.size() != kHandlerInterstitials || handler->rewardedVideo.empty())
      throw Bad{"handlerNetwork", "its network needs three interstitials and a rewarded video"};
  }

  if (!s.networks.empty() || root.contains("order")) {
    const json& order = need(root, "order", "");
    if (!order.is_object()) throw Bad{"order", "expected an object"};
    allowKeys(order, "order", {"interstitial", "rewardedVideo"});
    s.interstitialOrder = readOrder(need(order, "interstitial", "order"), "order.interstitial", s);
    s.rewardedOrder = readOrder(need(order, "rewardedVideo", "order"), "order.rewardedVideo", s);
  }

  if (root.contains("panels")) {
    std::vector<std::string> names = texts(root["panels"], "panels");
    for (size_t i = 0; i < names.size(); ++i) {
      AdPanel p;
      if (!parseAdPanel(names[i], p))
        throw Bad{"panels[" + std::to_string(i) + "]", "no panel called '" + names[i] + "'"};
      // A panel named twice is stored twice, which changes nothing for panelDue.
      s.panels.push_back(p);
    }
  }
  if (root.contains("fullScreenGapSeconds"))
    s.fullScreenGapSeconds = seconds(root["fullScreenGapSeconds"], "fullScreenGapSeconds", 24 * 3600);

  if (root.contains("placements")) {
    const json& list = root["placements"];
    if (!list.is_object()) throw Bad{"placements", "expected an object"};
    for (auto it = list.begin(); it != list.end(); ++it) {
      std::string where = "placements." + it.key();
      // Catches a behaviour written for a mistyped identifier, which would otherwise never be
      // used.
      if (!placements.count(it.key())) throw Bad{where, "no network has this placement"};
      s.placements[it.key()] = readBehaviour(it.value(), where);
    }
  }
  return s;
}

}  // namespace

std::string_view adPanelName(AdPanel panel) {
  switch (panel) {
    case AdPanel::LevelSelection: return "LevelSelection";
    case AdPanel::Success: return "Success";
    case AdPanel::Failure: return "Failure";
    case AdPanel::Pause: return "Pause";
    case AdPanel::Exit: return "Exit";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "LevelSelection";
}

// Compares with adPanelName's spelling, case included, so names are written in one place. A new
// panel must go into both that switch and kAdPanels to be found. `out` is untouched when the
// answer is false.
bool parseAdPanel(std::string_view name, AdPanel& out) {
  for (AdPanel p : kAdPanels)
    if (adPanelName(p) == name) return out = p, true;
  return false;
}

// The pointer is into `networks`: it dies with these settings, or when the list is changed.
const AdNetworkSettings* AdSettings::network(std::string_view name) const {
  for (const AdNetworkSettings& n : networks)
    if (n.name == name) return &n;
  return nullptr;
}

// Returned by value, so the defaults need no stored object. The map's std::less<> lets find take
// the string_view without building a string.
PlacementBehaviour AdSettings::behaviour(std::string_view placement) const {
  auto it = placements.find(placement);
  return it == placements.end() ? PlacementBehaviour{} : it->second;
}

bool AdSettings::panelDue(AdPanel panel) const {
  for (AdPanel p : panels)
    if (p == panel) return true;
  return false;
}

std::variant<AdSettings, std::string> parseAdSettings(std::string_view text, std::string_view source) {
  std::string prefix(source);
  json root;
  // parse_error derives from json::exception, so its handler has to stand first to give the byte
  // position.
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    return prefix + ": not valid JSON at byte " + std::to_string(e.byte);
  } catch (const json::exception&) {
    // The parser reports a number too large for a double as out_of_range, not as a parse_error.
    return prefix + ": not valid JSON: a number too large";
  }
  try {
    return read(root);
  } catch (const Bad& bad) {
    // Keys and names are the file's own text: a line break or an escape in one stays on the line.
    return prefix + ": " + printable((bad.where.empty() ? "" : bad.where + ": ") + bad.what);
  } catch (const json::exception&) {
    return prefix + ": unreadable value";
  }
}

std::variant<AdSettings, std::string> loadAdSettings(const std::string& path) {
  std::error_code ec;
  // The error_code overloads do not throw; a path that cannot be examined counts as missing here.
  if (!std::filesystem::exists(path, ec)) return path + ": no such file";
  // Checked before opening, because opening a pipe could block and a directory has no text to
  // read.
  if (!std::filesystem::is_regular_file(path, ec)) return path + ": not a regular file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read";
  std::ostringstream text;
  // An empty file yields empty text, which the parser then refuses as invalid JSON.
  text << in.rdbuf();
  return parseAdSettings(text.str(), path);
}

}  // namespace engine

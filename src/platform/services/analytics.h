#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/world.h"

namespace engine {

class KeyValueStore;

/// The analytics stand-in: appends one JSON line per named event to a local file, and only
/// while the saved consent key reads 1 (0 not asked, 1 agreed, 2 declined).
/// Events logged before consent are dropped, never written later. An empty path writes nothing.
class AnalyticsLogger : public System {
 public:
  /// `consentKey` names the saved consent answer; the game's key catalogue spells it.
  AnalyticsLogger(KeyValueStore& store, Log& log, std::filesystem::path file, std::string_view consentKey);

  /// Writes {"event":NAME,"time":SECONDS} when the player has agreed; the time is the
  /// world's unscaled time, so runs on a fixed clock write the same lines.
  void logEvent(std::string_view name);
  /// The event lines written by this run so far.
  int written() const { return written_; }
  const std::filesystem::path& file() const { return file_; }
  /// Reads the clock from `world` when events are logged.
  void beginFrame(World& world) override { now_ = world.time().unscaledTime(); }

 private:
  KeyValueStore& store_;
  Log& log_;
  std::filesystem::path file_;
  std::string consentKey_;
  double now_ = 0;  // unscaled seconds at the start of the frame
  int written_ = 0;
};

/// `$XDG_DATA_HOME/stomptown/analytics.jsonl`, or under ~/.local/share when that is unset.
std::filesystem::path defaultAnalyticsPath();

/// `text` as a JSON string literal, quotes included.
std::string jsonQuoted(std::string_view text);

}  // namespace engine

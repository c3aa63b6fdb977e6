#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/core/world.h"

// What the game asks of the device it runs on: the local date, the network, links to web pages,
// quitting, rendering quality, vertical sync, screen sleep and which platform this is.
namespace engine {

/// A calendar date in the device's local time.
struct LocalDate {
  int year = 1970, month = 1, day = 1;

  /// 1 for 1 January up to 365, or 366 on 31 December of a leap year.
  int dayOfYear() const;
  /// A real day of the Gregorian calendar (year 1 to 9999).
  bool valid() const;
  static bool isLeapYear(int year);
  static int daysInMonth(int year, int month);
  constexpr bool operator==(const LocalDate&) const = default;
};

enum class Reachability { NotReachable, ViaCarrierNetwork, ViaLocalNetwork };
enum class DevicePlatform { Desktop, Android };

/// The game's outbound web pages (settings, not code).
struct LinkAddresses {
  std::string privacyPolicy;  // the privacy-policy page
  std::string developerPage;  // the maker's page of games in the app store
  std::string storePage;      // the game's own store page, where players rate it
};

/// One rendering quality level; the renderer applies the current one.
struct QualityLevel {
  std::string name;
  float renderScale;   // fraction of the window's pixels the 3D view is drawn at
  bool shadows;
  int msaaSamples;     // 0: none
  float drawDistance;  // metres
};

struct DeviceSettings {
  std::optional<LocalDate> date;  // a fixed local date; else the system clock's
  bool offline = false;           // the network is unreachable whatever the machine says
  bool probeNetwork = false;      // ask the machine's interfaces; else reachable unless offline
  bool openLinks = false;         // hand links to the desktop's opener; else only record them
  std::string opener = "xdg-open";  // the desktop's opener: a name looked up in PATH, or a path
  DevicePlatform platform = DevicePlatform::Desktop;
  LinkAddresses links;
};

/// Why a link was or was not opened.
enum class LinkOutcome {
  Requested,    // handed to the opener (or recorded, when links are only recorded)
  Refused,      // not an address we open: see validateLink
  Unreachable,  // the network cannot be reached
  Failed,       // the opener could not be started
};

/// Empty when `url` is an https address that is safe to hand to a browser; else why not.
/// Refused: another scheme, user names or passwords in the address, a host that is not plain
/// letters, digits, dots and hyphens, a bad port, spaces, control characters, characters that
/// shells and openers give a meaning to (quotes, backslash, $ ! ( ) * ; ` < > { } | ^), a '%'
/// not followed by two hex digits, and addresses longer than 2048 characters.
std::string validateLink(std::string_view url);

/// The device facility. It takes part in the frame only to collect finished opener processes.
class Device : public System {
 public:
  static constexpr int kQualityLevels = 3;

  Device(World& world, DeviceSettings settings);
  ~Device() override;

  /// Today in local time: the fixed date when one was given, else the clock's.
  LocalDate today() const;
  /// Fixes the local date from now on (scenarios that move the calendar).
  void setDate(LocalDate date) { settings_.date = date; }

  Reachability reachability() const;
  bool networkReachable() const { return reachability() != Reachability::NotReachable; }
  /// Makes the network unreachable, or gives it back to the settings' answer.
  void setOffline(bool offline) { settings_.offline = offline; }

  /// Opens an https page in the desktop's browser, passing the address as one argument to
  /// the opener, `xdg-open` (never through a shell). When links are only recorded (headless runs, tests)
  /// the request is written to the log and kept in requestedLinks. With `needsNetwork` false
  /// the link is handed over even while the network is unreachable (the browser then says so).
  LinkOutcome openLink(std::string_view url, bool needsNetwork = true);
  const std::vector<std::string>& requestedLinks() const { return requested_; }
  const LinkAddresses& links() const { return settings_.links; }

  /// Ends the run at the end of this frame.
  void quit() { world_.requestQuit(); }

  const std::vector<QualityLevel>& qualityLevels() const;
  int qualityLevel() const { return quality_; }
  const QualityLevel& quality() const { return qualityLevels()[quality_]; }
  /// Selects level `level`; a number outside the list selects the nearest level and logs it.
  /// The player's choice: the frame-rate picker leaves the quality alone from then on.
  void setQualityLevel(int level);
  /// Selects a level as the frame-rate picker chose it, unless the player has chosen one.
  void adaptQualityLevel(int level);
  /// The player chose a quality in this run.
  bool qualityChosen() const { return qualityChosen_; }

  bool vsync() const { return vsync_; }
  void setVsync(bool on) { vsync_ = on; }
  /// The screen must not dim or sleep while the game runs.
  bool keepScreenOn() const { return keepScreenOn_; }
  void setKeepScreenOn(bool on) { keepScreenOn_ = on; }

  DevicePlatform platform() const { return settings_.platform; }
  bool isAndroid() const { return settings_.platform == DevicePlatform::Android; }

  void beginFrame(World& world) override { reapOpeners(); }

 private:
  void reapOpeners();

  World& world_;
  DeviceSettings settings_;
  std::vector<std::string> requested_;
  std::vector<pid_t> openers_;  // opener processes not yet collected
  int quality_ = kQualityLevels - 1;
  bool qualityChosen_ = false;
  bool vsync_ = true;
  bool keepScreenOn_ = false;
};

}  // namespace engine

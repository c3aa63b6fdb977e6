#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace engine {

/// The debug log. Lines are kept (the most recent ones) so scenarios can check them,
/// and echoed to standard error when asked.
class Log {
 public:
  static constexpr size_t kKeptLines = 20000;

  /// Writes "tag: message" (or just the message when the tag is empty), the message's control
  /// characters escaped as printable() does.
  void write(std::string_view tag, std::string_view message);
  /// A game diagnostic line, written as given.
  void debug(std::string_view message) { write({}, message); }
  bool contains(std::string_view text) const;
  const std::deque<std::string>& lines() const { return lines_; }
  void setEcho(bool echo) { echo_ = echo; }
  bool echoes() const { return echo_; }

 private:
  std::deque<std::string> lines_;
  bool echo_ = false;
};

/// `text` with its control characters written as escapes (\n, \t, \x1b), so that a name taken
/// from a file keeps an error message on one line.
std::string printable(std::string_view text);

}  // namespace engine

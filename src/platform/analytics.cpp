/*
 * Writes events as JSON lines, opening and closing the file for each one. logEvent asks the store
 * for consent on every call, so a changed answer counts from the next event. The time comes from
 * now_, which beginFrame sets, so events of one frame share it.
 */
#include "platform/analytics.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/store.h"

namespace engine {

AnalyticsLogger::AnalyticsLogger(KeyValueStore& store, Log& log, std::filesystem::path file,
                                 std::string_view consentKey)
    : store_(store), log_(log), file_(std::move(file)), consentKey_(consentKey) {}

void AnalyticsLogger::logEvent(std::string_view name) {
  if (store_.getInt(consentKey_) != 1 || file_.empty()) return;
  // The error code is not looked at: without the directory the open fails, and the check after the
  // write reports it.
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", now_);
  out << "{\"event\":" << jsonQuoted(name) << ",\"time\":" << time << "}\n";
  // Flushing first brings a write error to light before the line is counted.
  out.flush();
  if (!out) {
    log_.write("analytics", "could not append to " + file_.string());
    return;
  }
  ++written_;
  log_.write("analytics", std::string(name));
}

std::filesystem::path defaultAnalyticsPath() {
  return std::filesystem::path(defaultStorePath()).parent_path() / "analytics.jsonl";
}

std::string jsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    // Unsigned, so UTF-8 bytes from 0x80 up are not negative and do not pass for control
    // characters below.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

}  // namespace engine

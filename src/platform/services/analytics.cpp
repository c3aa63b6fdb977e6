/*
 * Appends named events to a local file as JSON lines, subject to the player's saved consent.
 * beginFrame stores the time, and logEvent checks consent, builds the line with jsonQuoted and
 * passes it to appendTo. Failures go to the log and do not reach the caller.
 */
#include "platform/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/store/store.h"

namespace engine {

AnalyticsLogger::AnalyticsLogger(KeyValueStore& store, Log& log, std::filesystem::path file,
                                 std::string_view consentKey)
    : store_(store), log_(log), file_(std::move(file)), consentKey_(consentKey) {}

namespace {

// Appends `line` to `path`; the reason when it could not. Never through a symbolic
// link (it could point anywhere), and only to a regular file (a pipe would block the game).
std::string appendTo(const std::filesystem::path& path, const std::string& line) {
  // O_NONBLOCK has to be set here: opening a pipe without a reader would hang before fstat could
  // reject it.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
  struct stat info;
  std::string error;
  if (fstat(fd, &info) != 0) {
    error = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = "it is not a regular file";
  } else {
    // write may take only part of the line: if 25 of 40 bytes go out, the next round sends the
    // other 15. EINTR simply tries again.
    for (size_t done = 0; done < line.size() && error.empty();) {
      ssize_t n = write(fd, line.data() + done, line.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n == 0 || errno != EINTR) {
        error = n == 0 ? "nothing was written" : std::strerror(errno);
      }
    }
  }
  close(fd);
  return error;
}

}  // namespace

void AnalyticsLogger::logEvent(std::string_view name) {
  // Consent is read again for each event, so a changed answer takes effect at the next one.
  if (store_.getInt(consentKey_) != 1 || file_.empty()) return;
  std::error_code ec;
  // The error is ignored because a missing folder makes the open in appendTo fail, and that is
  // logged.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  char time[32];
  // now_ is set once a frame, so events in one frame share a time; 12.5 is written as 12.500.
  std::snprintf(time, sizeof time, "%.3f", now_);
  const std::string line = "{\"event\":" + jsonQuoted(name) + ",\"time\":" + time + "}\n";
  if (std::string error = appendTo(file_, line); !error.empty()) {
    log_.write("analytics", "could not append to " + file_.string() + " (" + error + ")");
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
    // Unsigned, so that bytes of 0x80 and up, as in UTF-8, are not negative and taken for control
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

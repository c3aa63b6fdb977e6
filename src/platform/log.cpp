/*
 * Keeps the latest lines in memory for contains to search, dropping the oldest beyond kKeptLines,
 * and also prints each one to stderr while echo_ is set.
 */
#include "platform/log.h"

#include <cstdio>

namespace engine {

void Log::write(std::string_view tag, std::string_view message) {
  std::string line;
  if (!tag.empty()) {
    line.append(tag);
    line.append(": ");
  }
  line.append(message);
  if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
  lines_.push_back(std::move(line));
  if (lines_.size() > kKeptLines) lines_.pop_front();
}

bool Log::contains(std::string_view text) const {
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine

// File handling around the progress database: where it lives, and moving an unreadable one
// aside with its companions.
#pragma once

#include <ctime>
#include <string>

namespace engine {

/// Whether anything (a file, a folder, a dangling link) is at `path`.
bool pathExists(const std::string& path);

struct MoveResult {
  std::string movedTo;  // empty when the move failed
  std::string error;
};

/// Renames `path` and its -wal, -shm and -journal to `<path>.corrupt-<stamp>[-N]`, never
/// replacing a file; all or nothing.
MoveResult moveAside(const std::string& path, std::time_t now);

}  // namespace engine

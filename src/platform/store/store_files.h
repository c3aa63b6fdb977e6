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

/// Keeps other games off one save while a store has it open: an exclusive advisory lock (flock)
/// on `<path>.lock`, or on the save itself where no lock file can be made (a read-only folder, a
/// full disk). The lock file is never removed (removing it would let two games lock two files),
/// and the lock ends with the process, so a killed game leaves no stale lock.
class SaveLock {
 public:
  enum class Outcome {
    kHeld,    // this process has the save to itself
    kInUse,   // another store has it open, in this process or another
    kNoLock,  // nothing to lock: no lock file can be made and the save cannot be opened
  };

  SaveLock() = default;
  ~SaveLock();
  SaveLock(SaveLock&& other) noexcept;
  SaveLock& operator=(SaveLock&& other) noexcept;
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  /// Tries once, without waiting: a second game is told at once, and a test never waits on it.
  static Outcome take(const std::string& path, SaveLock& lock);

 private:
  int fd_ = -1;
};

/// Renames `path` and its -wal, -shm and -journal to `<path>.corrupt-<stamp>[-N]`, never
/// replacing a file; all or nothing.
MoveResult moveAside(const std::string& path, std::time_t now);

}  // namespace engine

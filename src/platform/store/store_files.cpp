#include "platform/store/store_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/store.h"

namespace engine {
namespace {

// The companions SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// rename() that fails with EEXIST rather than replace whatever is at `to`.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system (or a libc, as the web build's) without RENAME_NOREPLACE: check, then rename;
  // only a race could overwrite.
  if (pathExists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string timestamp(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

bool nameIsFree(const std::string& candidate) {
  if (pathExists(candidate)) return false;
  for (const char* suffix : kCompanionSuffixes) {
    if (pathExists(candidate + suffix)) return false;
  }
  return true;
}

std::filesystem::path homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  // Started without HOME (from a service or a bare env): the password database still knows.
  struct passwd entry;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return found->pw_dir;
  }
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : current;
}

}  // namespace

bool pathExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

SaveLock::~SaveLock() {
  if (fd_ >= 0) close(fd_);
}

SaveLock::SaveLock(SaveLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

SaveLock::Outcome SaveLock::take(const std::string& path, SaveLock& lock) {
#ifdef __EMSCRIPTEN__
  // The browser's file system has no locks between pages (and its libc no flock): one page, one game.
  (void)path;
  (void)lock;
  return Outcome::kHeld;
#else
  // Close-on-exec, so a program the game starts (a link opener) cannot keep the lock after it.
  const std::string lockPath = path + ".lock";
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // A read-only folder still holds the lock file an earlier game made there.
  if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Outcome::kNoLock;
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    return taken ? Outcome::kInUse : Outcome::kNoLock;
  }
  SaveLock held;
  held.fd_ = fd;
  lock = std::move(held);
  return Outcome::kHeld;
#endif
}

// Renames `path` and its companions to `<path>.corrupt-<stamp>[-N]`, never replacing a file.
// All or nothing: a database parted from its -wal would lose what the -wal holds.
MoveResult moveAside(const std::string& path, std::time_t now) {
  const std::string base = path + ".corrupt-" + timestamp(now);
  MoveResult result;
  for (int counter = 1; counter < 1000; ++counter) {
    std::string candidate = counter == 1 ? base : base + "-" + std::to_string(counter);
    if (!nameIsFree(candidate)) continue;
    int error = renameNoReplace(path, candidate);
    if (error == EEXIST) continue;  // taken between the check and the rename
    if (error != 0) {
      result.error = "could not move it aside (" + std::string(std::strerror(error)) + ")";
      return result;
    }
    std::vector<const char*> movedSuffixes;
    for (const char* suffix : kCompanionSuffixes) {
      if (!pathExists(path + suffix)) continue;
      error = renameNoReplace(path + suffix, candidate + suffix);
      if (error != 0) {
        result.error = "could not move its " + std::string(suffix) + " file aside (" +
                       std::strerror(error) + ")";
        // Put back what already moved, so the database and its companions stay together.
        for (const char* done : movedSuffixes) renameNoReplace(candidate + done, path + done);
        if (renameNoReplace(candidate, path) != 0) result.error += "; it is now at " + candidate;
        return result;
      }
      movedSuffixes.push_back(suffix);
    }
    result.movedTo = candidate;
    return result;
  }
  result.error = "could not find a free name to move it to";
  return result;
}

std::string defaultStorePath() {
  // A relative XDG_DATA_HOME is invalid under the XDG base-directory rules and is ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    return (std::filesystem::path(dataHome) / "stomptown" / "progress.db").string();
  }
  return (homeDirectory() / ".local" / "share" / "stomptown" / "progress.db").string();
}

}  // namespace engine

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/device.h"

extern char** environ;

namespace engine {

namespace {

constexpr size_t kMaxLinkLength = 2048;
constexpr std::string_view kScheme = "https://";

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Characters a link may carry as they are: letters, digits and the URL delimiters that mean
// nothing to a shell or a desktop opener.
bool plainLinkChar(char c) {
  if (isAlnum(c)) return true;
  return std::string_view("-._~:/?#[]@&=+,%").find(c) != std::string_view::npos;
}

std::string checkHost(std::string_view authority) {
  if (authority.empty()) return "it has no host";
  if (authority.find('@') != std::string_view::npos) return "it carries a user name or password";
  std::string_view host = authority;
  size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5) return "its port is not a number from 1 to 65535";
    int value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return "its port is not a number from 1 to 65535";
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return "its port is not a number from 1 to 65535";
  }
  if (host.empty()) return "it has no host";
  if (host.front() == '-' || host.front() == '.' || host.back() == '-') return "its host is not a plain name";
  for (char c : host)
    if (!isAlnum(c) && c != '-' && c != '.') return "its host is not a plain name";
  if (host.find("..") != std::string_view::npos) return "its host is not a plain name";
  return {};
}

}  // namespace

std::string validateLink(std::string_view url) {
  if (url.empty()) return "it is empty";
  if (url.size() > kMaxLinkLength) return "it is longer than 2048 characters";
  if (url.substr(0, kScheme.size()) != kScheme) return "it is not an https address";
  for (size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (!plainLinkChar(c)) return "it contains a character that is not allowed at position " + std::to_string(i + 1);
    if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
      return "a '%' at position " + std::to_string(i + 1) + " is not followed by two hex digits";
  }
  std::string_view rest = url.substr(kScheme.size());
  return checkHost(rest.substr(0, rest.find_first_of("/?#")));
}

Reachability Device::reachability() const {
  if (settings_.offline) return Reachability::NotReachable;
  if (!settings_.probeNetwork) return Reachability::ViaLocalNetwork;
#ifdef __EMSCRIPTEN__
  // A page sees no network interfaces; the browser says whether it is online.
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
#endif
  // A desktop counts as reachable while a network interface other than loopback is up.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
      continue;
    int family = i->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
}

LinkOutcome Device::openLink(std::string_view url, bool needsNetwork) {
  if (std::string why = validateLink(url); !why.empty()) {
    world_.log().write("device", "link refused: " + why);
    return LinkOutcome::Refused;
  }
  if (needsNetwork && !networkReachable()) {
    world_.log().write("device", "link not opened: the network is unreachable");
    return LinkOutcome::Unreachable;
  }
  std::string address(url);
  requested_.push_back(address);
  if (!settings_.openLinks) {
    world_.log().write("device", "open link " + address);
    return LinkOutcome::Requested;
  }

#ifdef __EMSCRIPTEN__
  // A new tab that cannot reach back into the game's page (with noopener the browser tells
  // nothing back, not even a blocked pop-up). The address was checked above (https, plain
  // characters only) and reaches the page as a string, never as code.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
  world_.log().write("device", "opened link " + address);
  return LinkOutcome::Requested;
#else
  // The address is one argument of the opener; no shell sees it. The opener gets no terminal
  // input or output and none of our other open files (the save among them).
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  std::string opener = settings_.opener;
  char* argv[] = {opener.data(), address.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, opener.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    world_.log().write("device", "cannot start " + settings_.opener + ": " + std::strerror(err));
    return LinkOutcome::Failed;
  }
  world_.log().write("device", "opening link " + address);
  openers_.push_back(pid);
  return LinkOutcome::Requested;
#endif
}

void Device::reapOpeners() {
  std::erase_if(openers_, [this](pid_t pid) {
    // Collected here rather than waited for, so a slow opener never holds up a frame.
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == 0) return false;  // still running
    if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
      world_.log().write("device", settings_.opener + " could not open the link (exit " +
                                       std::to_string(WEXITSTATUS(status)) + ")");
    return true;
  });
}

}  // namespace engine

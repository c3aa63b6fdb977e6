#pragma once

// What the window tests share: running the game binary, and reading and comparing the
// screenshots it writes.
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace window_test {

/// Runs the game with these arguments (no shell) and returns its exit code; its standard output
/// goes to `output` when one is named.
inline int runGame(const std::vector<std::string>& args, const std::string& output = {}) {
  std::vector<std::string> all = {STOMPTOWN_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

/// The picture in the PNG file; empty when it cannot be read.
inline Picture load(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

/// A part of the picture in fractions of its width and height, from the top left.
struct Region {
  double left, top, right, bottom;
};
inline constexpr Region kWhole{0, 0, 1, 1};

/// Standard deviation of the pixels' brightness: near 0 for a blank or single-colour frame.
inline double spread(const Picture& p) {
  double sum = 0, sum2 = 0;
  size_t n = p.rgb.size() / 3;
  for (size_t i = 0; i < n; ++i) {
    double v = (p.rgb[3 * i] + p.rgb[3 * i + 1] + p.rgb[3 * i + 2]) / 3.0;
    sum += v;
    sum2 += v * v;
  }
  double mean = sum / n;
  return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

/// Mean absolute difference per channel inside the region, 0..255; the pictures are the same size.
inline double difference(const Picture& a, const Picture& b, Region r = kWhole) {
  int x0 = static_cast<int>(r.left * a.width), x1 = static_cast<int>(r.right * a.width);
  int y0 = static_cast<int>(r.top * a.height), y1 = static_cast<int>(r.bottom * a.height);
  double d = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) {
        size_t i = (static_cast<size_t>(y) * a.width + x) * 3 + c;
        d += std::abs(a.rgb[i] - b.rgb[i]);
      }
  return d / (3.0 * std::max(1, (x1 - x0) * (y1 - y0)));
}

}  // namespace window_test

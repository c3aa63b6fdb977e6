#pragma once

// Time spent inside the GL driver, apart from our own drawing work (culling, sorting, batching,
// the canvas), for the benchmark harness. Switched off, a timed call costs one test of a flag.

#include <chrono>

namespace render {

/// Seconds spent inside GL calls on the drawing thread while `on`.
struct GlClock {
  static inline bool on = false;
  static inline double seconds = 0;
};

/// Calls `f` with `a`, adding the seconds it takes to GlClock while it is on.
template <class F, class... A>
inline decltype(auto) glTimed(F f, A... a) {
  if (!GlClock::on) return f(a...);
  struct Stop {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    ~Stop() { GlClock::seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
  } stop;
  return f(a...);
}

}  // namespace render

#pragma once

#include <gtest/gtest.h>

// The wasm build runs its tests under Node: one process that cannot start others or be killed
// part-way, on the host's files through a layer that keeps no permissions, FIFOs or file size
// limits. A test that needs one of those skips there with its reason, which the run lists.
#ifdef __EMSCRIPTEN__
#define SKIP_IN_WASM(reason) GTEST_SKIP() << "not in the wasm build: " << (reason)
#else
#define SKIP_IN_WASM(reason) static_cast<void>(0)
#endif

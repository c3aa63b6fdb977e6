#!/usr/bin/env bash
# The long soak and the long kill test, in the sanitizer build:
#   tools/soak.sh [GAME_SECONDS] [SEED]     default an hour of game time, seed 1
# then 1,000 kills of the game while it saves (STOMPTOWN_KILL_ROUNDS overrides the count).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
ensure_packages
cmake --preset asan >/dev/null
cmake --build build/asan --target stomptown stomptown_soak stomptown_tests
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp
build/asan/tests/stomptown_soak --seconds "${1:-3600}" --seed "${2:-1}" --ads assets/ads-sample.json
STOMPTOWN_KILL_ROUNDS=${STOMPTOWN_KILL_ROUNDS:-1000} build/asan/tests/stomptown_tests --gtest_filter='SaveKill.*'

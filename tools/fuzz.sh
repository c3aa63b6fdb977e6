#!/usr/bin/env bash
# Runs one fuzz target for as long as you like, keeping what it finds in build/fuzz/long/TARGET.
#   tools/fuzz.sh TARGET [SECONDS] [libFuzzer flags...]     TARGET: ad_settings, animal_catalogue, cli, scenario or scene_file
# A crash is written as build/fuzz/long/TARGET/crash-*; run the target on that file to replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh ad_settings|animal_catalogue|cli|scenario|scene_file [SECONDS] [libFuzzer flags...]}
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
[ -d "tests/fuzz/corpus/$target" ] || { echo "tools/fuzz.sh: no fuzz target '$target'" >&2; exit 2; }
source tools/deps.sh
ensure_packages
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target "fuzz_$target"
out=build/fuzz/long/$target
mkdir -p "$out/corpus"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp
exec "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -timeout=60 \
  -artifact_prefix="$out/" "$@" "$out/corpus" "tests/fuzz/corpus/$target"

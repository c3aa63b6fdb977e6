#!/bin/sh
# Runs a command on a virtual X server of its own and returns the command's exit code. The server
# picks a free display itself (-displayfd), so any number of these can start at once; a fixed or
# guessed display number (xvfb-run -a) can be taken by another run starting at the same moment.
set -eu
# Listing the cases (CTest's discovery, at build time) draws nothing and needs no server.
for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then exec "$@"; fi
done
dir=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
# The server writes its display number once it accepts clients; end of file if it dies first.
number=
read -r number <"$dir/display" || true
if [ -z "$number" ]; then
  echo "on_virtual_display: Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  exit 2
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"

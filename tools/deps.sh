# Debian packages that building, testing and playing need; sourced by ./play and ./test.
STOMPTOWN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libgl1-mesa-dri libegl-dev libgles-dev libglew-dev libimgui-dev
  libbullet-dev librecast-dev libsqlite3-dev sqlite3 nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libstb-dev fonts-dejavu-core xvfb xauth
  clang libclang-rt-14-dev
)

# Installs whatever is missing. As root it runs apt-get; as anyone else it prints the line to run.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${STOMPTOWN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "stomptown: missing Debian packages. Run as root:" >&2
    echo "  apt-get update && $line" >&2
    exit 1
  fi
  echo "stomptown: installing ${missing[*]}" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $line
}

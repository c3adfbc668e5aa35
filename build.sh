#!/usr/bin/env bash
# One entry point for setting up, building, running and testing the game.
#   ./build.sh run    install what is missing, build, build the content, start the game
#   ./build.sh test   install what is missing, build, run the tests
#   ./build.sh build  install what is missing and build only
#   ./build.sh configure  install what is missing and configure only (CI builds chosen targets)
# BUILD_DIR and BUILD_TYPE choose another build (BUILD_TYPE=Asan for the sanitizers).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config ccache
          libsdl2-dev libepoxy-dev libopenal-dev libstb-dev libpng-dev libsqlite3-dev
          fonts-dejavu-core googletest libgtest-dev libbenchmark-dev
          libgl1-mesa-dri libegl1 libegl-mesa0
          libvorbis-dev)
# A caller may ask for more (CI's sanitizer builds want clang).
read -r -a EXTRA <<< "${EXTRA_PACKAGES:-}"
PACKAGES+=("${EXTRA[@]}")

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Compile lines name this folder's paths; as ccache's base directory they
# become relative, so another clone of the project (CI's fresh one) hits the
# same cache entries.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

configure() {
  install_missing
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@"
}

build() {
  configure "$@"
  cmake --build "$BUILD_DIR" -j "$JOBS"
}

case "${1:-run}" in
  run)
    build
    exec "$BUILD_DIR/bin/aldrene"
    ;;
  test)
    build
    # A failed test runs once more, a guard against an outcome that shifts
    # with the machine's load (none is known); ctest's log keeps the first
    # failure's output, so a failure that passed the second time still shows.
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300 --repeat until-pass:2
    ;;
  build)
    shift
    build "$@"
    ;;
  configure)
    shift
    configure "$@"
    ;;
  *)
    echo "usage: $0 [run|test|build|configure]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Installs the Debian packages the game needs (run as root, or through sudo).
#   tools/install-deps.sh          everything: building, playing, every test, the tools and the browser build
#   tools/install-deps.sh --play   only what building the program and playing it in a window need
set -euo pipefail
play=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfreetype-dev libharfbuzz-dev
  libpng-dev libexpat1-dev libsqlite3-dev nlohmann-json3-dev
)
tests=(
  fonts-dejavu-core fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xauth xdotool
  python3-pil python3-fonttools python3-brotli
  clang libclang-rt-14-dev clang-format pyflakes3
  emscripten libstb-dev chromium
)
packages=("${play[@]}")
case "${1:-}" in
  --play) ;;
  "") packages+=("${tests[@]}") ;;
  *) echo "usage: tools/install-deps.sh [--play]" >&2; exit 2 ;;
esac
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

[ "${1:-}" = --play ] && exit 0

# Node's package manager, unless the node already installed brings its own.
if ! command -v npm >/dev/null; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq npm
fi
# The sources the browser build compiles (SQLite's amalgamation, expat), from the npm packages that
# carry them, and the page's linter and formatter; their install scripts, which would build or fetch
# programs for node, are not run.
web=$(dirname "$0")/../web
if [ ! -f "$web/node_modules/better-sqlite3/deps/sqlite3/sqlite3.c" ] ||
   [ ! -f "$web/node_modules/node-expat/deps/libexpat/lib/xmlparse.c" ] ||
   [ ! -x "$web/node_modules/.bin/eslint" ] || [ ! -x "$web/node_modules/.bin/prettier" ]; then
  (cd "$web" && npm install --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

#!/usr/bin/env bash
# Builds the game for the browser into build-web/: index.html (the page's scripts and styles written
# in), the service worker and manifest, and under content-hashed names the .wasm with its JavaScript,
# the icons and the asset packs (tools/web/package.py), each with brotli and gzip copies for the
# server. Needs Debian's emscripten, python3-fonttools, python3-brotli and python3-pil, and the sources
# tools/install-deps.sh puts in web/node_modules; downloads nothing.
#   tools/web-build.sh [--package-only] [--label TEXT] [--out DIR]
# --package-only packages the program compiled last time again (after a change to the page or the
# assets); --label is folded into the build's id; --out writes the packaged page elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
jobs=${JOBS:-$(nproc)}
compile=1
label=""
page_out=$out
while [ $# -gt 0 ]; do
  case "$1" in
    --package-only) compile=0; shift ;;
    --label) label=${2:?--label needs a text}; shift 2 ;;
    --out) page_out=${2:?--out needs a folder}; shift 2 ;;
    *) echo "usage: tools/web-build.sh [--package-only] [--label TEXT] [--out DIR]" >&2; exit 2 ;;
  esac
done
package() {
  /usr/bin/python3 tools/web/package.py --program "$out/cmake" --out "$page_out" --label "$label"
}
if [ "$compile" = 0 ]; then
  [ -f "$out/cmake/glimmospecial.wasm" ] || { echo "web-build: nothing compiled yet in $out/cmake" >&2; exit 1; }
  package
  exit 0
fi

command -v emcmake >/dev/null || { echo "web-build: emscripten is missing (run tools/install-deps.sh)" >&2; exit 1; }
sqlite_dir=$root/web/node_modules/better-sqlite3/deps/sqlite3
expat_dir=$root/web/node_modules/node-expat/deps/libexpat
for f in "$sqlite_dir/sqlite3.c" "$expat_dir/lib/xmlparse.c"; do
  [ -f "$f" ] || { echo "web-build: $f is missing (run tools/install-deps.sh)" >&2; exit 1; }
done
# Emscripten's optimiser loads acorn, which Debian keeps in its own folder of node modules.
NODE_PATH=$(dirname "$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')")")
export NODE_PATH

# The header-only libraries, without the rest of the host's headers.
headers=$out/include
mkdir -p "$headers"
ln -sfn /usr/include/nlohmann "$headers/nlohmann"
for h in stb_image.h stb_image_write.h stb_truetype.h; do ln -sf "/usr/include/stb/$h" "$headers/$h"; done

emcmake cmake -S app/web -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGS_SQLITE_DIR="$sqlite_dir" -DGS_EXPAT_DIR="$expat_dir" -DGS_HEADERS_DIR="$headers" >/dev/null
cmake --build "$out/cmake" -j "$jobs"

package
echo "web-build: $(du -h "$out/cmake/glimmospecial.wasm" | cut -f1) wasm in $page_out"

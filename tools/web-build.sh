#!/usr/bin/env bash
# Builds the game for the browser into build-web/: index.html, the .wasm with its JavaScript, the assets
# packed beside them. Needs Debian's emscripten and the sources tools/install-deps.sh puts in
# web/node_modules; downloads nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
jobs=${JOBS:-$(nproc)}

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

cp "$out/cmake/glimmospecial.js" "$out/cmake/glimmospecial.wasm" "$out/cmake/glimmospecial.data" "$out/"
cp web/index.html web/page.js web/page.css web/storage.js web/app-shell.js web/app-shell.css "$out/"
echo "web-build: $(du -h "$out/glimmospecial.wasm" | cut -f1) wasm, $(du -h "$out/glimmospecial.data" | cut -f1) data in $out"

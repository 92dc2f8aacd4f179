#!/usr/bin/env bash
# Builds the browser version, serves it on 127.0.0.1 and plays it in headless Chromium at two phone
# sizes (tests/web/WebTest.js), then the page as a phone app (tests/web/PageTest.js: back, quitting, sound,
# the screen's shape, storage failures, two tabs); the picture check compares with the headless runner of build-ci/.
#   tools/web-test.sh [--port N] [--bench]   (--bench also prints the page's frame times)
set -euo pipefail
cd "$(dirname "$0")/.."
port=8765
bench=0
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --bench) bench=1; shift ;;
    *) echo "usage: tools/web-test.sh [--port N] [--bench]" >&2; exit 2 ;;
  esac
done
program=build-ci/glimmospecial
[ -x "$program" ] || { echo "web-test: $program is missing (cmake --preset ci && cmake --build --preset ci)" >&2; exit 1; }

start=$(date +%s)
tools/web-build.sh
built=$(date +%s)
echo "web-test: the web build took $((built - start)) s"

tools/web-serve.sh --port "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  node -e 'require("http").get(process.argv[1], (r) => process.exit(r.statusCode === 200 ? 0 : 1))
           .on("error", () => process.exit(1))' "http://127.0.0.1:$port/index.html" && break
  sleep 0.1
done

status=0
node tests/web/WebTest.js --url "http://127.0.0.1:$port/" --program "$program" || status=1
node tests/web/PageTest.js --url "http://127.0.0.1:$port/" || status=1
echo "web-test: the browser tests took $(($(date +%s) - built)) s"
if [ "$bench" = 1 ]; then
  node tests/web/WebBench.js --url "http://127.0.0.1:$port/"
fi
exit "$status"

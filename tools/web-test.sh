#!/usr/bin/env bash
# Builds the browser version, serves it on 127.0.0.1 and plays it in headless Chromium: at two phone
# sizes (tests/web/WebTest.js), every contact-sheet screen against the headless runner of build-ci/
# (ScreenTest.js), the text's sharpness on a phone's pixels (SharpnessTest.js), as a phone app
# (PageTest.js: back, quitting, sound, the screen's shape, storage failures, two tabs), the store's
# parts one at a time (StorePartsTest.js: files, writes and retries, the tab lock), the layer of
# elements for screen readers and the keyboard, alone (A11yTest.js) and over every contact-sheet screen,
# played by keyboard (A11yPageTest.js), and as an
# installed one (PwaTest.js: packs, manifest, offline, a new build over an old one).
#   tools/web-test.sh [--port N] [--bench]   (--bench also prints the page's frame times, its load
#                                            times on an emulated phone behind a throttled link shared
#                                            by page and worker (min, median and max of 5 visits),
#                                            Lighthouse's mobile scores (3 runs) and how the page sits on
#                                            the screen (tests/web/PageFitBench.js))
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

# The same program packaged again under another label: a new build for the update test.
update=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$update"' EXIT
tools/web-build.sh --package-only --label "update-test" --out "$update" >/dev/null 2>&1

status=0
node tests/web/WebTest.js --url "http://127.0.0.1:$port/" --program "$program" || status=1
node tests/web/PageTest.js --url "http://127.0.0.1:$port/" || status=1
node tests/web/StorePartsTest.js --url "http://127.0.0.1:$port/" || status=1
node tests/web/A11yTest.js || status=1
node tests/web/A11yPageTest.js --url "http://127.0.0.1:$port/" --program "$program" || status=1
node tests/web/ScreenTest.js --url "http://127.0.0.1:$port/" --program "$program" || status=1
node tests/web/SharpnessTest.js --url "http://127.0.0.1:$port/" --phones 412x915@2.6 || status=1
node tests/web/PwaTest.js --build build-web --update-build "$update" --port "$((port + 1))" || status=1
echo "web-test: the browser tests took $(($(date +%s) - built)) s"
if [ "$bench" = 1 ]; then
  node tests/web/WebBench.js --url "http://127.0.0.1:$port/"
  node tests/web/LoadBench.js --build build-web --port "$((port + 2))"
  node tests/web/PageFitBench.js --url "http://127.0.0.1:$port/"
  node tests/web/LighthouseBench.js --url "http://127.0.0.1:$port/"
fi
exit "$status"

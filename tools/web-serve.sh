#!/usr/bin/env bash
# Serves the browser build (build-web/, made by tools/web-build.sh) over HTTP on 127.0.0.1.
#   tools/web-serve.sh [--port N] [--lan]
# --lan listens on every address of this machine instead, so a phone on the same network can open
# http://THIS-MACHINE'S-ADDRESS:PORT/.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
bind=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --lan) bind=0.0.0.0; shift ;;
    *) echo "usage: tools/web-serve.sh [--port N] [--lan]" >&2; exit 2 ;;
  esac
done
[ -f build-web/index.html ] || { echo "web-serve: no build-web/index.html (run tools/web-build.sh)" >&2; exit 1; }
echo "Serving build-web on http://$bind:$port/"
exec python3 -m http.server "$port" --bind "$bind" --directory build-web

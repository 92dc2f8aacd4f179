#!/usr/bin/env bash
# Serves the browser build (build-web/, made by tools/web-build.sh) over HTTP on 127.0.0.1: gzip copies
# to browsers that take them, content-hashed files cached for a year, the page checked on every load.
#   tools/web-serve.sh [--port N] [--lan] [--dir DIR]
# --lan listens on every address of this machine instead, so a phone on the same network can open
# http://THIS-MACHINE'S-ADDRESS:PORT/.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
bind=127.0.0.1
dir=build-web
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --lan) bind=0.0.0.0; shift ;;
    --dir) dir=${2:?--dir needs a folder}; shift 2 ;;
    *) echo "usage: tools/web-serve.sh [--port N] [--lan] [--dir DIR]" >&2; exit 2 ;;
  esac
done
[ -f "$dir/index.html" ] || { echo "web-serve: no $dir/index.html (run tools/web-build.sh)" >&2; exit 1; }
exec /usr/bin/python3 tools/web/serve.py --dir "$dir" --port "$port" --bind "$bind"

#!/usr/bin/python3
"""Serves a packaged browser build: each file's brotli or gzip copy when the browser takes it, content-hashed
names cached for a year, the rest (the page, the service worker, the manifest) checked on every load.

    tools/web/serve.py --dir build-web [--port 8080] [--bind 127.0.0.1]
"""
import argparse
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z0-9]+$")
TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".json": "application/json",
    ".png": "image/png", ".pack": "application/octet-stream", ".txt": "text/plain; charset=utf-8",
}
# The precompressed copies, best first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
FOREVER = "public, max-age=31536000, immutable"
EVERY_TIME = "no-cache"


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    # Connections are kept between requests: a phone's round trips are the slow part.
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        if os.environ.get("GS_SERVE_LOG"):
            import time
            sys.stderr.write("%.3f %s\n" % (time.time() % 1000, args[0] % args[1:]))

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = path.lstrip("/") or "index.html"
        if name.endswith("/"):
            name += "index.html"
        full = os.path.realpath(os.path.join(self.root, name))
        if not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full):
            self.send_error(404)
            return
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        encoding, suffix = next(((e, s) for e, s in ENCODINGS if e in accepted and os.path.isfile(full + s)),
                                (None, ""))
        with open(full + suffix, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", FOREVER if HASHED.search(name) else EVERY_TIME)
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if send_body:
            self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    Handler.root = args.dir
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    server.daemon_threads = True
    print(f"Serving {args.dir} on http://{args.bind}:{args.port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Serves the browser build's page (build-web/site/) on this machine only.

    scripts/web-serve.py DIR [PORT] [-q]     (scripts/web serve [PORT] calls this)

Sends each file as a static host should (the README gives the same for nginx):
  - the precompressed copy (FILE.br, else FILE.gz) that the browser accepts, with
    Content-Encoding and Vary: Accept-Encoding;
  - content-hashed names (name.<12 hex digits>.ext) cached for a year, immutable;
    everything else (the page, its service worker, its manifest) revalidated each time;
  - the WebAssembly MIME type, for streaming compilation; no cross-origin isolation
    headers, since the page uses no threads.
Listens on 127.0.0.1 only: a local server for playing and testing, not for the open
network. Only files inside DIR are served (no listings, no paths outside it).
"""
import functools
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z0-9]+$")
TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript; charset=utf-8",
    ".data": "application/octet-stream",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".json": "application/json",
}


def accepted(header):
    """The codings the browser takes, by Accept-Encoding (q=0 refuses one)."""
    taken = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        if re.search(r"q\s*=\s*0(\.0*)?\s*$", params):
            continue
        taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        root = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        if not real.startswith(root + os.sep) or not os.path.isfile(real):
            self.send_error(404, "Not found")
            return None
        encoding = None
        codings = accepted(self.headers.get("Accept-Encoding", ""))
        for coding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if coding in codings and os.path.isfile(real + suffix):
                encoding, real = coding, real + suffix
                break
        try:
            f = open(real, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return None
        size = os.fstat(f.fileno()).st_size
        name = os.path.basename(path)
        self.send_response(200)
        self.send_header("Content-Type",
                         TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "public, max-age=31536000, immutable"
                         if HASHED.search(name) else "no-cache")
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        if "-q" not in sys.argv:
            super().log_message(format, *args)


def main():
    args = [a for a in sys.argv[1:] if a != "-q"]
    if not args:
        print("usage: web-serve.py DIR [PORT] [-q]", file=sys.stderr)
        return 2
    directory = args[0]
    port = int(args[1]) if len(args) > 1 else 8017
    handler = functools.partial(Handler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"serving {directory} on http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

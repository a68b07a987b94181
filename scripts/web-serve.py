#!/usr/bin/env python3
"""Serves the browser build (build-web/) on this machine only.

    scripts/web-serve.py DIR [PORT]     (scripts/web serve [PORT] calls this)

The page uses no threads, so it needs no cross-origin isolation headers; what it
needs is the WebAssembly MIME type (for streaming compilation) and no stale copies
after a rebuild. Listens on 127.0.0.1 only: a local server for playing and testing,
not for the open network.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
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

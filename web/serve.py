#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 as a production server would: the
page's Content-Security-Policy as a header too, with frame-ancestors, which
a meta tag cannot carry, no content sniffing, each file compressed, as the
.br or .gz the build put beside it, to a browser that accepts it, and each
kept as long as it may be: a part named for its build for good, a folder's
redirect for a year, the rest looked at again on every visit.

Usage: serve.py SITE_DIR PORT
"""
import errno
import functools
import http.server
import os
import re
import sys
from pathlib import Path

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
}


def page_policy(site):
    """The policy of the page's meta tag, and what only a header can say."""
    html = (site / "index.html").read_text(encoding="utf-8")
    found = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', html)
    policy = found.group(1) if found else "default-src 'none'"
    return policy + "; frame-ancestors 'none'"


# The game's parts are named for their build: a name is always the same
# file, kept for a year. A folder's address without its slash always leads
# to the folder, so that, kept, it leads there offline too. The page, its
# service worker and the rest are looked at again on every visit.
BUILD_PART = re.compile(r"/(blackjack|font)\.[0-9a-f]{16}\.(js|wasm|woff2)$")


def cache_control(path, redirecting):
    if redirecting:
        return "public, max-age=31536000"
    if BUILD_PART.search(path.split("?")[0]):
        return "public, max-age=31536000, immutable"
    return "no-cache"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = TYPES
    policy = ""
    redirecting = False

    def end_headers(self):
        self.send_header("Content-Security-Policy", self.policy)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Referrer-Policy", "no-referrer")
        self.send_header("Cache-Control", cache_control(self.path, self.redirecting))
        super().end_headers()

    def send_response(self, code, message=None):
        self.redirecting = code == 301
        super().send_response(code, message)

    def send_head(self):
        """The file's brotli or gzip form when the browser takes it."""
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()  # redirected to the folder's address
            path = os.path.join(path, "index.html")
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding not in accepted or not os.path.isfile(path + suffix) or not os.path.isfile(path):
                continue
            body = open(path + suffix, "rb")
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return body
        return super().send_head()

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) != 3:
        print("usage: serve.py SITE_DIR PORT", file=sys.stderr)
        return 2
    site = Path(sys.argv[1])
    port = int(sys.argv[2])
    Handler.policy = page_policy(site)
    handler = functools.partial(Handler, directory=str(site))
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print(f"port {port} is in use; choose another with WEB_PORT=", file=sys.stderr)
        else:
            print(f"cannot serve on port {port}: {error.strerror}", file=sys.stderr)
        return 1
    print(f"The game is at http://127.0.0.1:{port}/ (Ctrl-C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

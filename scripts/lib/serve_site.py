#!/usr/bin/env python3
"""Serves the web site on localhost: serve_site.py [--quiet] [--log FILE] SITE PORT.

The right types for wasm and the content, the brotli copy (NAME.br) when the browser accepts
brotli, and no caching, so a rebuilt site shows at the next reload. With --log, each answered
request appends a line "PATH BYTES ENCODING" (the body's bytes on the wire, "br" or "identity") to FILE: what the tests and
the benchmark count a visit and an update by."""
import http.server
import os
import sys
import threading

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".json": "application/json",
         ".html": "text/html; charset=utf-8", ".png": "image/png", ".webp": "image/webp",
         ".svg": "image/svg+xml", ".wav": "audio/wav", ".ogg": "audio/ogg", ".opus": "audio/ogg",
         ".m4a": "audio/mp4", ".tsv": "text/tab-separated-values; charset=utf-8", ".webmanifest": "application/manifest+json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        wants_br = "br" in self.headers.get("Accept-Encoding", "")
        if wants_br and os.path.isfile(path + ".br"):
            try:
                f = open(path + ".br", "rb")
            except OSError:
                return super().send_head()
            self.encoding = "br"
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "br")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        return super().send_head()

    def do_GET(self):
        self.sent, self.encoding = 0, "identity"
        super().do_GET()
        if self.server.byte_log:
            with self.server.log_lock, open(self.server.byte_log, "a") as log:
                log.write(f"{self.path.split('?')[0]} {self.sent} {self.encoding}\n")

    def copyfile(self, source, outputfile):
        while True:
            chunk = source.read(64 * 1024)
            if not chunk:
                break
            outputfile.write(chunk)
            self.sent += len(chunk)

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main(args):
    quiet = "--quiet" in args
    args = [a for a in args if a != "--quiet"]
    byte_log = None
    if "--log" in args:
        at = args.index("--log")
        if at + 1 >= len(args):
            sys.exit("usage: serve_site.py [--quiet] [--log FILE] SITE PORT")
        byte_log = args[at + 1]
        del args[at:at + 2]
    if len(args) != 2:
        sys.exit("usage: serve_site.py [--quiet] [--log FILE] SITE PORT")
    site, port = args[0], int(args[1])
    handler = lambda *a, **k: Handler(*a, directory=site, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.verbose = not quiet
    server.byte_log = byte_log
    server.log_lock = threading.Lock()
    print(f"serving {site} on http://localhost:{port}/", file=sys.stderr)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/env python3
"""A WebDAV server that fails on purpose, for the sync tests: `507` finds no copy and answers every write with
507 Insufficient Storage; `drop` starts every answer and closes the connection halfway through it."""
import http.server
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)

    def _answer(self, code, body=b""):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _drop(self):
        self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nETag: \"x\"\r\n\r\n{\"kind\": \"sparkf")
        self.wfile.flush()
        self.close_connection = True

    def do_GET(self):
        if MODE == "drop":
            return self._drop()
        self._answer(404)

    def do_PUT(self):
        self._body()
        if MODE == "drop":
            return self._drop()
        self._answer(507)

    def do_MKCOL(self):
        self._answer(507 if MODE == "507" else 201)


MODE = sys.argv[1]
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), Handler).serve_forever()

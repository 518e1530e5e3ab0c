#!/usr/bin/env python3
"""A loopback web server for the network fault matrix: it serves a folder, and under
/f/KIND/CELL/PATH it answers PATH with the fault KIND instead, until the file mended/CELL appears
in the folder (then PATH is served as it is). Every answer carries a "Date" header, as any web
server's does, so a time source's fault is in its answer and not in a missing header.

  404, 500     that status, with a short page
  stall        the request is read and never answered
  trickle      a 200 whose body comes a byte every 200 ms, without end
  truncated    a 200 that promises twice the file's length and hangs up after half of it
  huge         a 200 of 40 MB sent as fast as the connection takes it
  garbage      a 200 of random bytes, with the Content-Type the file's name suggests
  loop         a redirect to itself
  file, ftp    a redirect to a file: or an ftp: address

usage: fault_server.py DIR   (prints "serving DIR at http://127.0.0.1:PORT/" once it listens)
"""
import http.server
import os
import random
import sys
import time

root = os.path.abspath(sys.argv[1])


def content_type(path):
    if path.endswith(".png"):
        return "image/png"
    if path.endswith(".json"):
        return "application/json"
    return "text/plain"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write("%s\n" % (fmt % args))

    def body_of(self, path):
        try:
            with open(os.path.join(root, path), "rb") as f:
                return f.read()
        except OSError:
            return b"x" * 1000  # the time source's address names no file: any page will do

    def answer(self, status, body, kind="text/plain", length=None, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?")[0].lstrip("/")
        parts = path.split("/", 3)
        if len(parts) == 4 and parts[0] == "f":
            kind, cell, rest = parts[1], parts[2], parts[3]
            if not os.path.exists(os.path.join(root, "mended", cell)):
                return self.fault(kind, rest)
            path = rest
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            return self.answer(404, b"not here")
        self.answer(200, self.body_of(path), content_type(path))

    def fault(self, kind, path):
        try:
            if kind in ("404", "500"):
                return self.answer(int(kind), b"<html>fault</html>", "text/html")
            if kind == "stall":
                time.sleep(120)
                return
            if kind == "trickle":
                self.send_response(200)
                self.send_header("Content-Type", content_type(path))
                self.end_headers()
                for _ in range(600):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.2)
                return
            if kind == "truncated":
                body = self.body_of(path)
                self.send_response(200)
                self.send_header("Content-Type", content_type(path))
                self.send_header("Content-Length", str(2 * len(body)))
                self.end_headers()
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                return
            if kind == "huge":
                self.send_response(200)
                self.send_header("Content-Type", content_type(path))
                self.send_header("Content-Length", str(40 << 20))
                self.end_headers()
                block = b"A" * (1 << 16)
                for _ in range(640):
                    self.wfile.write(block)
                return
            if kind == "garbage":
                rng = random.Random(path)
                return self.answer(200, bytes(rng.randrange(256) for _ in range(4000)),
                                   content_type(path))
            if kind in ("loop", "file", "ftp"):
                to = {"loop": self.path, "file": "file:///etc/passwd",
                      "ftp": "ftp://127.0.0.1/" + path}[kind]
                return self.answer(302, b"", headers=[("Location", to)])
        except (BrokenPipeError, ConnectionResetError):
            return
        self.answer(400, b"unknown fault " + kind.encode())


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
print("serving %s at http://127.0.0.1:%d/" % (root, server.server_address[1]), flush=True)
server.serve_forever()

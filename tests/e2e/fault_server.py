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
  damaged      a 200 of the file with the data of its first IDAT chunk cut to half (the chunk's
               length and check value right), for a PNG; the file with a byte changed otherwise
  loop         a redirect to itself
  file, ftp    a redirect to a file: or an ftp: address

With a BACKEND address, PATH under parse/ is not a file: it is asked of the real backend there
(its X-Parse- headers passed on) and its answer given back, so that a mended backend cell gets
the backend's own answer; each such answer logs "proxied REQUEST-PATH STATUS" on stderr.

usage: fault_server.py DIR [BACKEND]   (prints "serving DIR at http://127.0.0.1:PORT/" once it
listens)
"""
import http.server
import os
import random
import struct
import sys
import time
import urllib.error
import urllib.request
import zlib

root = os.path.abspath(sys.argv[1])
backend = sys.argv[2].rstrip("/") if len(sys.argv) > 2 else None
# Straight to the backend on loopback, whatever proxy the environment names.
direct = urllib.request.build_opener(urllib.request.ProxyHandler({}))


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
        if backend and path.startswith("parse/"):
            return self.proxy(backend + "/" + path[len("parse/"):])
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            return self.answer(404, b"not here")
        self.answer(200, self.body_of(path), content_type(path))

    def proxy(self, target):
        headers = {k: v for k, v in self.headers.items() if k.lower().startswith("x-parse-")}
        try:
            with direct.open(urllib.request.Request(target, headers=headers), timeout=20) as r:
                status, body, kind = r.status, r.read(), r.headers.get("Content-Type", "")
        except urllib.error.HTTPError as e:
            status, body, kind = e.code, e.read(), e.headers.get("Content-Type", "")
        except OSError as e:
            status, body, kind = 502, str(e).encode(), "text/plain"
        sys.stderr.write("proxied %s %d\n" % (self.path, status))
        sys.stderr.flush()
        self.answer(status, body, kind or "application/json")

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
            if kind == "damaged":
                return self.answer(200, damaged(self.body_of(path)), content_type(path))
            if kind in ("loop", "file", "ftp"):
                to = {"loop": self.path, "file": "file:///etc/passwd",
                      "ftp": "ftp://127.0.0.1/" + path}[kind]
                return self.answer(302, b"", headers=[("Location", to)])
        except (BrokenPipeError, ConnectionResetError):
            return
        self.answer(400, b"unknown fault " + kind.encode())


def damaged(body):
    at = 8
    while body.startswith(b"\x89PNG") and at + 12 <= len(body):
        length = struct.unpack(">I", body[at:at + 4])[0]
        if body[at + 4:at + 8] == b"IDAT":
            data = body[at + 8:at + 8 + length // 2]
            chunk = struct.pack(">I", len(data)) + b"IDAT" + data
            chunk += struct.pack(">I", zlib.crc32(b"IDAT" + data))
            return body[:at] + chunk + body[at + 12 + length:]
        at += 12 + length
    middle = len(body) // 2
    return body[:middle] + bytes([body[middle] ^ 0x5A]) + body[middle + 1:] if body else body


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
print("serving %s at http://127.0.0.1:%d/" % (root, server.server_address[1]), flush=True)
server.serve_forever()

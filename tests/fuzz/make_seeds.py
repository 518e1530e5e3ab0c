#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora, one folder a target, from the game's real files: the
stores and progress a headless run left (tests/fuzz/seeds), the shipped catalogue's records, the
input scripts of the tests, and the same records in the scrambled form of the static-file host.

usage: make_seeds.py SOURCE_DIR OUT_DIR
"""
import base64
import glob
import hashlib
import json
import os
import random
import struct
import sys
import zlib

# The cut points of the scrambled form (economy/base64.cpp).
CUTS = [9, 22, 41, 67, 102, 147]


def scramble(text, rng):
    b = base64.b64encode(text.encode()).decode()
    out, start = [], 0
    for p in CUTS:
        if len(b) < p:
            break
        out.append(b[start:p])
        out.append(chr(ord("A") + rng.randrange(26)))
        start = p
    out.append(b[start:])
    return "".join(out)


def put(out, target, data):
    if isinstance(data, str):
        data = data.encode()
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# The numbers at the edges of what a reader may be handed: zero, a negative one, past 32 bits, the
# largest 64-bit integer and the largest double.
EXTREMES = [0, -1, 2**31, 2**63 - 1, 1e308]


def with_extremes(value):
    """One copy of a JSON value for each extreme number, every number in it replaced by that one
    (a JSON text that does not decode gives none)."""
    try:
        doc = json.loads(value) if isinstance(value, (str, bytes)) else value
    except ValueError:
        return []

    def swap(v, n):
        if isinstance(v, bool) or v is None or isinstance(v, str):
            return v
        if isinstance(v, (int, float)):
            return n
        if isinstance(v, list):
            return [swap(x, n) for x in v]
        return {k: swap(x, n) for k, x in v.items()}

    return [json.dumps(swap(doc, n), ensure_ascii=False) for n in EXTREMES]


def png(width, height, rows=None):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    ihdr = struct.pack(">IIBBBBB", width & 0xFFFFFFFF, height & 0xFFFFFFFF, 8, 6, 0, 0, 0)
    pixels = rows if rows is not None else b"".join(
        b"\0" + b"\x10\x20\x30\xff" * min(width, 4) for _ in range(min(height, 4)))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(pixels)) +
            chunk(b"IEND", b""))


def jpeg(width, height):
    def segment(marker, data):
        return bytes([0xFF, marker]) + struct.pack(">H", len(data) + 2) + data
    return (b"\xff\xd8" + segment(0xE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0") +
            segment(0xDB, b"\0" + bytes(range(1, 65))) +
            segment(0xC0, b"\x08" + struct.pack(">HH", height & 0xFFFF, width & 0xFFFF) +
                    b"\x01\x01\x11\0") +
            segment(0xC4, b"\0" + bytes([0, 1] + [0] * 14) + b"\0") +
            segment(0xDA, b"\x01\x01\0\0\x3f\0") + b"\x7f\xa0\x00\x3f" + b"\xff\xd9")


def main():
    src, out = sys.argv[1], sys.argv[2]
    rng = random.Random(1)
    seeds = os.path.join(src, "tests", "fuzz", "seeds")
    stores = [open(p, "rb").read() for p in sorted(glob.glob(seeds + "/store/*"))]
    progress = [open(p, "rb").read() for p in sorted(glob.glob(seeds + "/progress/*"))]
    for s in stores:
        put(out, "fuzz_store", s)
    for p in progress:
        put(out, "fuzz_progress", p)

    catalogue = json.load(open(os.path.join(src, "content", "puzzles.json"), encoding="utf-8"))
    records = []
    for key in ("words", "imageClues", "images"):
        records += catalogue.get(key, [])[:12]
    for r in records:
        text = json.dumps(r, ensure_ascii=False)
        put(out, "fuzz_puzzle_record", text)
        put(out, "fuzz_json", text)
    small = {k: catalogue.get(k, [])[:3] for k in ("words", "imageClues", "images")}
    put(out, "fuzz_puzzle_record", json.dumps(small, ensure_ascii=False))

    config = {
        "Pz_textMys": [31, 45, "65"],
        "Pz_textTimed": {"14": 100, "21": 1},
        "Pz_jigsawTimed": {"6": 200},
        "Pz_imgClueTimed": [1],
        "imagesInPack": 1.5,
        "defTimer": 180,
        "videoAward": 10,
        "adsFsLevel": 3,
        "adsFsSpanSec": 200,
        "gcAutoLoginLevel": 6,
        "useCrashLog": True,
        "couponsLink": "xxx",
    }
    put(out, "fuzz_config", json.dumps(config))
    put(out, "fuzz_config", json.dumps({"imagesInPack": 2, "rateFreq": 15}))

    coupons = {"coupons": [
        {"id": "WELCOME50", "prize": 50, "s": "2026-01-01 00:00:00", "e": "2027-01-01 00:00:00"},
        {"id": "عيد", "prize": 100},
    ]}
    daily = dict(records[0])
    daily["id"] = "2026-03-05"
    for body in (coupons, daily, config):
        text = json.dumps(body, ensure_ascii=False)
        put(out, "fuzz_scrambled", scramble(text, rng))
        put(out, "fuzz_json", text)

    for s in stores + progress:
        put(out, "fuzz_json", s)
    for path in sorted(glob.glob(os.path.join(src, "tests", "**", "*.script"), recursive=True)):
        put(out, "fuzz_input_script", open(path, "rb").read())

    # Every target also gets its seeds' numbers pushed to the extremes.
    for s in stores:
        for v in with_extremes(s):
            put(out, "fuzz_store", v)
            put(out, "fuzz_json", v)
    for p in progress:
        for v in with_extremes(p):
            put(out, "fuzz_progress", v)
    for r in records[:4] + [small]:
        for v in with_extremes(r):
            put(out, "fuzz_puzzle_record", v)
    for body in (coupons, daily, config):
        for v in with_extremes(body):
            put(out, "fuzz_scrambled", scramble(v, rng))
            put(out, "fuzz_config", v)
    put(out, "fuzz_json", json.dumps(EXTREMES + [-(2**63), 2**64, -1e308, 5e-324]))
    numbers = ["0", "-1", str(2**31), str(2**63 - 1), "1e308", str(2**63), "-" + str(2**63 + 1)]
    for n in numbers:
        put(out, "fuzz_input_script", "\n".join([
            f"{n} tap 400 700", f"10 down {n} 5 5", f"10 tap {n} {n}",
            f"10 drag 1 0 0 {n} 5 {n}", f"10 pinch {n} 5 10 {n} 100",
            f"10 compose {n} abc", f"{n} quit"]) + "\n")

    # Pictures: whole ones, and headers naming the extreme sizes.
    put(out, "fuzz_image_info", png(2, 2))
    put(out, "fuzz_image_info", jpeg(3, 2))
    for n in (0, 1, 2**31 - 1, 2**31, 2**32 - 1, 4096, 4097, 65535):
        put(out, "fuzz_image_info", png(n, 3, rows=b"\0"))
        put(out, "fuzz_image_info", png(3, n, rows=b"\0"))
        put(out, "fuzz_image_info", jpeg(n, 3))
    put(out, "fuzz_image_info", png(2, 2)[:40])
    put(out, "fuzz_image_info", jpeg(3, 2)[:-2])


if __name__ == "__main__":
    main()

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
import sys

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


if __name__ == "__main__":
    main()

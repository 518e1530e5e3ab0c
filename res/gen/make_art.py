#!/usr/bin/env python3
"""Generates the game's images into the build's resource folder.

    make_art.py --list                         the relative paths it makes, one a line
    make_art.py --out ASSETS --work DIR        write them (only those whose drawing changed)

Each image is described as SVG text (svgkit, tiles, icons, scenery) and rasterised with
rsvg-convert. The SVG text of every image is kept in the work folder; an image is rasterised
again only when its SVG text differs from the kept one or its PNG is missing, so a change to one
drawing redraws only that image.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import icons  # noqa: E402
import scenery  # noqa: E402
import tiles  # noqa: E402


def catalogue():
    out = {}
    for part in (tiles, icons, scenery):
        for rel, svg in part.images().items():
            if rel in out:
                raise SystemExit("make_art: %s is drawn twice" % rel)
            out[rel] = svg
    return out


def write_if_changed(file_name, data):
    try:
        with open(file_name, encoding="utf-8") as fh:
            if fh.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(file_name), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(file_name))
    with os.fdopen(fd, "w", encoding="utf-8") as fh:
        fh.write(data)
    os.replace(tmp, file_name)
    return True


def rasterise(rsvg, svg_file, png_file):
    os.makedirs(os.path.dirname(png_file), exist_ok=True)
    tmp = png_file + ".part"
    r = subprocess.run([rsvg, "--format=png", "--output", tmp, svg_file],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("rsvg-convert failed on %s: %s" % (svg_file, r.stderr.strip()))
    os.replace(tmp, png_file)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--out")
    ap.add_argument("--work")
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()

    images = catalogue()
    if args.list:
        sys.stdout.write("".join(rel + "\n" for rel in sorted(images)))
        return 0
    if not args.out or not args.work:
        ap.error("--out and --work are needed")

    todo = []
    for rel, svg in sorted(images.items()):
        svg_file = os.path.join(args.work, rel + ".svg")
        png_file = os.path.join(args.out, rel)
        # A failed earlier run may have kept the SVG without its PNG: then draw it again too.
        if write_if_changed(svg_file, svg) or not os.path.exists(png_file):
            todo.append((svg_file, png_file))

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = [pool.submit(rasterise, args.rsvg, s, p) for s, p in todo]
        failed = 0
        for j in jobs:
            try:
                j.result()
            except RuntimeError as e:
                print("make_art: %s" % e, file=sys.stderr)
                failed += 1
    if failed:
        # Forget the drawings that failed, so the next run tries them again.
        for s, p in todo:
            if not os.path.exists(p) and os.path.exists(s):
                os.remove(s)
        return 1
    print("make_art: %d of %d images drawn" % (len(todo), len(images)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

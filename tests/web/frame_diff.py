#!/usr/bin/env python3
"""Compares two PNG frames of the game: prints "same size WxH: N pixels differ (P%), by at most D
of 255, within the box X0,Y0-X1,Y1" or "sizes differ".

usage: frame_diff.py A.png B.png"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'e2e'))
from png_pixel import read_png  # noqa: E402


def main():
    a, b = read_png(sys.argv[1]), read_png(sys.argv[2])
    (wa, ha, ca, pa), (wb, hb, cb, pb) = a, b
    if (wa, ha) != (wb, hb):
        print(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
        return
    count, worst = 0, 0
    box = [wa, ha, -1, -1]
    for y in range(ha):
        ra, rb = pa[y], pb[y]
        for x in range(wa):
            da = ra[x * ca:x * ca + 3]
            db = rb[x * cb:x * cb + 3]
            if da != db:
                d = max(abs(da[i] - db[i]) for i in range(3))
                if d > 2:
                    count += 1
                    worst = max(worst, d)
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    share = 100.0 * count / (wa * ha)
    where = f", within the box {box[0]},{box[1]}-{box[2]},{box[3]}" if count else ""
    print(f"same size {wa}x{ha}: {count} pixels differ by more than 2 ({share:.2f}%), "
          f"by at most {worst} of 255{where}")


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""The benchmark suite: every figure of the README's performance section, in one table.

    bench/suite.py BUILD_DIR [--quick]

Runs, in one go on the same machine:
  - cold start: the game headless from its launch to its first frame drawn and finished
    (--report-first-frame), beside bench/cold_start_floor (the least an SDL2 program opening the
    same renderer does before its first frame), interleaved, medians;
  - peak memory (the largest resident set) of a start and of a 3 s and a 60 s level run;
  - the benchmark binaries of bench/ (catalogue load, level frame beside the plain-SDL floor,
    board report, move handler and time until its snapshot is durable, text layout), each with
    repetitions, medians.
Every ratio in the table is of two figures measured in this same run. --quick takes fewer
repetitions (a check that the suite runs, not figures to quote).
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_child(argv, env=None):
    """Runs argv; returns (launch time on the monotonic clock in ns, stdout, stderr)."""
    t0 = time.monotonic_ns()
    p = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    out, err = p.communicate()
    if p.returncode != 0:
        sys.stderr.write(err.decode(errors="replace"))
        raise SystemExit("suite: %s failed (%d)" % (argv[0], p.returncode))
    return t0, out.decode(errors="replace"), err.decode(errors="replace")


def peak_rss(argv, env=None):
    """Runs argv and returns its peak resident set in bytes (through wait4)."""
    pid = os.fork()
    if pid == 0:
        try:
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, 1)
            os.dup2(devnull, 2)
            os.execve(argv[0], argv, env or os.environ)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("suite: %s failed" % " ".join(argv))
    return usage.ru_maxrss * 1024


class Xvfb:
    """A virtual X display of its own for the windowed figures (Xvfb -displayfd)."""

    def __init__(self, width=1000, height=1700):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise SystemExit("suite: Xvfb did not start")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def cpu_ticks(pid):
    """User and system time of a process (all its threads) so far, in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rpartition(")")[2].split()
    return int(fields[11]) + int(fields[12])


def cpu_at_rest(argv, env, settle_s, window_s):
    """Share of one core a windowed program uses over window_s seconds, after settle_s."""
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        time.sleep(settle_s)
        if p.poll() is not None:
            raise SystemExit("suite: %s ended early: %s" %
                             (argv[0], p.stderr.read().decode(errors="replace")))
        t0, c0 = time.monotonic(), cpu_ticks(p.pid)
        time.sleep(window_s)
        t1, c1 = time.monotonic(), cpu_ticks(p.pid)
    finally:
        p.kill()
        p.wait()
    return (c1 - c0) / os.sysconf("SC_CLK_TCK") / (t1 - t0)


def first_frame_ms(argv, env):
    """Launch to the first frame the program reports, in ms."""
    t0, out, _ = run_child(argv, env)
    for line in out.splitlines():
        if line.startswith("first frame: "):
            _, _, rest = line.partition("first frame: ")
            scene, ns = rest.rsplit(" ", 1)
            return (int(ns) - t0) / 1e6, scene
    raise SystemExit("suite: %s printed no first frame" % argv[0])


def gbench(binary, reps, extra=()):
    """Runs a Google Benchmark binary; returns {name: (median, unit)} of its aggregates."""
    argv = [binary, "--benchmark_format=json", "--benchmark_repetitions=%d" % reps,
            "--benchmark_report_aggregates_only=true"] + list(extra)
    _, out, _ = run_child(argv)
    data = json.loads(out)
    res = {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("aggregate_name") == "median" or b.get("run_type") == "iteration":
            if name in res and b.get("aggregate_name") != "median":
                continue
            res[name] = (b["real_time"], b["time_unit"])
    return res


def to_ms(value, unit):
    return value * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[unit]


def find(res, prefix):
    for name, v in res.items():
        if name.startswith(prefix):
            return to_ms(*v)
    raise SystemExit("suite: no benchmark %s" % prefix)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    build = sys.argv[1]
    quick = "--quick" in sys.argv
    game = os.path.join(build, "velkoro")
    bench = os.path.join(build, "bench")
    floor = os.path.join(bench, "velkoro_cold_start_floor")
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("LP_NUM_THREADS", "2")
    docs = tempfile.mkdtemp(prefix="velkoro-suite-")

    def game_argv(*more):
        # A fresh documents folder each time: every start is a first start.
        d = tempfile.mkdtemp(dir=docs)
        return [game, "--headless", "--data-dir", d] + list(more)

    rows = []

    # Cold start, interleaved with the floor so that both see the same machine.
    n = 3 if quick else 11
    g, f, scene = [], [], "?"
    for _ in range(n):
        ms, scene = first_frame_ms(game_argv("--run-ms", "40", "--report-first-frame"), env)
        g.append(ms)
        f.append(first_frame_ms([floor], env)[0])
    gm, fm = statistics.median(g), statistics.median(f)
    rows.append(("cold start to the first frame (%s)" % scene, "%.0f ms" % gm,
                 "floor %.0f ms" % fm, "%.2f x" % (gm / fm), "<= 2 x"))

    # Peak memory.
    mb = 1e6
    start = statistics.median(
        [peak_rss(game_argv("--run-ms", "1000"), env) for _ in range(1 if quick else 3)])
    floor_rss = peak_rss([floor], env)
    rows.append(("peak memory, start (1 s of %s, 900 x 1600)" % scene, "%.0f MB" % (start / mb),
                 "floor %.0f MB" % (floor_rss / mb), "+%.0f MB" % ((start - floor_rss) / mb),
                 "<= 120 MB"))
    level = ["--start", "scene_level", "--level", "300"]
    short = peak_rss(game_argv(*level, "--run-ms", "3000"), env)
    long_ms = 10000 if quick else 60000
    long = peak_rss(game_argv(*level, "--run-ms", str(long_ms)), env)
    rows.append(("peak memory, level 300 for %d s" % (long_ms // 1000), "%.0f MB" % (long / mb),
                 "3 s: %.0f MB" % (short / mb), "%.2f x" % (long / short), "<= 1.2 x"))

    reps = 3 if quick else 9
    cat = gbench(os.path.join(bench, "velkoro_catalogue_bench"), reps)
    rows.append(("catalogue load (read and build)", "%.1f ms" % find(cat, "BM_CatalogueLoad"),
                 "", "", ""))

    sdl = gbench(os.path.join(bench, "velkoro_sdl_bench"), 3 if quick else 5,
                 ["--benchmark_enable_random_interleaving=true", "--benchmark_min_time=1"])
    tree, plain = find(sdl, "BM_DisplayTree"), find(sdl, "BM_PlainSdlFloor")
    rows.append(("busy level frame (display tree)", "%.1f ms" % tree,
                 "plain SDL %.1f ms" % plain, "%.2f x" % (tree / plain), "<= 1.3 x"))
    rows.append(("picture puzzle board, 40 masked tiles",
                 "%.1f ms" % find(sdl, "BM_MaskedPictureTiles"), "", "", ""))

    board = gbench(os.path.join(bench, "velkoro_board_bench"), reps)
    rows.append(("board report after a drop, 20 blocks",
                 "%.1f us" % (find(board, "BM_DropReportScattered/20") * 1e3),
                 "packed %.1f us" % (find(board, "BM_DropReportPacked/20") * 1e3), "", ""))

    move = gbench(os.path.join(bench, "velkoro_move_bench"), 1)
    handler = find(move, "BM_DropFindsWordNewMode")
    durable = find(move, "BM_DropFindsWordUntilDurable")
    rows.append(("move handler, a joining drop (median)", "%.3f ms" % handler,
                 "idle drop %.3f ms" % find(move, "BM_DropIdle"), "", "< 0.3 ms"))
    rows.append(("the same move until its snapshot is durable", "%.2f ms" % durable, "", "",
                 "<= 5 ms"))

    text = gbench(os.path.join(bench, "velkoro_text_bench"), reps)
    rows.append(("text layout, one line (cold / cached)",
                 "%.1f us" % (find(text, "BM_LayoutCold") * 1e3),
                 "cached %.2f us" % (find(text, "BM_LayoutCached") * 1e3), "", ""))
    rows.append(("text layout, wrapped paragraph",
                 "%.1f us" % (find(text, "BM_LayoutWrappedParagraph") * 1e3), "", "", ""))

    cpus = len(os.sched_getaffinity(0))
    print("velkoro benchmark suite: %d CPUs usable, LP_NUM_THREADS=%s, load %.1f%s" %
          (cpus, env["LP_NUM_THREADS"], os.getloadavg()[0], " (quick)" if quick else ""))
    head = ("figure", "measured", "beside", "ratio", "target")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(5)]
    line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    subprocess.run(["rm", "-rf", docs])
    return 0


if __name__ == "__main__":
    sys.exit(main())

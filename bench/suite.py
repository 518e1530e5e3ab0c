#!/usr/bin/env python3
"""The benchmark suite: every figure of the README's performance section, in one table.

    bench/suite.py BUILD_DIR [--quick] [--cores A,B] [--bot-report FILE | --whole-game]

Runs, in one go on the same machine:
  - cold start: the game headless from its launch to its first frame drawn and finished
    (--report-first-frame), beside bench/cold_start_floor (the least an SDL2 program opening the
    same renderer does before its first frame), interleaved, medians;
  - peak memory (the largest resident set) of a start, of a start that makes its TLS
    connections (to a loopback TLS server whose test certificate the run trusts), and of level
    300 played by its solve script (with a pinch and a hint) for 3 s and for 60 s, through the
    celebration to the next level;
  - the CPU a real window at rest uses under Xvfb (the main menu, level 300 waiting for a move,
    the packs list) beside a minimal SDL program presenting a window of the same size at 30 fps;
  - the memory of a whole game played by the bot with every frame drawn, after levels 1, 50,
    100, 200 and 324: from a report given with --bot-report, or played now with --whole-game
    (an hour or more);
  - the benchmark binaries of bench/ (catalogue load, level frame beside the plain-SDL floor,
    board report, move handler and time until its snapshot is durable, text layout), each with
    repetitions, medians.
Every ratio in the table is of two figures measured in this same run. The suite and everything
it starts run on two cores (the last two it may use, or --cores). --quick takes fewer
repetitions (a check that the suite runs, not figures to quote).
"""

import json
import os
import shutil
import ssl
import threading
import statistics
import subprocess
import sys
import tempfile
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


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


class TlsServer:
    """A loopback HTTPS server answering every request with an empty JSON object, its test
    certificate (made now, for localhost) added to a copy of the system's trust store."""

    def __init__(self, folder):
        self.key, self.cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost",
                        "-keyout", self.key, "-out", self.cert], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.trust = os.path.join(folder, "trust.pem")
        with open(self.trust, "wb") as out:
            system = ssl.get_default_verify_paths().cafile or "/etc/ssl/certs/ca-certificates.crt"
            if os.path.exists(system):
                out.write(open(system, "rb").read())
            out.write(open(self.cert, "rb").read())
        self.requests = 0
        server = self

        class Handler(BaseHTTPRequestHandler):
            def answer(self):
                server.requests += 1
                length = int(self.headers.get("Content-Length") or 0)
                if length:
                    self.rfile.read(length)
                body = b"{}"
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            do_GET = do_POST = do_PUT = answer

            def log_message(self, *args):
                pass

        self.httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.cert, self.key)
        self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
        self.url = "https://localhost:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def env(self, base):
        e = dict(base)
        e.update(SSL_CERT_FILE=self.trust, VELKORO_PARSE_URL=self.url + "/parse",
                 VELKORO_REMOTE_CONFIG_URL=self.url + "/config.json")
        return e

    def close(self):
        self.httpd.shutdown()


def level_script(build, level, folder, more_ms):
    """Level's solve script from velkoro-tool, with a pinch in and out (on the board's empty
    band under the blocks) and the hint drawer opened and closed before the first drag, and
    after the celebration its dialog closed and the next screen opened; played on to more_ms
    after the last drag."""
    tool = os.path.join(build, "velkoro-tool")
    solve = subprocess.run([tool, "solve", "--level", str(level), "--script"], check=True,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode()
    lines, shift, last = [], 0, 0
    for line in solve.splitlines():
        words = line.split("#")[0].split()
        if not words:
            continue
        t = int(words[0])
        if words[1] == "drag" and not shift:
            lines += ["%d pinch 400 1160 200 320 600" % t, "%d pinch 400 1160 320 200 600" % (t + 700),
                      "%d tap 630 1341" % (t + 1500), "%d tap 630 1341" % (t + 3500)]
            shift = 5000
        lines.append(" ".join([str(t + shift)] + words[1:]))
        last = t + shift + (int(words[7]) if words[1] == "drag" else 0)
    lines += ["%d tap 295 670" % (last + 9000),  # the celebration's dialog: no
              "%d tap 400 1187" % (last + 10000)]  # the next screen
    path = os.path.join(folder, "level%d.script" % level)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path, last + more_ms


def bot_report(build, docs, env):
    """The whole-game bot report: the file given with --bot-report, or a game played now by the
    bot with every frame drawn (--whole-game); None without either."""
    if "--bot-report" in sys.argv:
        with open(sys.argv[sys.argv.index("--bot-report") + 1]) as f:
            return json.load(f)
    if "--whole-game" not in sys.argv:
        return None
    d = tempfile.mkdtemp(dir=docs)
    benv = dict(env, VELKORO_BOT_LEVELS="400", VELKORO_ADS="fill:300", SDL_AUDIODRIVER="dummy")
    run_child([os.path.join(build, "velkoro"), "--headless", "--bot", "--platform", "android",
               "--data-dir", d, "--tmp-dir", os.path.join(d, "tmp"), "--run-ms", "86400000"],
              benv)
    with open(os.path.join(d, "bot", "report.json")) as f:
        return json.load(f)


def pin_to_two_cores():
    """Runs the suite (and so everything it starts) on two cores: --cores A,B, or the last two
    this process may use."""
    allowed = sorted(os.sched_getaffinity(0))
    if "--cores" in sys.argv:
        cores = {int(c) for c in sys.argv[sys.argv.index("--cores") + 1].split(",")}
    else:
        cores = set(allowed[-2:])
    os.sched_setaffinity(0, cores)
    return sorted(cores)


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
    cores = pin_to_two_cores()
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
    load_start = os.getloadavg()[0]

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
    # The start with its TLS connections made, to a loopback server the run trusts.
    tls = TlsServer(docs)
    try:
        tls_start = statistics.median(
            [peak_rss(game_argv("--run-ms", "1000"), tls.env(env)) for _ in range(1 if quick else 3)])
        if tls.requests == 0:
            raise SystemExit("suite: the start made no request to the TLS server")
    finally:
        tls.close()
    rows.append(("peak memory, start with its TLS connections", "%.0f MB" % (tls_start / mb),
                 "without: %.0f MB" % (start / mb), "+%.1f MB" % ((tls_start - start) / mb),
                 "<= 120 MB"))

    # Level 300 played by its solve script (pack 25 bought, so that it opens).
    def level_argv(script, ms):
        argv = game_argv("--start", "scene_level", "--level", "300", "--input", script,
                         "--run-ms", str(ms))
        with open(os.path.join(argv[argv.index("--data-dir") + 1], "settings1"), "w") as f:
            f.write('{"purchasedPacks":{"25":true}}')
        return argv

    long_after = 4000 if quick else 34000
    script, long_ms = level_script(build, 300, docs, long_after)
    short = peak_rss(level_argv(script, 3000), env)
    long_argv = level_argv(script, long_ms)
    long = peak_rss(long_argv, env)
    with open(os.path.join(long_argv[long_argv.index("--data-dir") + 1], "settings1")) as f:
        if '"maxSolvedLevelKey":300' not in f.read():
            raise SystemExit("suite: the played level 300 run did not solve the level")
    rows.append(("peak memory, level 300 played %d s (drags, pinch, hint, celebration)" %
                 (long_ms // 1000), "%.0f MB" % (long / mb), "3 s: %.0f MB" % (short / mb),
                 "%.2f x" % (long / short), "<= 1.2 x"))

    # A real window at rest under Xvfb, beside the least an SDL program presenting the same
    # window at 30 fps spends (and the same with one window-sized copy a frame).
    rest_floor = os.path.join(bench, "velkoro_rest_floor")
    if shutil.which("Xvfb") and os.path.exists(rest_floor):
        xvfb = Xvfb()
        try:
            wenv = dict(env, DISPLAY=xvfb.display)
            wenv.pop("SDL_VIDEODRIVER", None)
            window_s = 4 if quick else 10
            floor_cpu = cpu_at_rest([rest_floor, "--ms", "600000"], wenv, 2, window_s)
            copy_cpu = cpu_at_rest([rest_floor, "--ms", "600000", "--copy"], wenv, 2, window_s)
            waiting = os.path.join(docs, "waiting.script")
            with open(waiting, "w") as f:  # the intro and the skip button's explanation closed
                f.write("3200 tap 400 1066\n6300 tap 400 695\n")
            screens = [("main menu", [], 5), ("level 300 waiting for a move",
                                              ["--start", "scene_level", "--level", "300",
                                               "--input", waiting], 9),
                       ("packs list", ["--start", "scene_packs"], 5)]
            for name, more, settle in screens:
                d = tempfile.mkdtemp(dir=docs)
                with open(os.path.join(d, "settings1"), "w") as f:
                    f.write('{"purchasedPacks":{"25":true}}')
                argv = [game, "--data-dir", d, "--run-ms", "600000"] + more
                cpu = cpu_at_rest(argv, wenv, settle, window_s)
                rows.append(("CPU of a window at rest, %s (900 x 1600)" % name,
                             "%.1f %%" % (100 * cpu),
                             "SDL at 30 fps %.1f %% (+copy %.1f %%)" % (100 * floor_cpu,
                                                                       100 * copy_cpu),
                             "%.1f x" % (cpu / floor_cpu), "<= 3 x"))
        finally:
            xvfb.close()
    else:
        rows.append(("CPU of a window at rest", "not measured (no Xvfb)", "", "", ""))

    # Memory over a whole game played by the bot with every frame drawn.
    report = bot_report(build, docs, env)
    if report:
        rss = {l["level"]: l["rssKb"] * 1024 for l in report["levels"]}
        marks = [k for k in (1, 50, 100, 200, 324) if k in rss]
        if marks:
            rows.append(("memory over a whole game (bot, frames drawn), after levels " +
                         ", ".join(map(str, marks)),
                         " / ".join("%.0f" % (rss[k] / mb) for k in marks) + " MB",
                         "peak %.0f MB" % (report["peakRssKb"] * 1024 / mb),
                         "%.2f x" % (rss[marks[-1]] / rss[50]) if 50 in rss else "",
                         "324 / 50 <= 1.1 x"))
    else:
        rows.append(("memory over a whole game (bot, frames drawn)",
                     "not run (--whole-game or --bot-report FILE)", "", "", ""))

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

    print("velkoro benchmark suite: cores %s, LP_NUM_THREADS=%s, machine load %.1f at the start"
          ", %.1f at the end, %d CPUs%s" %
          (",".join(map(str, cores)), env["LP_NUM_THREADS"], load_start, os.getloadavg()[0],
           os.cpu_count(), " (quick)" if quick else ""))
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

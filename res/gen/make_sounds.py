#!/usr/bin/env python3
"""Synthesises the game's sound effects into the build's resource folder.

    make_sounds.py --list                      the relative paths it makes, one a line
    make_sounds.py --out ASSETS --work DIR     write them (only those whose recipe changed)

Each effect is a few voices (sox synth lines) started at given times and mixed, then shaped by a
few effects on the mix, and encoded to mp3 with lame. A sound is made again only when its recipe
differs from the one kept in the work folder or its file is missing.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

RATE = "44100"
ENCODE = ["--quiet", "-m", "m", "-b", "96"]  # lame: mono, 96 kbit/s


def pluck(note, length=0.9, fade=0.6):
    return "synth %g pluck %s fade 0 %g %g" % (length, note, length, fade)


def tone(freq, length, attack=0.002, release=None, shape="sine"):
    r = length * 0.8 if release is None else release
    return "synth %g %s %s fade q %g %g %g" % (length, shape, freq, attack, length, r)


def chord(start, notes, length=0.9, spread=0.0):
    return [(start + i * spread, pluck(n, length)) for i, n in enumerate(notes)]


# path -> (voices [(start s, sox synth and effects)], effects on the mix)
SOUNDS = {
    # A button or tappable area: a short, soft click.
    "res/sounds/tap10.mp3": ([(0, tone(1800, 0.06, 0.001, 0.055))], "norm -9"),
    # A level is solved: a rising four-note arpeggio.
    "res/sounds/niceGame.mp3": (chord(0, ["C5", "E5", "G5", "C6"], 1.1, 0.09),
                                "reverb 30 50 70 norm -3"),
    # A block is picked up: a small upward blip.
    "res/sounds/partCorrect5.mp3": ([(0, "synth 0.08 sine 520:820 fade q 0.002 0.08 0.06")],
                                    "norm -8"),
    # A word is completed: a bright three-note chime.
    "res/sounds/correct3.mp3": (chord(0, ["E5", "G#5", "B5"], 0.8, 0.07),
                                "reverb 25 50 60 norm -3"),
    # Part of a word joined: two notes, a fifth apart.
    "res/sounds/partCorrect9.mp3": (chord(0, ["C5", "G5"], 0.6, 0.08), "reverb 20 norm -4"),
    # Almost a word: two gentle notes that do not resolve.
    "res/sounds/almost.mp3": (chord(0, ["A4", "D5"], 0.5, 0.1), "norm -6"),
    # A plain drop: a soft low thud.
    "res/sounds/block_down.mp3": ([(0, "synth 0.12 sine 190:95 fade q 0.002 0.12 0.1")],
                                  "norm -5"),
    # Coins added: the classic two-tone coin.
    "res/sounds/correct_coin.mp3": (
        [(0, tone(988, 0.08, 0.002, 0.02)), (0.07, tone(1319, 0.32, 0.002, 0.28))], "norm -6"),
    # The level's blocks are laid out.
    "res/sounds/showQImg.mp3": (chord(0, ["G4", "C5", "E5"], 0.7, 0.04), "reverb 20 norm -5"),
    # The clue appears: a soft bell.
    "res/sounds/showQTxt.mp3": (
        [(0, tone(1046.5, 0.6, 0.005, 0.55)), (0, tone(2093, 0.35, 0.005, 0.33))], "norm -7"),
    # The clue of a timed level: tick, tock, then a chime.
    "res/sounds/timed-open.mp3": (
        [(0, tone(1200, 0.05, 0.001, 0.045)), (0.18, tone(900, 0.05, 0.001, 0.045)),
         (0.36, pluck("E5", 0.7))], "norm -5"),
    # The hint drawer opens: an upward sweep that lands on a note.
    "res/sounds/for_hint.mp3": (
        [(0, "synth 0.22 sine 500:1500 fade q 0.01 0.22 0.08"), (0.18, pluck("E6", 0.5))],
        "norm -6"),
    # The hint drawer closes: a short airy whoosh.
    "res/sounds/whoosh.mp3": ([(0, "synth 0.35 pinknoise sinc 700-3000 fade h 0.12 0.35 0.2")],
                              "norm -10"),
    # The logo grows in.
    "res/sounds/logo2.mp3": (chord(0, ["C5", "E5", "G5", "C6", "E6"], 1.0, 0.06),
                             "reverb 35 50 70 norm -4"),
    # The congratulation dialog: a fanfare of two chords.
    "res/sounds/tada.mp3": (chord(0, ["C5", "E5", "G5"], 0.25) +
                            chord(0.16, ["C5", "E5", "G5", "C6"], 1.3),
                            "reverb 40 50 80 norm -3"),
    # A hint marks letters: a quick sparkle of high notes.
    "res/sounds/hint.mp3": (chord(0, ["E6", "G6", "B6", "E7"], 0.45, 0.04), "reverb 20 norm -8"),
    # Three seconds left: a dry tick.
    "res/sounds/tick_down.mp3": ([(0, tone(1500, 0.04, 0.001, 0.035))], "norm -6"),
    # A dialog pops up.
    "res/sounds/popup.mp3": ([(0, "synth 0.09 sine 300:900 fade q 0.003 0.09 0.06")], "norm -6"),
    # A reward is collected.
    "res/sounds/pickItem.mp3": ([(0, pluck("A5", 0.25)), (0.08, pluck("E6", 0.5))], "norm -5"),
    # Local notifications: a return reminder and the daily reminder.
    "noti.mp3": (chord(0, ["G5", "C6"], 0.9, 0.12), "reverb 25 norm -3"),
    "noti_daily.mp3": (chord(0, ["E5", "G5", "C6"], 1.0, 0.1), "reverb 25 norm -3"),
}


def recipe_text(voices, post):
    """Everything that decides a sound's bytes, to tell whether it must be made again."""
    lines = ["%g %s" % (t, v) for t, v in voices]
    lines.append("mix " + " ".join(shaped(voices, post)))
    lines.append("encode " + " ".join(ENCODE))
    return "\n".join(lines) + "\n"


def shaped(voices, post):
    """The effects on the mix: room for a reverb's tail, the recipe's own, a short fade-out."""
    total = max(start + float(synth.split()[1]) for start, synth in voices)
    effects = []
    if "reverb" in post:
        effects += ["pad", "0", "0.3"]
        total += 0.3
    return effects + post.split() + ["fade", "0", "%g" % total, "%g" % min(0.15, total / 4)]


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("%s: %s" % (" ".join(cmd), r.stderr.strip()))


def make(rel, voices, post, out_dir, sox, lame):
    target = os.path.join(out_dir, rel)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, (start, synth) in enumerate(voices):
            p = os.path.join(tmp, "v%d.wav" % i)
            # -R: the same noise every run, so the build gives the same bytes.
            run([sox, "-R", "-n", "-r", RATE, "-c", "1", "-b", "16", p] + synth.split()
                + ["pad", "%g" % start])
            parts.append(p)
        mixed = os.path.join(tmp, "mix.wav")
        inputs = ["-m"] + parts if len(parts) > 1 else parts
        run([sox, "-R"] + inputs + ["-b", "16", mixed] + shaped(voices, post))
        run([lame] + ENCODE + [mixed, target + ".part"])
        os.replace(target + ".part", target)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--out")
    ap.add_argument("--work")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--lame", default="lame")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    if args.list:
        sys.stdout.write("".join(rel + "\n" for rel in sorted(SOUNDS)))
        return 0
    if not args.out or not args.work:
        ap.error("--out and --work are needed")

    todo = []
    for rel, (voices, post) in sorted(SOUNDS.items()):
        kept = os.path.join(args.work, rel + ".recipe")
        text = recipe_text(voices, post)
        try:
            with open(kept, encoding="utf-8") as fh:
                same = fh.read() == text
        except OSError:
            same = False
        if not same or not os.path.exists(os.path.join(args.out, rel)):
            todo.append((rel, voices, post, kept, text))

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {pool.submit(make, rel, v, p, args.out, args.sox, args.lame): (kept, text)
                for rel, v, p, kept, text in todo}
        for job, (kept, text) in jobs.items():
            try:
                job.result()
            except RuntimeError as e:
                print("make_sounds: %s" % e, file=sys.stderr)
                failed += 1
                continue
            # The recipe is kept only once its sound exists.
            os.makedirs(os.path.dirname(kept), exist_ok=True)
            with open(kept, "w", encoding="utf-8") as fh:
                fh.write(text)
    if failed:
        return 1
    print("make_sounds: %d of %d sounds made" % (len(todo), len(SOUNDS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

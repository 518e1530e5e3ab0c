#!/usr/bin/env bash
# A headless run repeats exactly: the same bot run made twice, the second while busy processes
# keep every core of the machine working, leaves the same input script, stores, analytics and
# last screenshot byte for byte. The run's dates and the device's uptime follow the game's own
# clock from the start date, so how fast the machine runs the game changes nothing. A third run
# with another --start-time dates its events from there.
# usage: runs_repeat.sh GAME LEVELS
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
game=$1 levels=$2

run() {
  local name=$1
  shift
  VELKORO_BOT_LEVELS=$levels "$game" --headless --skip-frames --bot --data-dir "$work/$name" \
    --tmp-dir "$work/$name-tmp" --run-ms 3600000 --screenshot "$work/$name.png" "$@" \
    > "$work/$name.out" 2>&1 || fail "the $name run failed: $(cat "$work/$name.out")"
}

run idle
busy=()
for _ in $(seq "$(nproc)"); do
  nice -n 5 bash -c 'while :; do :; done' &
  busy+=("$!")
  e2e_pids+=("$!")
done
run loaded
for p in "${busy[@]}"; do kill "$p"; done

# The bot's report holds the wall time and the memory of its run; everything else must agree.
files=$(cd "$work/idle" && find . -type f ! -path ./bot/report.json ! -path ./bot/report.txt | sort)
[ "$files" = "$(cd "$work/loaded" && find . -type f ! -path ./bot/report.json \
  ! -path ./bot/report.txt | sort)" ] || fail "the two runs wrote different files"
for f in ./bot/run.script ./analytics.jsonl ./settings1 ./progress; do
  grep -qx "$f" <<< "$files" || fail "the run wrote no $f"
done
for f in $files; do
  cmp -s "$work/idle/$f" "$work/loaded/$f" || fail "$f differs: $(diff "$work/idle/$f" \
    "$work/loaded/$f" | head -5)"
done
cmp -s "$work/idle.png" "$work/loaded.png" || fail "the last screenshots differ"
is_png "$work/idle.png" || fail "no screenshot"

# The calendar starts on the given date and moves on with the game time only.
run later --start-time "2027-02-01 08:30:00"
python3 - "$work/idle" "$work/later" <<'PY'
import json, sys
def times(d):
    return [json.loads(l)["t"] for l in open(d + "/analytics.jsonl")]
def game_s(d):
    return json.load(open(d + "/bot/report.json"))["gameMs"] / 1000
for d, start in ((sys.argv[1], 1799056800), (sys.argv[2], 1801470600)):
    t = times(d)
    assert t[0] == start, "%s: first event at %s, not %s" % (d, t[0], start)
    assert t == sorted(t), "%s: event times go back" % d
    assert start < t[-1] <= start + game_s(d), \
        "%s: last event at %s, the run lasted %s s of game time" % (d, t[-1] - start, game_s(d))
PY
echo "repeated: $(wc -l <<< "$files") files alike over $levels levels"

#!/usr/bin/env bash
# The player bot's short run: from a fresh documents folder it plays the first levels from the
# main menu on one imitated platform, and its report must show them solved in order with no
# fault, valid stores after each, the coins on screen adding up, and the screens a player meets
# on the way. The input script it leaves is then replayed without the bot and must reach the
# same progress: what the bot did is a script a test can keep.
# usage: bot_short.sh GAME PLATFORM RUN_MS MIN_LEVELS [replay]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
game=$1 platform=$2 run_ms=$3 min_levels=$4 replay=${5:-}
start=$(date +%s)
mkdir -p "$work/docs" "$work/again"
replay "$work/out.txt" "$work/docs" "$game" --headless --skip-frames --bot --platform "$platform" \
  --data-dir "$work/docs" --tmp-dir "$work/tmp" --run-ms "$run_ms" || {
  cat "$work/out.txt"
  exit 1
}
report=$work/docs/bot/report.json
[ -s "$report" ] || { echo "no report"; cat "$work/out.txt"; exit 1; }
python3 - "$report" "$platform" "$min_levels" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
platform, want = sys.argv[2], int(sys.argv[3])
faults = []
def check(ok, what):
    if not ok: faults.append(what)
levels = [l["level"] for l in r["levels"]]
check(r["platform"] == platform, "platform %s" % r["platform"])
check(len(levels) >= want, "only %d levels solved: %s" % (len(levels), levels))
check(levels == list(range(1, len(levels) + 1)), "levels out of order: %s" % levels)
check(r["maxSolvedLevelKey"] == len(levels), "maxSolvedLevelKey %s" % r["maxSolvedLevelKey"])
check(not r["faults"], "faults: %s" % [f["what"] for f in r["faults"]])
for l in r["levels"]:
    check(l["storesValid"], "stores after level %d: %s" % (l["level"], l["storeFaults"]))
    check(not l["skipped"], "level %d skipped" % l["level"])
    check(l["moves"] >= l["plannedMoves"] > 0, "level %d moves %d of %d" % (l["level"], l["moves"], l["plannedMoves"]))
    check(l["coins"] > 0, "level %d paid nothing" % l["level"])
c = r["coins"]
check(c["balanced"] and c["start"] + c["earnedLevels"] + c["earnedElsewhere"] - c["spent"] == c["final"],
      "coins do not add up: %s" % c)
for s in ("scene_main_menu", "scene_packs", "scene_levels", "scene_level"):
    check(s in r["screens"], "never saw %s" % s)
if faults:
    print("\n".join(faults)); print(json.dumps(r, ensure_ascii=False)[:3000]); sys.exit(1)
print("%s: %d levels, %d coins from levels, %d dialogs" % (platform, len(levels), c["earnedLevels"], len(r["dialogs"])))
PY
if [ "$replay" != replay ]; then
  echo "bot on $platform: passed ($(($(date +%s) - start)) s)"
  exit 0
fi
# The bot's touches, replayed as a script on a fresh folder, solve the same levels.
solved=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['maxSolvedLevelKey'])" "$report")
replay "$work/again.txt" "$work/again" "$game" --headless --skip-frames --platform "$platform" \
  --data-dir "$work/again" --tmp-dir "$work/tmp2" --input "$work/docs/bot/run.script" \
  --run-ms "$run_ms" || {
  cat "$work/again.txt"
  exit 1
}
again=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1])).get('maxSolvedLevelKey', 0))" "$work/again/settings1")
if [ "$again" != "$solved" ]; then
  echo "the bot's script replayed solved up to level $again, the bot up to $solved"
  exit 1
fi
echo "bot on $platform: $solved levels, replayed ($(($(date +%s) - start)) s)"

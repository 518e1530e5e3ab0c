#!/usr/bin/env bash
# Replays the sign-in run (signin_achievements.script) on imitated iOS for a new player, with
# `velkoro-tool serve` on a free loopback port as the clock's time source, and checks
# what the desktop game service kept in its own file: the player signed in through the dialog,
# level 1 on the levels board, the follower achievement unlocked and the first level milestone
# under way; and that each screenshot was written.
# usage: signin_achievements.sh GAME TOOL SCRIPT [OUTDIR]   (OUTDIR keeps the screenshots)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
game=$1 tool=$2 script=$3
out=${4:-$work}
mkdir -p "$out"
start=$(date +%s)

# The clock's time source: any answer's Date header sets it. Its address reaches the game as a
# player's game gets it, through the remote-config service (VELKORO_REMOTE_CONFIG_URL), whose
# values a first short start on the main menu fetches and keeps; the player has not played yet.
mkdir -p "$work/site"
serve site "$work/site"
printf '{"timeSourceLink": "%s"}\n' "$url" > "$work/site/conf.json"

docs=$work/docs
# ios ARGS...: one headless start on imitated iOS, its screenshots in $out.
ios() {
  (cd "$out" && VELKORO_REMOTE_CONFIG_URL="$url/conf.json" "$game" --headless --platform ios \
    --data-dir "$docs" --tmp-dir "$work/tmp" "$@")
}
# run NAME ARGS...: the same, with its output in $work/NAME.log.
run() {
  local name=$1
  shift
  replay "$work/$name.log" "$docs" ios "$@" && return
  cat "$work/$name.log"
  fail "run $name failed"
}
mkdir -p "$docs"
run fetch --run-ms 300
[ ! -e "$docs/gameservice" ] || fail "the first start signed in before the clock had its address"
run signin --start scene_level --level 1 --input "$script" --run-ms 26000

for shot in solved achievements leaderboards; do
  is_png "$out/signin-$shot.png" || fail "no screenshot $out/signin-$shot.png"
done

python3 - "$docs" <<'PY' || { cat "$work/signin.log"; exit 1; }
import json, os, sys
docs = sys.argv[1]
def load(name):
    with open(os.path.join(docs, name)) as f:
        return json.load(f)
gs = load("gameservice")
settings = load("settings1")
problems = []
def want(what, ok):
    if not ok:
        problems.append(what)
want("signed in through the dialog", gs.get("signedIn") is True)
want("level 1 solved", settings.get("maxSolvedLevelKey") == 1)
boards = gs.get("boards", {})
want("level 1 on the levels board", boards.get("velkoro_levels_leader", {}).get("best") == 1)
aches = gs.get("achievements", {})
want("follower unlocked", aches.get("velkoro_follower", {}).get("unlocked") is True)
lvl10 = aches.get("velkoro_lvl10", {})
want("the first level milestone at 10%", lvl10.get("progress") == 10 and not lvl10.get("unlocked"))
want("nothing left pending", load("aches").get("achIdToInc") == {})
if problems:
    print("signin_achievements: " + "; ".join(problems), file=sys.stderr)
    print(json.dumps(gs, ensure_ascii=False), file=sys.stderr)
    sys.exit(1)
PY
echo "sign-in run replayed ($(($(date +%s) - start)) s)"

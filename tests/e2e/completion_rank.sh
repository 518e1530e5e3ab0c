#!/usr/bin/env bash
# The completion's rank against the desktop game service: a player signed in on an earlier run
# (the service's file says so) with level 17 on the levels board and solved, plays level 18 by
# its solve script (made now with `velkoro-tool solve`). The silent sign-in at start reports the
# progress; the completion asks the service for the player's rank, which counts the players of
# its built-in field above the board's 17; the celebration shows it, and the board gets 18.
# usage: completion_rank.sh GAME TOOL [OUTDIR]   (OUTDIR keeps the screenshot)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
game=$1 tool=$2
out=${3:-$work}
mkdir -p "$out"
start=$(date +%s)
docs=$work/docs
mkdir -p "$docs"
# The simulator plays the Android rules: the levels board has the Android identifier.
board=CgkIvelkoro01EAIQAQ
echo "{\"signedIn\":true,\"boards\":{\"$board\":{\"best\":17}}}" > "$docs/gameservice"
echo '{"maxSolvedLevelKey":17,"rankOnLevel":17}' > "$docs/settings1"
"$tool" solve --level 18 --script > "$work/level.script"
end=$(awk '$2 == "drag" { t = $1 + $8 } END { print t }' "$work/level.script")
[ -n "$end" ] || fail "no drags in level 18's solve script"
# The rank has counted down a few seconds after the last join.
shot=$((end + 5000))
echo "$shot screenshot rank.png" >> "$work/level.script"
(cd "$out" && "$game" --headless --data-dir "$docs" --tmp-dir "$work/tmp" --start scene_level \
  --level 18 --input "$work/level.script" --run-ms $((shot + 500))) > "$work/game.log" 2>&1 ||
  { cat "$work/game.log"; fail "the run failed"; }
[ -s "$out/rank.png" ] || fail "no screenshot"
python3 - "$docs" "$board" <<'PY' || { cat "$work/game.log"; exit 1; }
import json, os, sys
docs, board = sys.argv[1], sys.argv[2]
settings = json.load(open(os.path.join(docs, "settings1")))
gs = json.load(open(os.path.join(docs, "gameservice")))
problems = []
if settings.get("maxSolvedLevelKey") != 18:
    problems.append("level 18 not solved")
if settings.get("rankNum") != 16:
    problems.append("rank %r, not 16 (15 players of the field above 17)" % settings.get("rankNum"))
if gs.get("boards", {}).get(board, {}).get("best") != 18:
    problems.append("the levels board does not hold 18")
if problems:
    print("completion_rank: " + "; ".join(problems), file=sys.stderr)
    sys.exit(1)
PY
echo "completion rank replayed ($(($(date +%s) - start)) s)"

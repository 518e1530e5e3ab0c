#!/usr/bin/env bash
# Plays a level in the headless game by the script the authoring tool writes for it, and checks
# that the game counted it as solved: the tool's plan and the game's rules agree, through the
# real touch path.
# usage: replay_solve.sh TOOL GAME LEVEL
set -euo pipefail
tool=$1 game=$2 level=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" solve --level "$level" --script > "$work/solve.script"
# A player who has seen the skip button explained and the "form it another way" popup its three
# times: the script does not answer dialogs, which would otherwise stand in front of the board
# (the first on a picture level, the second after a plan's move that forms a word the wrong way).
# The late packs are bought, so that any level can be played from a fresh folder.
mkdir -p "$work/docs"
echo '{"skipExplained":true,"almostFoundPopup":3,"purchasedPacks":{"21":true,"23":true,"25":true,"26":true}}' > "$work/docs/settings1"
# The run lasts until a few seconds after the script's last action (at least 30 s), so the last
# drag lands and the completion starts; a long level's plan can end later than 30 s.
last=$(awk '$1 ~ /^[0-9]+$/ { t = $1 } END { print t + 0 }' "$work/solve.script")
run_ms=$((last + 8000 > 30000 ? last + 8000 : 30000))
play() {
  "$game" --headless --start scene_level --level "$level" --input "$work/solve.script" \
    --run-ms "$run_ms" --skip-frames --data-dir "$work/docs" > "$work/out.txt" 2>&1
}
cp -r "$work/docs" "$work/before"
# In the sanitizer build the leak check at exit can crash in the sanitizer's own reading of a
# thread's dynamic TLS after a clean run (a fault of the runtime, not of the game, as in
# tests/e2e/lib.sh): then the run is played again from the same folder without the leak check.
if ! play; then
  grep -q "Tracer caught signal" "$work/out.txt" || {
    cat "$work/out.txt"
    exit 1
  }
  echo "replay_solve: level $level: the leak check crashed; played again without it" >&2
  rm -rf "$work/docs"
  cp -r "$work/before" "$work/docs"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" play || {
    cat "$work/out.txt"
    exit 1
  }
fi
solved=$(grep -o '"maxSolvedLevelKey":[0-9]*' "$work/docs/settings1" | cut -d: -f2 || true)
if [ "${solved:-0}" != "$level" ]; then
  echo "level $level was not solved by its script (maxSolvedLevelKey: ${solved:-none})"
  cat "$work/solve.script"
  exit 1
fi
echo "level $level solved by its script"

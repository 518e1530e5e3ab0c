#!/usr/bin/env bash
# The authoring tool's solve scripts played in the headless game on the shapes of an iPad and of
# a tall iPhone: each of levels 1, 100 (a picture puzzle, whose first visit explains the skip
# button in a dialog) and 300 (in pack 25, held back until bought: the folder holds only that
# purchase), from a fresh documents folder, ends with the level solved.
# usage: solve_shapes.sh GAME TOOL
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
game=$1 tool=$2
cd "$work"
shapes=("1536x2048 --platform ios --model iPad13,4" "1242x2688 --platform ios")
for shape in "${shapes[@]}"; do
  read -r -a opts <<< "$shape"
  screen=${opts[0]}
  device=("${opts[@]:1}")
  for level in 1 100 300; do
    name="$screen-$level"
    "$tool" solve --level "$level" --script --screen "$screen" "${device[@]}" > "$name.script"
    last=$(grep -v '^#' "$name.script" | tail -1 | awk '{print $1}')
    mkdir -p "docs-$name"
    echo '{"purchasedPacks":{"25":true}}' > "docs-$name/settings1"
    "$game" --headless --skip-frames --data-dir "docs-$name" --tmp-dir "$work/tmp" \
      --screen "$screen" "${device[@]}" --start scene_level --level "$level" \
      --input "$name.script" --run-ms $((last + 4000)) > "$name.log" 2>&1 || {
      cat "$name.log"
      fail "the game stopped on level $level at $screen"
    }
    grep -q "\"maxSolvedLevelKey\":$level\b" "docs-$name/settings1" ||
      fail "level $level was not solved at $screen by its script: $(cat "docs-$name/settings1")"
  done
done
echo "solve scripts solved levels 1, 100 and 300 on both shapes"

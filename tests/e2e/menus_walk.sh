#!/usr/bin/env bash
# Replays the menus walk in the headless game from a fresh documents folder and checks that each
# screen was shown in the player's order, that every screenshot was written, and that the back
# key on the main menu ended the game before its time ran out.
# usage: menus_walk.sh GAME SCRIPT
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
game=$1 script=$2
cd "$work"
start=$(date +%s)
"$game" --headless --data-dir "$work/docs" --tmp-dir "$work/tmp" --input "$script" \
  --run-ms 60000 > out.txt 2>&1 || {
  cat out.txt
  exit 1
}
for shot in main packs levels level levels-again packs-again main-again; do
  is_png "menus-$shot.png" || fail "no screenshot menus-$shot.png"
done
# The screens in the order they were shown.
shown=$(grep -o 'scene_[a-z_]* did show' docs/crashlog.txt | sed 's/ did show//' | tr '\n' ' ')
want="scene_main_menu scene_packs scene_levels scene_level scene_levels scene_packs scene_main_menu "
if [ "$shown" != "$want" ]; then
  echo "screens shown: $shown"
  echo "expected:      $want"
  exit 1
fi
# The game left at the last back key: the frame the script asks for after it is never drawn.
if [ -e menus-after-leaving.png ]; then
  echo "the back key on the main menu did not leave the game"
  exit 1
fi
echo "menus walk replayed ($(($(date +%s) - start)) s)"

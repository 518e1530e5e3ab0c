#!/usr/bin/env bash
# Every bad option and every failed output of the desktop program says so in one line and ends
# the run with a non-zero status; a damaged documents folder is said once and the game plays on.
# One case a line of the table below: the arguments, the status wanted, a text the run must say.
# usage: failures_say_so.sh GAME TOOL SOURCE_DIR
set -uo pipefail
game=$1 tool=$2 src=$3
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir -p "$work/folder" "$work/empty-res" "$work/docs-with-folder/settings1"
echo x > "$work/afile"
solve="$src/tests/level/level1_solve.script"
printf '600 screenshot %s/afile/shot.png\n' "$work" > "$work/shot.script"
printf '100 tap 1 1\n9223372036854775807 tap 400 700\n' > "$work/late.script"
printf '{"id": 7, "clue": "x", "words": ["أب"]}' > "$work/no-blocks.json"
printf '{"id": 2147483649, "clue": "x", "words": [], "blocks": []}' > "$work/big-id.json"

failed=0
check() {  # want-status, want-text, command...
  local want=$1 text=$2
  shift 2
  "$@" > "$work/out.txt" 2>&1
  local got=$?
  if [ "$got" != "$want" ] || ! grep -qF -- "$text" "$work/out.txt"; then
    echo "FAILED: $* -> status $got (want $want), output:"
    sed 's/^/    /' "$work/out.txt" | head -20
    echo "    (wanted: $text)"
    failed=1
  else
    echo "ok: status $got, \"$text\": $*"
  fi
}

run=(--headless --run-ms 300)
check 2 "--data-dir needs a folder name" "$game" "${run[@]}" --data-dir ""
check 2 "--start needs a scene name" "$game" "${run[@]}" --data-dir "$work/d1" --start ""
check 2 "--level needs --start scene_level" "$game" "${run[@]}" --data-dir "$work/d2" --level 3
check 2 "cannot read input script" "$game" "${run[@]}" --data-dir "$work/d3" --input "$work/folder"
check 1 "could not write the screenshot" \
  "$game" "${run[@]}" --data-dir "$work/d4" --screenshot "$work/afile/shot.png"
check 1 "screenshot(s) of the input script could not be written" \
  "$game" --headless --run-ms 1000 --data-dir "$work/d5" --input "$work/shot.script"
check 2 "--tmp-dir $work/afile is not a folder" "$game" "${run[@]}" --data-dir "$work/d7" \
  --tmp-dir "$work/afile"
check 2 "--tmp-dir $work/afile/tmp cannot be made" "$game" "${run[@]}" --data-dir "$work/d8" \
  --tmp-dir "$work/afile/tmp"
check 2 "--res-dir $work/afile is not a folder" "$game" "${run[@]}" --data-dir "$work/d9" \
  --res-dir "$work/afile"
check 2 "a time must lie from 0 to 604800000 ms" "$game" "${run[@]}" --data-dir "$work/d10" \
  --input "$work/late.script"
check 2 "cannot start: no puzzle catalogue" \
  "$game" "${run[@]}" --data-dir "$work/d6" --res-dir "$work/empty-res"
check 2 "--data-dir $work/afile is not a folder" "$game" "${run[@]}" --data-dir "$work/afile"
check 2 "--data-dir $work/afile/docs cannot be made" "$game" "${run[@]}" \
  --data-dir "$work/afile/docs"
# A documents folder the run cannot write: said once, the level is still played, and the run ends
# with a status that says its saves failed. Nothing stops root from writing a read-only folder, so
# as root the run goes as the user nobody (the scratch folder open to it, the temporary one its).
mkdir -p "$work/readonly" "$work/readonly-tmp"
chmod 755 "$work"
chmod 555 "$work/readonly"
chmod 777 "$work/readonly-tmp"
as_other=()
[ "$(id -u)" = 0 ] && as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
check 1 "save(s) of this run failed" "${as_other[@]}" "$game" --headless --run-ms 13500 \
  --data-dir "$work/readonly" --tmp-dir "$work/readonly-tmp" --start scene_level --level 1 \
  --input "$solve"
if [ "$(grep -c 'cannot be written' "$work/out.txt")" != 1 ]; then
  echo "FAILED: the unwritable documents folder is not said exactly once"
  failed=1
fi
# A folder where a store should be is moved aside and the game saves as usual.
check 0 "store settings1: unreadable file kept as settings1.corrupt-1" \
  "$game" --headless --run-ms 13500 --data-dir "$work/docs-with-folder" \
  --start scene_level --level 1 --input "$solve"
# The tool refuses what none of its commands takes, before it runs anything.
check 2 "list: unknown option --catalog" "$tool" list --catalog x
check 2 'unknown command "lsit"' "$tool" lsit
check 2 "check: --res needs a value" "$tool" check --res
check 0 "velkoro-tool 1." "$tool" --version
check 0 "velkoro 1." "$game" --version
# A run where nothing goes wrong says nothing; --verbose tells what it met.
"$game" "${run[@]}" --data-dir "$work/quiet" --tmp-dir "$work/quiet-tmp" > "$work/out.txt" 2>&1
if [ -s "$work/out.txt" ]; then
  echo "FAILED: a plain headless start printed:"
  sed 's/^/    /' "$work/out.txt" | head -20
  failed=1
fi
"$game" "${run[@]}" --verbose --data-dir "$work/loud" --tmp-dir "$work/loud-tmp" \
  > "$work/out.txt" 2>&1
if [ ! -s "$work/out.txt" ]; then
  echo "FAILED: --verbose printed no information line"
  failed=1
fi
check 1 'no "blocks" list' "$tool" check "$work/no-blocks.json" --no-res
check 1 "is not a positive whole number of 32 bits" "$tool" check "$work/big-id.json" --no-res
exit $failed

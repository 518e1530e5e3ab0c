#!/usr/bin/env bash
# Peak memory of a headless start that opens the day's puzzle from the daily tag and plays past
# its intro, for days of every size a 1 MB file can ask for: an ordinary day (a generated puzzle
# of the catalogue's size), the largest record within the limits of rules/puzzle/record_limits.h,
# and records beyond them (a 10000 x 10000 picture grid, a clue of 370,000 letters, a 16 x 16
# block), which the game refuses. One line a day: its file's size, the run's status, its peak
# resident memory, and the line the game said about it.
# usage: bench/daily_record_memory.sh GAME TOOL
set -euo pipefail
game=$1 tool=$2
work=$(mktemp -d)
trap 'kill $server 2> /dev/null || true; rm -rf "$work"' EXIT
export TZ=UTC SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
days=("$(date -u +%F)" "$(date -u -d tomorrow +%F)")
"$tool" generate --clue "فواكه" --words "موز مشمش رمان" --seed 3 --id 900 > "$work/puzzle.json"
python3 - "$work/puzzle.json" "$work/site" "${days[@]}" << 'EOF'
import base64, json, os, random, sys
src, out, days = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3:]
def scrambled(text):
    rng, b = random.Random(5), base64.b64encode(text.encode()).decode()
    parts, start = [], 0
    for p in [9, 22, 41, 67, 102, 147]:
        if len(b) < p:
            break
        parts += [b[start:p], chr(ord("A") + rng.randrange(26))]
        start = p
    return "".join(parts) + b[start:]
def write(name, record):
    os.makedirs(os.path.join(out, name), exist_ok=True)
    for day in days:
        open(os.path.join(out, name, day + ".txt"), "w").write(scrambled(json.dumps(record, ensure_ascii=False)))
def blocks(side, count, letter, indices, top=1):
    cell = [letter, list(range(1, indices + 1))]
    return [{"row": top + (i // 8) * (side + 1), "col": 1 + (i % 8) * (side + 1), "rows": side,
             "cols": side, "letters": [[cell] * side for _ in range(side)]} for i in range(count)]
write("ordinary", src)
worst = dict(src, clue="م" * 512, words=["م" * 32] * 64, blocks=blocks(8, 3, "م" * 16, 16) +
             blocks(1, 8, "م" * 16, 16, top=12))
write("largest-within", worst)
write("grid-10000", dict(src, imgRes="x.png", imgW=512, imgH=512, imgRows=10000, imgCols=10000))
write("clue-370000", dict(src, clue="م" * 370000))
write("block-16x16", dict(worst, blocks=blocks(16, 1, "م" * 16, 16)))
EOF
mkdir -p "$work/site/conf"
python3 "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/fault_server.py" "$work/site" > "$work/server.out" 2> /dev/null &
server=$!
for _ in $(seq 100); do
  url=$(sed -n 's/^serving .* at \(http[^ ]*\)$/\1/p' "$work/server.out")
  [ -n "$url" ] && break
  sleep 0.1
done
# The sign-in question of such a player answered, the tag, the intro dismissed, the board.
printf '1600 tap 534 900\n3000 tap 715 853\n6500 tap 400 1066\n' > "$work/play.script"
for c in ordinary largest-within grid-10000 clue-370000 block-16x16; do
  printf '{"timeSourceLink": "%s", "dailyLink": "%s%s/", "ParseTTL": "0"}' "$url" "$url" "$c" \
    > "$work/site/conf/$c.json"
  docs=$work/docs-$c
  mkdir -p "$docs"
  echo '{"maxSolvedLevelKey": 9}' > "$docs/settings1"
  export VELKORO_REMOTE_CONFIG_URL=${url}conf/$c.json
  "$game" --headless --data-dir "$docs" --run-ms 300 > /dev/null 2>&1 || true
  status=0
  /usr/bin/time -f %M -o "$work/$c.rss" "$game" --headless --data-dir "$docs" \
    --input "$work/play.script" --run-ms 12000 > "$work/$c.log" 2>&1 || status=$?
  printf '%-15s %8d bytes  status %d  peak %4d MB  %s\n' "$c" "$(stat -c %s "$work/site/$c/${days[0]}.txt")" \
    "$status" $(($(tail -n 1 "$work/$c.rss") / 1024)) \
    "$(grep -E 'refused|runtime error|AddressSanitizer' "$work/$c.log" | head -n 1 || true)"
done

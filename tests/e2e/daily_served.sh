#!/usr/bin/env bash
# The daily puzzle end to end: a day's file made by `velkoro-tool daily`, served by
# `velkoro-tool serve` on a free loopback port that is also the clock's time source, and the
# headless game opening it from the daily tag on the main menu. The addresses reach the game as a
# player's game gets them: through the remote-config service (VELKORO_REMOTE_CONFIG_URL), whose
# values a first short start fetches and keeps.
#   run 1: the tag shows with its badge (screenshot); a tap downloads the day's puzzle and opens
#          it; its solve script solves it: the wallet grows by dailyLevelCoins and the daily
#          leaderboard holds one solved day
#   run 2: the solved day's tag peeks; a tap brings it in, a second opens the puzzle from the
#          stored copy (no new download); solving it again pays nothing
#   run 3: the clock syncs but the puzzles' server is stopped: the unavailable message in its
#          popup (screenshot), no puzzle stored, every store still valid JSON
#   run 4: every server stopped: the clock stays unsynced, the tag waits with its spinner
#          (screenshot), the stored puzzle and every store are left as they were
# usage: daily_served.sh TOOL GAME [OUTDIR]   (OUTDIR keeps the screenshots)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
tool=$1 game=$2
out=${3:-$work/shots}
mkdir -p "$out"
# The day is the clock's local date; the files are named after it.
export TZ=UTC

# The day, and the next one in case a run crosses midnight.
day=$(date -u +%F)
"$tool" generate --clue "فواكه" --words "موز مشمش رمان" --seed 3 --id 9001 > "$work/puzzle.json"
mkdir -p "$work/site" "$work/empty"
for d in "$day" "$(date -u -d tomorrow +%F)"; do
  "$tool" daily --date "$d" --out "$work/site" "$work/puzzle.json" > /dev/null
done
[ -s "$work/site/$day.txt" ] || fail "velkoro-tool daily wrote no $day.txt"
if grep -q '"clue"' "$work/site/$day.txt"; then fail "the day's file is plain JSON"; fi

serve site "$work/site"
site_url=$url site_pid=$server_pid
# A server that is stopped at once: its address refuses connections.
serve gone "$work/empty"
gone_url=$url
stop_server "$server_pid"

# The remote-config values: one set pointing both addresses at the site, one sending the puzzles
# to the stopped server.
printf '{"dailyLink": "%s", "timeSourceLink": "%s"}\n' "$site_url" "$site_url" > "$work/site/conf.json"
printf '{"dailyLink": "%s", "timeSourceLink": "%s"}\n' "$gone_url" "$site_url" > "$work/site/conf-gone.json"

# A player past the daily puzzle's opening level.
new_player() {
  rm -rf "$1"
  mkdir -p "$1"
  echo '{"maxSolvedLevelKey": 9}' > "$1/settings1"
}
# game DOCS CONF NAME SCRIPT RUN_MS: one headless start; its output in $work/NAME.log.
play() {
  VELKORO_REMOTE_CONFIG_URL="$site_url$2" "$game" --headless --verbose --data-dir "$1" --tmp-dir "$work/tmp" \
    --input "$4" --run-ms "$5"
}
game() {
  replay "$work/$3.log" "$1" play "$@" && return
  cat "$work/$3.log" >&2
  fail "run $3 failed"
}
# Fetches the configuration into DOCS (the values are served from the next start on).
prime() {
  : > "$work/empty.script"
  game "$1" "$2" "prime-$2" "$work/empty.script" 200
  grep -q dailyLink "$1/remoteconfig" || fail "the configuration was not fetched from $site_url$2"
}
daily_field() {  # daily_field DOCS KEY: the daily store's value as JSON ("null" when absent)
  python3 - "$1/daily" "$2" << 'EOF'
import json, os, sys
store = json.load(open(sys.argv[1])) if os.path.exists(sys.argv[1]) else {}
print(json.dumps(store.get(sys.argv[2])))
EOF
}
stores_valid() {
  for f in settings1 EventRecorder coins progress daily aches remoteconfig; do
    [ -e "$1/$f" ] || continue
    python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$1/$f" || fail "$2: $f is not JSON"
  done
}
downloads() { grep -c "GET /$day.txt 200" "$work/site.err" || true; }

# The tag on the main menu: at the right edge, 0.6 of the way down (800 x 1422 units); peeking,
# only its left part shows.
tag_x=715 tag_y=853 peek_x=770
# The player far enough for the tag is also asked to sign in to the game service as the game
# starts: the dialog's sign-in button (then the solved days go to the daily leaderboard).
signin="1600 tap 534 900"
tap_at=3000
# The solve script plays the level from its first frame; here the level opens after the tap, so
# its actions come that much later (the intro waits for its tap, so a little more does no harm).
"$tool" solve "$work/puzzle.json" --script > "$work/daily.script"
shifted() { awk -v d="$1" '/^[0-9]/ { $1 = $1 + d } { print }' "$work/daily.script"; }
solve_end() { awk -v d="$1" '$2 == "drag" { t = $1 + $8 + d } END { print t + 6000 }' "$work/daily.script"; }

docs=$work/docs
new_player "$docs"
prime "$docs" conf.json
# A new player's wallet opens with 60 coins when it is first read.
before=$(coins_in "$docs")
[ "$before" = none ] && before=60

# Run 1: the new day's tag, a tap, the download, the solve.
{
  echo "1500 screenshot $out/daily-signin.png"
  echo "$signin"
  echo "2800 screenshot $out/daily-tag-new.png"
  echo "$tap_at tap $tag_x $tag_y"
  echo "$((tap_at + 1200)) screenshot $out/daily-opened.png"
  shifted $((tap_at + 1000))
} > "$work/run1.script"
game "$docs" conf.json run1 "$work/run1.script" "$(solve_end $((tap_at + 1000)))"
[ -s "$out/daily-tag-new.png" ] || fail "run 1: no screenshot of the tag"
[ "$(daily_field "$docs" dailyId)" = "\"$day\"" ] || fail "run 1: the day's puzzle was not stored"
[ "$(daily_field "$docs" lastOpened)" = "\"$day\"" ] || fail "run 1: the day's puzzle was not opened"
[ "$(daily_field "$docs" solvedArray)" = "[\"$day\"]" ] || fail "run 1: the day was not recorded as solved"
grep -q '"action":"Download_'"$day"'","category":"Daily","label":"success"' "$docs/analytics.jsonl" ||
  fail "run 1: no download success in analytics"
paid=$(($(coins_in "$docs") - before))
[ "$paid" = 10 ] || fail "run 1: the wallet went from $before to $(coins_in "$docs"), not up by 10"
[ "$(downloads)" = 1 ] || fail "run 1: the day's file was downloaded $(downloads) times"
# The signed-in player's solved days on the daily leaderboard (dailyLBId of the simulator).
daily_best=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["boards"]["CgkIvelkoro01EAIQAg"]["best"])' \
  "$docs/gameservice" 2> /dev/null || echo none)
[ "$daily_best" = 1 ] || fail "run 1: the daily leaderboard holds $daily_best, not 1"

# Run 2: solved already: the tag peeks, two taps open the stored puzzle, its solve pays nothing.
after1=$(coins_in "$docs")
{
  echo "$signin"
  echo "2800 screenshot $out/daily-tag-peeking.png"
  echo "$tap_at tap $peek_x $tag_y"
  echo "$((tap_at + 1500)) tap $tag_x $tag_y"
  shifted $((tap_at + 2500))
} > "$work/run2.script"
game "$docs" conf.json run2 "$work/run2.script" "$(solve_end $((tap_at + 2500)))"
grep -q "scene_level did show" "$docs/crashlog.txt" || fail "run 2: the puzzle did not open"
[ "$(coins_in "$docs")" = "$after1" ] || fail "run 2: a second solve of the day paid $(($(coins_in "$docs") - after1))"
[ "$(daily_field "$docs" solvedArray)" = "[\"$day\"]" ] || fail "run 2: the day was recorded twice"
[ "$(downloads)" = 1 ] || fail "run 2: the stored day was downloaded again"

# Run 3: the clock syncs against the site, the puzzles' address refuses.
docs3=$work/docs3
new_player "$docs3"
prime "$docs3" conf-gone.json
{
  echo "$signin"
  echo "$tap_at tap $tag_x $tag_y"
  echo "$((tap_at + 1000)) screenshot $out/daily-unavailable.png"
} > "$work/run3.script"
game "$docs3" conf-gone.json run3 "$work/run3.script" $((tap_at + 1500))
grep -q "daily tag: اللغز غير متوفر حالياً حاول لاحقاً !" "$work/run3.log" ||
  { cat "$work/run3.log"; fail "run 3: no unavailable message"; }
[ "$(daily_field "$docs3" puzzle)" = null ] || fail "run 3: a puzzle was stored"
stores_valid "$docs3" "run 3"

# Run 4: nothing answers: the tag waits for the clock; the stored day stays.
stop_server "$site_pid"
stored=$(daily_field "$docs" puzzle)
{
  echo "$signin"
  echo "2800 screenshot $out/daily-tag-waiting.png"
  echo "$tap_at tap $tag_x $tag_y"
  echo "$((tap_at + 1000)) screenshot $out/daily-tag-still-waiting.png"
} > "$work/run4.script"
game "$docs" conf.json run4 "$work/run4.script" $((tap_at + 1500))
grep -q "NetworkClock: Sync Network error!" "$work/run4.log" || fail "run 4: the clock did not report its failure"
[ "$(tail -n 1 "$docs/crashlog.txt")" = "scene_main_menu did show" ] || fail "run 4: a tap left the main menu offline"
[ "$(daily_field "$docs" puzzle)" = "$stored" ] || fail "run 4: the stored puzzle changed"
stores_valid "$docs" "run 4"
echo "daily_served: served, opened from the tag, paid once; unavailable and offline as expected"

#!/usr/bin/env bash
# The maker's promotions end to end, in the headless game on imitated Android. The configuration
# reaches the game as a player's game gets it: through the remote-config service
# (VELKORO_REMOTE_CONFIG_URL), served with the clock's time source by `velkoro-tool serve` on a
# free loopback port. Links the game opens go to the desktop's opener, which here is a stand-in
# on PATH that writes each link it is handed to a file.
#   run 1: a text promotion with a question: the tag's badge and the header card (screenshot),
#          a tap opens the news dialog (screenshot), its yes opens the promotion's link once
#   run 2: the restart: no badge, no header card (screenshot), the promotion counted as opened
#   run 3: an image promotion: the picture, served by a second server, fitted on the dimmed
#          screen (screenshot); nothing opened
#   run 4: the picture's server stopped: the tap opens the promotion's link instead
# usage: promotion_text.sh TOOL GAME RES_DIR [OUTDIR]   (OUTDIR keeps the screenshots)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
tool=$1 game=$2 res=$3
out=${4:-$work/shots}
mkdir -p "$out"

# The desktop's link opener, standing in for the browser.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$work/opened.txt" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
: > "$work/opened.txt"

mkdir -p "$work/conf" "$work/pics"
serve conf "$work/conf"
conf_url=$url
cp "$res/share_icon.png.txt" "$work/pics/promo.png"
serve pics "$work/pics"
pics_url=$url pics_pid=$server_pid

# The texts the service keeps are decoded as JSON when they start like JSON: the types "text"
# and "newVersion" (like true and null) go quoted. ParseTTL 0: every start fetches again.
# The clock asks its time source as the game starts, before that start's fetch has come back,
# so a first short start on each documents folder only learns the time source's address.
printf '{"timeSourceLink": "%s", "ParseTTL": "0"}\n' "$conf_url" > "$work/conf/clock.json"
question="هل جربت لعبتنا الجديدة حروف الغابة?"
printf '{"promoUpdates": "1", "promoType": "\\"text\\"", "promoContent": "%s",
 "promoLink": "https://example.com/promo-news", "timeSourceLink": "%s", "ParseTTL": "0"}\n' \
  "$question" "$conf_url" > "$work/conf/text.json"
printf '{"promoUpdates": "2", "promoType": "image", "promoContent": "%spromo.png",
 "promoLink": "https://example.com/promo-picture", "timeSourceLink": "%s", "ParseTTL": "0"}\n' \
  "$pics_url" "$conf_url" > "$work/conf/image.json"

# The maker's tag stands on the left edge at 0.16 of the screen's height, in from 1.3 s.
# The news dialog (618 x 436) stands at 0.4 of the height; its yes button is the right one of two.
printf '%s\n' "1800 screenshot $out/promo-header.png" "2500 tap 50 250" \
  "3300 screenshot $out/promo-dialog.png" "3500 tap 516 689" > "$work/news.script"
printf '%s\n' "2500 screenshot $out/promo-after.png" > "$work/again.script"
printf '%s\n' "2500 tap 50 250" "5000 screenshot $out/promo-image.png" > "$work/image.script"
printf '%s\n' "2500 tap 50 250" > "$work/stopped.script"

# play DOCS CONF SCRIPT MS: one start of the game.
play() {
  VELKORO_REMOTE_CONFIG_URL="$conf_url$2" "$game" --headless --platform android \
    --data-dir "$1" --tmp-dir "$1.tmp" --input "$work/$3" --run-ms "$4" \
    > "$work/game.log" 2>&1 || {
    cat "$work/game.log"
    fail "the game exited with an error"
  }
}
# first DOCS: the start that learns where the time source is.
first() {
  printf '%s\n' "100 key a" > "$work/first.script"
  play "$1" clock.json first.script 300
}
setting() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], 0))' \
    "$1/settings1" "$2"
}
shot() { is_png "$out/$1" || fail "no screenshot $1"; }
opened() { grep -cxF "$1" "$work/opened.txt" || true; }

# 1. The text promotion, announced and opened.
first "$work/d1"
play "$work/d1" text.json news.script 4500
shot promo-header.png
shot promo-dialog.png
[ "$(setting "$work/d1" headersShown)" = 1 ] || fail "the header card was not announced"
[ "$(setting "$work/d1" promosShown)" = 1 ] || fail "the tap did not open the promotion"
[ "$(opened https://example.com/promo-news)" = 1 ] ||
  fail "yes did not open the link once; opened: $(cat "$work/opened.txt")"
echo "ok: badge, header card and dialog; yes opened the promotion's link"

# 2. The restart: nothing pending, nothing announced.
play "$work/d1" text.json again.script 3000
shot promo-after.png
[ "$(setting "$work/d1" headersShown)" = 1 ] || fail "the header card came again"
[ "$(setting "$work/d1" promosShown)" = 1 ] || fail "promosShown changed on the restart"
[ "$(opened https://example.com/promo-news)" = 1 ] || fail "the restart opened the link again"
echo "ok: after a restart the badge is gone for good"

# 3. The image promotion.
first "$work/d3"
play "$work/d3" image.json image.script 5500
shot promo-image.png
[ -s "$work/d3.tmp/promo" ] || fail "the picture was not downloaded into the temporary folder"
cmp -s "$work/d3.tmp/promo" "$work/pics/promo.png" || fail "the picture is not the one served"
[ "$(opened https://example.com/promo-picture)" = 0 ] || fail "the picture's link opened on its own"
echo "ok: the picture shown"

# 4. The picture's server stopped: the link instead.
stop_server "$pics_pid"
first "$work/d4"
play "$work/d4" image.json stopped.script 4000
[ "$(opened https://example.com/promo-picture)" = 1 ] ||
  fail "the tap with the server stopped did not open the link; opened: $(cat "$work/opened.txt")"
[ ! -e "$work/d4.tmp/promo" ] || fail "a picture was left from a stopped server"
echo "ok: with the server stopped the tap opens the link"
echo "promotions: all expectations held"

#!/usr/bin/env bash
# A coupon redeemed end to end: a list made by `velkoro-tool coupons`, served by
# `velkoro-tool serve` on a free loopback port that is also the network clock's time source (both
# addresses reach the game as a player's game gets them, through the remote-config service, whose
# values a first short start fetches and keeps), and the headless game opening the coupon form
# from the main menu's settings, typing the code and confirming it. Exits non-zero on any failed
# expectation.
#   run 1: the code pays its prize once (screenshot of the green status); confirmed again, the
#          used message (screenshot of the red status)
#   run 2: a restart within the list's cache time: the same code is refused as used, and the list
#          is not downloaded again
# usage: coupon_redeem.sh TOOL GAME [OUTDIR]   (OUTDIR keeps the screenshots)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
tool=$1 game=$2
out=${3:-$work}
mkdir -p "$out"

mkdir -p "$work/site"
printf '# code   prize\nGOLD50   50\nOLD10    10 until 2020-01-01\n' > "$work/coupons-src.txt"
"$tool" coupons "$work/coupons-src.txt" --out "$work/site/coupons.txt" 2> /dev/null ||
  fail "velkoro-tool coupons failed"

serve site "$work/site"

printf '{"couponsLink": "%scoupons.txt", "timeSourceLink": "%s"}\n' "$url" "$url" > "$work/site/conf.json"

docs=$work/docs
mkdir -p "$docs" "$work/tmp"
coins() { coins_in "$docs"; }
# The main menu's settings button, then the panel's coupons button (content units, 800 x 1422).
settings="670 1280" coupons="537 596"
run() {  # run NAME SCRIPT RUN_MS
  VELKORO_REMOTE_CONFIG_URL="${url}conf.json" "$game" --headless --verbose --data-dir "$docs" \
    --tmp-dir "$work/tmp" --input "$2" --run-ms "$3"
}
play() {  # play NAME SCRIPT RUN_MS: one start, its output in $work/NAME.log
  replay "$work/$1.log" "$docs" run "$@" && return
  cat "$work/$1.log" >&2
  fail "run $1 failed"
}
: > "$work/empty.script"
play prime "$work/empty.script" 200
grep -q couponsLink "$docs/remoteconfig" || fail "the configuration was not fetched"
before=$(coins)
# A new player's wallet opens with 60 coins when it is first read.
[ "$before" = none ] && before=60
reports() { grep -c "^coupon: $1" "$work/$2.log" || true; }

# Run 1: a fresh player opens the form, types the code, confirms; then confirms again.
cat > "$work/run1.script" <<SCRIPT
2500 tap $settings
3500 tap $coupons
4500 text GOLD50
4800 key enter
6500 screenshot $out/coupon-paid.png
7000 key enter
8500 screenshot $out/coupon-used.png
SCRIPT
play run1 "$work/run1.script" 8600
after=$(coins)
[ "$(reports "success مبروك حصلت على 50 قطعة ذهبية!!" run1)" = 1 ] ||
  { cat "$work/run1.log"; fail "run 1: the code did not pay once"; }
[ "$(reports "wrongCode خطأ في الكود : تم استخدامه من قبل" run1)" = 1 ] ||
  { cat "$work/run1.log"; fail "run 1: the second confirm did not say the code was used"; }
[ "$after" = "$((before + 50))" ] || fail "run 1: the wallet holds $after, not $((before + 50))"
grep -q '"GOLD50"' "$docs/settings1" || fail "run 1: GOLD50 is not in couponUsed"

# Run 2: a restart soon after: refused as used, from the cached list; the text erased by whole
# characters and an expired code typed in its place.
{
  echo "2500 tap $settings"
  echo "3500 tap $coupons"
  echo "4500 text GOLD50"
  echo "4800 key enter"
  for t in 6000 6100 6200 6300 6400 6500; do echo "$t key backspace"; done
  echo "6800 text OLD10"
  echo "6900 key enter"
} > "$work/run2.script"
play run2 "$work/run2.script" 7500
[ "$(reports "wrongCode خطأ في الكود : تم استخدامه من قبل" run2)" = 1 ] ||
  { cat "$work/run2.log"; fail "run 2: the used code was not refused"; }
[ "$(reports "wrongCode خطأ في الكود : انتهت صلاحيته" run2)" = 1 ] ||
  { cat "$work/run2.log"; fail "run 2: the expired code was not refused"; }
[ "$(coins)" = "$after" ] || fail "run 2: the wallet changed to $(coins)"
[ "$(grep -c "GET /coupons.txt 200" "$work/site.err")" = 1 ] ||
  fail "the list was not downloaded exactly once: $(grep -c "GET /coupons.txt 200" "$work/site.err")"
echo "coupon_redeem: GOLD50 paid 50 once; used and expired codes refused; the cached list kept"

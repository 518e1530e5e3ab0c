#!/usr/bin/env bash
# The ads of the headless game over the desktop's simulated networks, each set by its variable:
#  - on a phone's level screen, a banner network without a banner hands the request to the next,
#    whose strip stands at the bottom under the footer; with no banner anywhere the footer takes
#    the banner's room;
#  - a rewarded video from the hint drawer pays when watched to its end, and not when closed early;
#  - the entrance ad at start takes the back key until it can be closed, and a quick resume brings
#    no second one.
# usage: ads_fallthrough.sh GAME SOURCE_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
game=$1 src=$2
here=$src/tests/e2e
cd "$work"
start=$(date +%s)
unset VELKORO_ADS VELKORO_AD_ADMOB VELKORO_AD_MADDICT VELKORO_AD_ADMOBVIDEO
# play NAME [VAR=value ...] -- [game options]: one run in a fresh documents folder NAME/.
play() {
  local name=$1
  shift
  local vars=()
  while [ "$1" != "--" ]; do
    vars+=("$1")
    shift
  done
  shift
  mkdir -p "$name/docs"
  if [ -n "${SEED_SETTINGS:-}" ]; then echo "$SEED_SETTINGS" > "$name/docs/settings1"; fi
  (cd "$name" && replay out.txt docs env "${vars[@]}" "$game" --headless --verbose --data-dir docs \
    --tmp-dir tmp "$@") || {
    cat "$name/out.txt"
    fail "$name: the game failed"
  }
}
pixel() { python3 "$here/png_pixel.py" "$@"; }
# near R G B WANT_R WANT_G WANT_B: within 12 in each channel.
near() {
  local got=("$1" "$2" "$3") want=("$4" "$5" "$6") i d
  for i in 0 1 2; do
    d=$((got[i] - want[i]))
    [ "${d#-}" -le 12 ] || return 1
  done
}
count() { grep -c -- "$1" "$2" || true; }

# The runs are independent: they play side by side, and are checked once all have ended.
pids=()
play fallthrough VELKORO_AD_MADDICT=fail:0 VELKORO_AD_ADMOB=fill:300 -- \
  --platform android --start scene_level --level 2 --input "$here/ads_level.script" --run-ms 8000 &
pids+=($!)
play nofill VELKORO_ADS=fail:0 -- \
  --platform android --start scene_level --level 2 --input "$here/ads_level.script" --run-ms 8000 &
pids+=($!)
play video VELKORO_AD_ADMOBVIDEO=fill:0 -- \
  --start scene_level --level 2 --input "$here/ads_video.script" --run-ms 16000 &
pids+=($!)
play closed VELKORO_AD_ADMOBVIDEO=fill:0 -- \
  --start scene_level --level 2 --input "$here/ads_video_closed.script" --run-ms 15000 &
pids+=($!)
SEED_SETTINGS='{"maxSolvedLevelKey":3}' play entrance VELKORO_ADS=fill:200 -- \
  --platform android --input "$here/ads_entrance.script" --run-ms 7000 &
pids+=($!)
for pid in "${pids[@]}"; do wait "$pid" || fail "a run failed"; done

admob_strip="41 51 69"
maddict_strip="102 33 92"
footer_bar="253 248 224"

# A phone (Android) on level 2: maddict has no banner, admob has one after 300 ms.
shot=fallthrough/ads-banner.png
[ -s "$shot" ] || fail "no screenshot $shot"
grep -q "desktop ad: MaddictNetwork has no banner" fallthrough/out.txt || fail "maddict was not asked"
grep -q "desktop ad: Comm_AdMob shows a banner" fallthrough/out.txt || fail "admob did not serve"
# The strip along the bottom is admob's, not maddict's; the footer stands above it.
near $(pixel "$shot" 20 1595) $admob_strip || fail "the bottom is not admob's strip: $(pixel "$shot" 20 1595)"
near $(pixel "$shot" 20 1400) $footer_bar || fail "no footer above the banner: $(pixel "$shot" 20 1400)"

# No network has a banner: nothing at the bottom but the footer, which has taken the room.
shot=nofill/ads-banner.png
[ -s "$shot" ] || fail "no screenshot $shot"
grep -q "shows a banner" nofill/out.txt && fail "a banner showed with every network failing"
for strip in "$admob_strip" "$maddict_strip"; do
  near $(pixel "$shot" 20 1595) $strip && fail "a banner strip at the bottom with no banner"
done
near $(pixel "$shot" 20 1595) $footer_bar || fail "the footer is not at the bottom: $(pixel "$shot" 20 1595)"

# A video from the hint drawer, watched to its end: paid once (the crash log names the network).
[ "$(count "showed a video AdmobVideo" video/docs/crashlog.txt)" = 1 ] || fail "the video did not pay once"
[ -s video/ads-video.png ] && [ -s video/ads-video-end.png ] || fail "no video screenshots"

# The same video closed two seconds in: nothing paid.
grep -q "show a video of AdmobVideo" closed/docs/crashlog.txt || fail "the closed video never showed"
[ "$(count "showed a video" closed/docs/crashlog.txt)" = 0 ] || fail "a video closed early paid"

# The entrance ad at start (three levels solved), its back key, and no second ad on a quick resume.
[ "$(count "^show enterance" entrance/docs/crashlog.txt)" = 1 ] || fail "not one entrance ad"
[ "$(count "MaddictNetwork shows" entrance/out.txt)" = 1 ] || fail "the entrance ad was not maddict's"
[ -s entrance/ads-after.png ] || fail "the back key before the close button left the game"
near $(pixel entrance/ads-after.png 450 300) 255 255 255 || fail "the ad is still up after its back key"
echo "ads fall-through replayed ($(($(date +%s) - start)) s)"

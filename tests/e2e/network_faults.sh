#!/usr/bin/env bash
# The network fault matrix: every download the game makes (the clock's time source, the remote
# configuration, the day's puzzle file and the day's picture, the coupon list, the static
# configuration file, a promotion's picture and the backend's configuration), each met with every
# fault a server or a network can give (refused, 404, 500, a stall, a trickle, a body cut short,
# a huge body, random bytes, a redirect loop, a redirect to file: and to ftp:; the pictures also
# a whole file whose image data is damaged), served by tests/e2e/fault_server.py on loopback.
# Each cell plays one documents folder through headless starts:
#   prime     the configuration of the cell is fetched and kept, and what the download keeps is
#             had once from a good server (the coupon list, the promotion's picture and the two
#             configuration files; the day's picture is one from an earlier day)
#   fault     the download meets its fault: the run must end as asked (status 0), the caches and
#             stores it had stay as they were, a line on the console says what failed (and a
#             promotion's link opens in place of its picture), and the peak memory stays near a
#             good run's
#   recovery  the fault mended: the same start gets what it asks for (the day stored, its
#             picture in place, the coupon paid, the promotion's picture shown, the fresh
#             configuration kept)
# The backend's cells ask a real Parse Server on a throwaway PostgreSQL (scripts/backend, in the
# game's build folder) through the fault server; without Node.js or PostgreSQL they are left out,
# said in a line. Cells run side by side (JOBS at once, default 6); a stall or a trickle lasts
# until the request's own time-out, the longest part of the run.
# usage: network_faults.sh TOOL GAME [JOBS [DOWNLOAD FAULT]]   (GAME in its build folder, whose
# resources, assets/, the cells start from)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
tool=$1 game=$2 jobs=${3:-6}
here=$(dirname "${BASH_SOURCE[0]}")
export TZ=UTC
# Beyond a good run's peak, what a fault run may take (the sanitizer build's peaks vary by a few
# megabytes from run to run; a body kept whole would be 40 MB).
memory_margin_kb=$((30 * 1024))
build=$(cd "$(dirname "$game")" && pwd)
res=$build/assets
[ -d "$res" ] || fail "no resources beside the game at $res"

# The real backend for the backend's cells, its configuration set as the makers set it.
downloads=(clock config daily picture coupons farse promo parse)
backend_url=
if command -v node > /dev/null && command -v npm > /dev/null &&
  ls /usr/lib/postgresql/*/bin/pg_ctl > /dev/null 2>&1; then
  backend="$here/../../scripts/backend" inst=$build/backend-faults
  at_exit '"$backend" --dir "$inst" stop > /dev/null 2>&1'
  "$backend" --dir "$inst" destroy > /dev/null
  "$backend" --dir "$inst" start > "$work/backend.log" 2>&1 ||
    fail "the backend did not start: $(tail -n 5 "$work/backend.log")"
  eval "$("$backend" --dir "$inst" env)"
  backend_url=$VELKORO_PARSE_URL parse_app=$VELKORO_PARSE_APP_ID parse_rest=$VELKORO_PARSE_REST_KEY
  master=$(grep '^VELKORO_PARSE_MASTER_KEY=' "$inst/backend.env" | cut -d= -f2)
  curl -sf -X PUT -H "X-Parse-Application-Id: $parse_app" -H "X-Parse-Master-Key: $master" \
    -H "Content-Type: application/json" \
    -d '{"params": {"configSrc": "parse", "ParseTTL": 0, "levelCoins2": [7, 9]}}' \
    "$backend_url/config" | grep -q '"result":true' || fail "the backend refused the configuration"
  unset VELKORO_PARSE_URL VELKORO_PARSE_APP_ID VELKORO_PARSE_CLIENT_KEY VELKORO_PARSE_REST_KEY
else
  echo "network_faults: the backend's cells are left out: Node.js or PostgreSQL is not installed"
  downloads=(clock config daily picture coupons farse promo)
fi

site=$work/site
mkdir -p "$site/mended" "$site/conf" "$site/pic" "$site/farse"
"$here/fault_server.py" "$site" ${backend_url:+"$backend_url"} > "$work/faults.out" \
  2> "$work/faults.err" &
e2e_pids+=("$!")
# A machine under load may take a while to start Python: it is waited for as long as a minute.
for _ in $(seq 600); do
  url=$(sed -n 's/^serving .* at \(http[^ ]*\)$/\1/p' "$work/faults.out" 2> /dev/null || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || fail "the fault server did not start: $(cat "$work/faults.err")"
# A port nothing listens on: connections to it are refused.
refused=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print("http://127.0.0.1:%d/" % s.getsockname()[1])')

# The day's puzzle (today's and tomorrow's, in case a run crosses midnight) and a picture.
days=("$(date -u +%F)" "$(date -u -d tomorrow +%F)")
"$tool" generate --clue "فواكه" --words "موز مشمش رمان" --seed 3 --id 900 > "$work/puzzle.json"
for d in "${days[@]}"; do "$tool" daily --date "$d" --out "$site" "$work/puzzle.json" > /dev/null; done
python3 - "$site/pic.png" "$work/previous.png" << 'EOF'
import struct, sys, zlib
def png(w, h, rgba):
    chunk = lambda k, d: struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d))
    rows = b"".join(b"\0" + bytes(rgba) * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
open(sys.argv[1], "wb").write(png(64, 48, (200, 40, 40, 255)))
open(sys.argv[2], "wb").write(png(32, 32, (40, 40, 200, 255)))
EOF
# A day's file whose clue is a picture at ADDRESS, in the scrambled form of the static host.
picture_day() {  # picture_day FOLDER ADDRESS
  mkdir -p "$1"
  python3 - "$work/puzzle.json" "$2" "$1" "${days[@]}" << 'EOF'
import base64, json, random, sys
record = json.load(open(sys.argv[1]))
record["clue"] = sys.argv[2]
cuts, rng = [9, 22, 41, 67, 102, 147], random.Random(5)
b = base64.b64encode(json.dumps(record, ensure_ascii=False).encode()).decode()
out, start = [], 0
for p in cuts:
    if len(b) < p:
        break
    out += [b[start:p], chr(ord("A") + rng.randrange(26))]
    start = p
for day in sys.argv[4:]:
    open("%s/%s.txt" % (sys.argv[3], day), "w").write("".join(out) + b[start:])
EOF
}
# The coupon list: the first code is redeemed when the cell is primed, the second by the start
# that meets the fault (it must not pay) and by the recovery (it must).
printf 'GOLD50 50\nSILVER20 20\n' > "$work/coupons-src.txt"
"$tool" coupons "$work/coupons-src.txt" --out "$site/coupons.txt" 2> /dev/null ||
  fail "velkoro-tool coupons failed"
# The static configuration file of a cell, where its files host has it; the mended one (MARKER
# given) pays other coins, to tell it from the one kept before.
farse_file() {  # farse_file CELL [MARKER]
  local first=7
  [ -n "${2:-}" ] && first=8
  mkdir -p "$site/farse/$1/conf"
  printf '{"configSrc": "farse", "ParseTTL": 0, "levelCoins2": [%d, 9]}\n' $first \
    > "$work/farse-$1.json"
  "$tool" config "$work/farse-$1.json" --out "$site/farse/$1/conf/velkoro_a" > /dev/null 2>&1
}
# The game's resources with the deployment's files host set to HOST: the static configuration
# file, the coupon list, the days and the clock's time source are all under it.
res_with_host() {  # res_with_host DIR HOST
  rm -rf "$1"
  mkdir -p "$1/deployment"
  local e
  for e in "$res"/*; do [ "$(basename "$e")" = deployment ] || ln -s "$e" "$1/"; done
  for e in "$res"/deployment/*; do
    [ "$(basename "$e")" = hosts.json ] || ln -s "$e" "$1/deployment/"
  done
  printf '{"files": "%s"}\n' "$2" > "$1/deployment/hosts.json"
}
# The desktop's link opener, standing in for the browser: each link it is handed goes into the
# file that $OPENED_LINKS names.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "$OPENED_LINKS"\n' > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# The good configuration: everything on the fault server's plain paths. ParseTTL 0: every start
# fetches again. The marker value tells a fresh fetch from the kept one; MORE holds further
# members (', "couponsLink": "..."').
conf() {  # conf NAME TIME_SOURCE DAILY_LINK [MARKER [MORE]]
  printf '{"timeSourceLink": "%s", "dailyLink": "%s", "ParseTTL": "0"%s%s}\n' "$2" "$3" \
    "${4:+, \"levelCoins2\": \"[7,9]\"}" "${5:-}" > "$site/conf/$1.json"
}
conf good "$url" "$url"
conf mended "$url" "$url" marker

faults=(refused 404 500 stall trickle truncated huge garbage loop file ftp)
# The player past the daily tag's level, the sign-in dialog of such a player answered, the tag
# tapped (800 x 1422 units: right edge, 0.6 of the way down).
printf '1600 tap 534 900\n3000 tap 715 853\n' > "$work/play.script"
# The sign-in dialog answered, then the coupon form from the main menu's settings, a code typed
# and confirmed.
for code in GOLD50 SILVER20; do
  printf '1600 tap 534 900\n2500 tap 670 1280\n3500 tap 537 596\n4500 text %s\n4800 key enter\n' \
    $code > "$work/$code.script"
done
# The sign-in dialog answered, then the maker's tag on the left edge: a tap opens the promotion.
printf '1600 tap 534 900\n2500 tap 50 250\n' > "$work/promo.script"

# One start: its console in LOG, its peak memory (kB) in LOG.rss; the status it ended with. The
# cell's own script ($script), further options ($extra) and environment ($envs) come from the
# caller; with $hour, the run's calendar starts there (seconds since 1970) and the next start's an
# hour later (a headless run's calendar otherwise starts at the same moment every time).
# In the sanitizer build the leak check at exit can crash in the runtime's own reading of a
# thread's storage after a clean run (see replay in lib.sh): then the same start is played again
# from the folders as they were before, without the leak check, and its own status counts.
start() {  # start DOCS CONFIG_URL LOG RUN_MS
  local status=0 leaks=
  rm -rf "$1.before" "$1.tmp.before"
  [ -d "$1" ] && cp -r "$1" "$1.before"
  [ -d "$1.tmp" ] && cp -r "$1.tmp" "$1.tmp.before"
  while :; do
    status=0
    env ${leaks:+ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$leaks"} VELKORO_REMOTE_CONFIG_URL="$2" \
      OPENED_LINKS="$1.opened" "${envs[@]}" \
      /usr/bin/time -f %M -o "$3.rss" "$game" --headless --verbose --data-dir "$1" \
      --tmp-dir "$1.tmp" --input "$script" --run-ms "$4" ${hour:+--start-time $hour} \
      "${extra[@]}" > "$3" 2>&1 || status=$?
    [ "$status" != 0 ] && [ -z "$leaks" ] && grep -q "Tracer caught signal" "$3" || break
    echo "network_faults: $(basename "$3"): the leak check crashed; played again without it" >&2
    leaks=detect_leaks=0
    rm -rf "$1" "$1.tmp"
    [ -d "$1.before" ] && cp -r "$1.before" "$1"
    [ -d "$1.tmp.before" ] && cp -r "$1.tmp.before" "$1.tmp"
  done
  rm -rf "$1.before" "$1.tmp.before"
  [ -n "$hour" ] && hour=$((hour + 3600))
  return $status
}
# The kept files a download may change, as one line of checksums ("-" for a missing one).
kept() {  # kept DOCS FILES...
  local docs=$1 f
  shift
  for f in "$@"; do
    # A store written empty where there was none holds nothing either.
    if [ -e "$docs/$f" ] && ! printf '{}' | cmp -s - "$docs/$f"; then
      md5sum < "$docs/$f" | cut -c1-12
    else
      echo -
    fi
  done | tr '\n' ' '
}
stores_valid() {
  local f
  for f in settings1 EventRecorder coins progress daily aches remoteconfig notifications.json; do
    [ -e "$1/$f" ] || continue
    python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$1/$f" 2> /dev/null || return 1
  done
  ! ls "$1" | grep -q corrupt
}
day_stored() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("dailyId", ""))' "$1/daily" \
    2> /dev/null || true
}
setting() {  # setting DOCS KEY
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], ""))' \
    "$1/settings1" "$2" 2> /dev/null || true
}
lines_of() { [ -e "$1" ] && wc -l < "$1" || echo 0; }

# The members of a cell's configuration that name its download's address under BASE. A promotion
# is offered once a count of updates: each start that taps it has one more.
more_of() {  # more_of DOWNLOAD BASE ID UPDATES
  case $1 in
    coupons) printf ', "couponsLink": "%scoupons.txt", "couponCacheTime": "0"' "$2" ;;
    promo)
      printf ', "promoUpdates": "%d", "promoType": "image", "promoContent": "%spic.png", "promoLink": "https://example.com/promo-%s"' \
        "$4" "$2" "$3"
      ;;
  esac
}

cell() {  # cell DOWNLOAD FAULT: prints "ok ..." or "FAILED ..." lines
  local d=$1 k=$2 id="$1-$2"
  local docs=$work/cells/$id log=$work/cells/$id
  local bad="$url"f/$k/$id/
  [ "$k" = refused ] && bad=$refused
  mkdir -p "$docs"
  echo '{"maxSolvedLevelKey": 9}' > "$docs/settings1"
  # A picture from an earlier day is in place; a bad download must not replace it.
  cp "$work/previous.png" "$docs/dp_im"
  local config_url="$url"conf/good.json watch="remoteconfig daily dp_im coins progress"
  local said ts=$url dl=$url script=$work/play.script extra=() envs=() ready=
  local fault_ms=4500 parse_good="$url"parse parse_bad="$bad"parse hour=
  case $d in
    clock)
      ts="$bad"time
      conf "$id" "$ts" "$dl"
      config_url="$url"conf/$id.json
      said="NetworkClock:"
      ;;
    config)
      # The start that meets the fault still plays the day from the kept configuration (and its
      # wallet is opened there).
      watch="remoteconfig dp_im progress"
      said="remote config:"
      ;;
    daily)
      dl=$bad
      conf "$id" "$ts" "$dl"
      config_url="$url"conf/$id.json
      said="daily tag:"
      ;;
    picture)
      picture_day "$site/pic/$id" "$bad"pic.png
      dl="$url"pic/$id/
      conf "$id" "$ts" "$dl"
      config_url="$url"conf/$id.json
      said="daily tag:"
      ;;
    coupons | promo)
      # Had once from the good server first; the configuration that names the faulty address
      # is then fetched by a start of its own, so that the start meeting the fault keeps it.
      conf "$id" "$ts" "$dl" "" "$(more_of "$d" "$url" "$id" 1)"
      config_url="$url"conf/$id.json
      if [ "$d" = coupons ]; then
        # Each start an hour after the one before: the list kept is never fresh (and the kept
        # configuration holds a new time of its fetch each start).
        script=$work/GOLD50.script ready=7000 fault_ms=7000 watch="cocos coins daily dp_im"
        hour=$(date -u -d "2027-01-04 10:00:00" +%s)
        said="coupon: failConnection"
      else
        script=$work/promo.script ready=4000 watch="remoteconfig ../$id.tmp/promo coins daily dp_im"
        said="promotion: the picture at"
      fi
      ;;
    farse)
      # The static configuration chosen by an earlier start (on a device whose remote-config
      # service is too old), at the address the deployment's files host gives it.
      echo '{"maxSolvedLevelKey": 9, "configSrc": "farse"}' > "$docs/settings1"
      farse_file "$id"
      res_with_host "$docs.res" "$url"farse/$id/
      extra=(--platform android --services-version 8000000 --res-dir "$docs.res")
      script=$work/play.script watch="gc coins progress daily dp_im"
      said="farse:"
      ;;
    parse)
      echo '{"maxSolvedLevelKey": 9, "configSrc": "parse"}' > "$docs/settings1"
      envs=(VELKORO_PARSE_URL="$parse_good" VELKORO_PARSE_APP_ID="$parse_app"
        VELKORO_PARSE_REST_KEY="$parse_rest")
      extra=(--platform android --services-version 8000000)
      watch="parseConf2 coins progress daily dp_im"
      said="parse:"
      ;;
  esac
  start "$docs" "$config_url" "$log.prime" 300 || { echo "FAILED $id: the first start ended with $?"; return; }
  if [ -n "$ready" ]; then
    start "$docs" "$config_url" "$log.ready" "$ready" || { echo "FAILED $id: the good start ended with $?"; return; }
    conf "$id" "$ts" "$dl" "" "$(more_of "$d" "$bad" "$id" 2)"
    local kept_script=$script
    script=$work/play.script
    start "$docs" "$config_url" "$log.reprime" 300 || { echo "FAILED $id: the re-fetch ended with $?"; return; }
    script=$kept_script
    [ "$d" = coupons ] && script=$work/SILVER20.script
  fi
  local problems=()
  case $d in
    coupons) [ -s "$docs/cocos" ] || problems+=("the good list was not kept") ;;
    promo) cmp -s "$docs.tmp/promo" "$site/pic.png" || problems+=("the good picture was not kept") ;;
    farse) [ -s "$docs/gc" ] || problems+=("the good configuration file was not kept") ;;
    parse) [ -s "$docs/parseConf2" ] || problems+=("the backend's configuration was not kept") ;;
  esac
  local before coins_before opened_before
  before=$(kept "$docs" $watch) coins_before=$(coins_in "$docs") opened_before=$(lines_of "$docs.opened")
  # The configuration's own fault is met by the start that fetches it; the others by a start
  # that works from the configuration kept.
  local fault_url=$config_url
  [ "$d" = config ] && fault_url="$bad"conf/mended.json
  [ "$d" = farse ] && res_with_host "$docs.res" "$bad"farse/$id/
  [ "$d" = parse ] && envs[0]=VELKORO_PARSE_URL=$parse_bad
  local status=0
  start "$docs" "$fault_url" "$log.fault" $fault_ms || status=$?
  [ "$status" = 0 ] || problems+=("the fault run ended with status $status")
  # An error page, random bytes or a cut answer carry the server's time as well as any page (the
  # clock reads only the header): a clock that synchronises on them is right, and the day is
  # fetched as usual.
  local synced=0
  if [ "$d" = clock ] && [[ $k =~ ^(404|500|garbage)$ ]] && [ "$(day_stored "$docs")" != "" ]; then
    synced=1
  fi
  if [ $synced = 0 ]; then
    local after
    after=$(kept "$docs" $watch)
    [ "$after" = "$before" ] || problems+=("kept files changed: $before -> $after")
    grep -q "$said" "$log.fault" || problems+=("no line saying \"$said\"")
  fi
  stores_valid "$docs" || problems+=("a store is damaged or was set aside")
  case $d in
    coupons)
      [ "$(coins_in "$docs")" = "$coins_before" ] || problems+=("the fault run paid a coupon")
      ;;
    promo)
      [ "$(lines_of "$docs.opened")" = $((opened_before + 1)) ] ||
        problems+=("the promotion's link was not opened in place of its picture")
      ;;
    farse | parse)
      [ "$(setting "$docs" configSrc)" = "$d" ] || problems+=("the source chosen is no longer $d")
      ;;
  esac
  # Mended: by the server itself, a refused address by a good one in its place. The cell's
  # configuration comes again with the marker, so that its fresh fetch shows; a refused time
  # source is asked before that fetch is back, so a start of its own learns the new one first.
  touch "$site/mended/$id"
  local recovery_url=$config_url
  case $d in
    config) recovery_url="$url"conf/mended.json ;;
    farse)
      farse_file "$id" marker
      [ "$k" = refused ] && res_with_host "$docs.res" "$url"farse/$id/
      ;;
    parse)
      if [ "$k" = refused ]; then
        parse_bad="$url"f/$k/$id/parse
        envs[0]=VELKORO_PARSE_URL=$parse_bad
      fi
      ;;
    *)
      local base=$bad
      if [ "$k" = refused ]; then
        ts=${ts/$refused/$url} dl=${dl/$refused/$url} base=$url
        [ "$d" = picture ] && picture_day "$site/pic/$id" "$url"pic.png
      fi
      conf "$id" "$ts" "$dl" marker "$(more_of "$d" "$base" "$id" 3)"
      if [ "$k" = refused ] && [ "$d" = clock ]; then
        start "$docs" "$config_url" "$log.reprime" 300 || problems+=("the re-fetch ended with $?")
      fi
      ;;
  esac
  opened_before=$(lines_of "$docs.opened") coins_before=$(coins_in "$docs")
  start "$docs" "$recovery_url" "$log.recovery" $fault_ms || problems+=("the recovery run ended with $?")
  case $d in
    clock | config | daily | picture)
      [ "$(day_stored "$docs")" != "" ] || problems+=("recovery: the day was not stored")
      grep -q levelCoins2 "$docs/remoteconfig" || problems+=("recovery: the fresh configuration was not kept")
      ;;
    coupons)
      [ "$(coins_in "$docs")" = $((coins_before + 20)) ] || problems+=("recovery: the coupon did not pay")
      grep -q "coupon: success" "$log.recovery" || problems+=("recovery: no line of the coupon paid")
      ;;
    promo)
      cmp -s "$docs.tmp/promo" "$site/pic.png" || problems+=("recovery: the promotion's picture is not in place")
      [ "$(lines_of "$docs.opened")" = "$opened_before" ] || problems+=("recovery: the link opened, not the picture")
      ! grep -q "$said" "$log.recovery" || problems+=("recovery: the picture still cannot be shown")
      ;;
    farse)
      cmp -s "$docs/gc" "$site/farse/$id/conf/velkoro_a" || problems+=("recovery: the mended file was not kept")
      ;;
    parse)
      grep -q "^proxied /${parse_bad#"$url"}/config 200" "$work/faults.err" ||
        problems+=("recovery: the backend's answer did not come")
      ! grep -q "$said" "$log.recovery" || problems+=("recovery: the backend's answer was not taken")
      ;;
  esac
  if [ "$d" = picture ]; then
    cmp -s "$docs/dp_im" "$site/pic.png" || problems+=("recovery: the day's picture is not in place")
  fi
  local rss good
  rss=$(tail -n 1 "$log.fault.rss") good=$(tail -n 1 "$log.recovery.rss")
  [ "$rss" -le $((good + memory_margin_kb)) ] ||
    problems+=("peak memory $((rss / 1024)) MB against $((good / 1024)) MB in the good run")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok $id: peak $((rss / 1024)) MB (good run $((good / 1024)) MB)"
  else
    echo "FAILED $id: ${problems[*]} (logs in $log.*)"
  fi
}

mkdir -p "$work/cells"
# The slow cells first, so they overlap the quick ones; the pictures also meet a whole file whose
# image data is damaged.
order=()
for k in stall trickle; do for d in "${downloads[@]}"; do order+=("$d $k"); done; done
for k in "${faults[@]}"; do
  [[ $k =~ ^(stall|trickle)$ ]] && continue
  for d in "${downloads[@]}"; do order+=("$d $k"); done
done
order+=("picture damaged" "promo damaged")
# One cell alone: `network_faults.sh TOOL GAME 1 clock stall` (KEEP_WORK=1 keeps its logs).
if [ $# -ge 5 ]; then order=("$4 $5"); fi
running=0 cells=()
for c in "${order[@]}"; do
  # shellcheck disable=SC2086
  cell $c > "$work/cells/${c/ /-}.result" 2>&1 &
  cells+=("$!")
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n 2> /dev/null || true
    running=$((running - 1))
  fi
done
for p in "${cells[@]}"; do wait "$p" 2> /dev/null || true; done
cat "$work"/cells/*.result
# A cell that stopped half-way says neither.
for f in "$work"/cells/*.result; do
  grep -qE '^(ok|FAILED) ' "$f" || echo "FAILED $(basename "$f" .result): the cell stopped: $(tail -n 3 "$f")" >> "$f"
done
if grep -q '^FAILED' "$work"/cells/*.result; then
  for f in $(grep -l '^FAILED' "$work"/cells/*.result); do
    c=$(basename "$f" .result)
    echo "--- $c fault run:" >&2
    tail -n 15 "$work/cells/$c.fault" >&2 || true
  done
  fail "$(cat "$work"/cells/*.result | grep -c '^FAILED') cells failed"
fi
echo "network_faults: ${#order[@]} cells, each went on, kept its files, said so and recovered"

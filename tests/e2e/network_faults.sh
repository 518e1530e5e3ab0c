#!/usr/bin/env bash
# The network fault matrix: every download the game makes on its own at start and from the daily
# tag (the clock's time source, the remote configuration, the day's puzzle file and the day's
# picture), each met with every fault a server or a network can give (refused, 404, 500, a stall,
# a trickle, a body cut short, a huge body, random bytes, a redirect loop, a redirect to file:
# and to ftp:), served by tests/e2e/fault_server.py on loopback. Each cell plays one documents
# folder through three headless starts:
#   prime     the configuration of the cell is fetched and kept (it applies from the next start)
#   fault     the download meets its fault: the run must end as asked (status 0), the caches and
#             stores it had stay as they were (the day's picture, a previous one, included), a
#             line on the console says what failed, and the peak memory stays near a good run's
#   recovery  the fault mended: the same start gets what it asks for (the day stored, its
#             picture in place, the fresh configuration kept)
# Cells run side by side (JOBS at once, default 6); a stall or a trickle lasts until the request's
# own time-out, the longest part of the run.
# usage: network_faults.sh TOOL GAME [JOBS [DOWNLOAD FAULT]]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
tool=$1 game=$2 jobs=${3:-6}
here=$(dirname "${BASH_SOURCE[0]}")
export TZ=UTC
# Beyond a good run's peak, what a fault run may take (the sanitizer build's peaks vary by a few
# megabytes from run to run; a body kept whole would be 40 MB).
memory_margin_kb=$((30 * 1024))

site=$work/site
mkdir -p "$site/mended" "$site/conf" "$site/pic"
"$here/fault_server.py" "$site" > "$work/faults.out" 2> "$work/faults.err" &
e2e_pids+=("$!")
for _ in $(seq 100); do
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
# The good configuration: everything on the fault server's plain paths. ParseTTL 0: every start
# fetches again. The marker value tells a fresh fetch from the kept one.
conf() {  # conf NAME TIME_SOURCE DAILY_LINK [MARKER]
  printf '{"timeSourceLink": "%s", "dailyLink": "%s", "ParseTTL": "0"%s}\n' "$2" "$3" \
    "${4:+, \"levelCoins2\": \"[7,9]\"}" > "$site/conf/$1.json"
}
conf good "$url" "$url"
conf mended "$url" "$url" marker

downloads=(clock config daily picture)
faults=(refused 404 500 stall trickle truncated huge garbage loop file ftp)
# The player past the daily tag's level, the sign-in dialog of such a player answered, the tag
# tapped (800 x 1422 units: right edge, 0.6 of the way down).
printf '1600 tap 534 900\n3000 tap 715 853\n' > "$work/play.script"

# One start: its console in LOG, its peak memory (kB) in LOG.rss; the status it ended with.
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
      /usr/bin/time -f %M -o "$3.rss" "$game" --headless --verbose --data-dir "$1" \
      --tmp-dir "$1.tmp" --input "$work/play.script" --run-ms "$4" > "$3" 2>&1 || status=$?
    [ "$status" != 0 ] && [ -z "$leaks" ] && grep -q "Tracer caught signal" "$3" || break
    echo "network_faults: $(basename "$3"): the leak check crashed; played again without it" >&2
    leaks=detect_leaks=0
    rm -rf "$1" "$1.tmp"
    [ -d "$1.before" ] && cp -r "$1.before" "$1"
    [ -d "$1.tmp.before" ] && cp -r "$1.tmp.before" "$1.tmp"
  done
  rm -rf "$1.before" "$1.tmp.before"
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
  local said ts=$url dl=$url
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
  esac
  start "$docs" "$config_url" "$log.prime" 300 || { echo "FAILED $id: the first start ended with $?"; return; }
  local before
  before=$(kept "$docs" $watch)
  # The configuration's own fault is met by the start that fetches it; the others by a start
  # that works from the configuration kept.
  local fault_url=$config_url
  [ "$d" = config ] && fault_url="$bad"conf/mended.json
  local status=0
  start "$docs" "$fault_url" "$log.fault" 4500 || status=$?
  local problems=()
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
  # Mended: by the server itself, a refused address by a good one in its place. The cell's
  # configuration comes again with the marker, so that its fresh fetch shows; a refused time
  # source is asked before that fetch is back, so a start of its own learns the new one first.
  touch "$site/mended/$id"
  local recovery_url=$config_url
  if [ "$d" = config ]; then
    recovery_url="$url"conf/mended.json
  else
    if [ "$k" = refused ]; then
      ts=${ts/$refused/$url} dl=${dl/$refused/$url}
      [ "$d" = picture ] && picture_day "$site/pic/$id" "$url"pic.png
    fi
    conf "$id" "$ts" "$dl" marker
    if [ "$k" = refused ] && [ "$d" = clock ]; then
      start "$docs" "$config_url" "$log.reprime" 300 || problems+=("the re-fetch ended with $?")
    fi
  fi
  start "$docs" "$recovery_url" "$log.recovery" 4500 || problems+=("the recovery run ended with $?")
  [ "$(day_stored "$docs")" != "" ] || problems+=("recovery: the day was not stored")
  grep -q levelCoins2 "$docs/remoteconfig" || problems+=("recovery: the fresh configuration was not kept")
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
# The slow cells first, so they overlap the quick ones.
order=()
for k in stall trickle; do for d in "${downloads[@]}"; do order+=("$d $k"); done; done
for k in "${faults[@]}"; do
  [[ $k =~ ^(stall|trickle)$ ]] && continue
  for d in "${downloads[@]}"; do order+=("$d $k"); done
done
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

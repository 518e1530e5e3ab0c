#!/usr/bin/env bash
# The game's remote configuration end to end, against the real backend (scripts/backend: Parse
# Server on PostgreSQL, on loopback) and a static configuration file written by velkoro-tool and
# served over loopback. Each play is a headless run on imitated Android that solves level 1 by
# its script and is judged by the coins it paid (a new player holds 60: levelCoins2's first
# entry is paid).
#
#   1. No levelCoins2 at the backend: the built-in 3 coins.
#   2. levelCoins2 set to 7, 9 through the server's REST API (master key): 7 coins.
#   3. The server stopped, the next start: still 7, from the cache "parseConf2"; the request to
#      the stopped server was made and failed.
#   4. The backend sends the game on to the static file (configSrc "farse", farseLink): after
#      the start that downloads it, the next start pays the file's 6 coins.
# Nowhere does the REST key appear: not in the game's output, not in its documents folder.
#
# usage: backend_config.sh GAME TOOL BUILD_DIR SOURCE_DIR
# Exits 77 (skipped) only when Node.js or PostgreSQL is not installed.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
game=$1 tool=$2 build=$3 src=$4
backend=$src/scripts/backend
script=$src/tests/level/level1_solve.script

if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
  echo "SKIPPED: Node.js and npm are not installed (scripts/install-deps installs them)"
  exit 77
fi
if ! ls /usr/lib/postgresql/*/bin/pg_ctl > /dev/null 2>&1; then
  echo "SKIPPED: PostgreSQL is not installed (scripts/install-deps installs it)"
  exit 77
fi

inst=$build/backend-e2e
at_exit '"$backend" --dir "$inst" stop > /dev/null 2>&1'

# A fresh instance each time: its own ports, an empty configuration.
"$backend" --dir "$inst" destroy > /dev/null
"$backend" --dir "$inst" start
"$backend" --dir "$inst" status > /dev/null || fail "scripts/backend status says the backend is not running"
eval "$("$backend" --dir "$inst" env)"
master=$(grep '^VELKORO_PARSE_MASTER_KEY=' "$inst/backend.env" | cut -d= -f2)
export VELKORO_PARSE_URL VELKORO_PARSE_APP_ID VELKORO_PARSE_CLIENT_KEY VELKORO_PARSE_REST_KEY

# Sets configuration values as a maker would: a PUT of the config with the master key.
put_config() {
  curl -sf -X PUT -H "X-Parse-Application-Id: $VELKORO_PARSE_APP_ID" \
    -H "X-Parse-Master-Key: $master" -H "Content-Type: application/json" \
    -d "{\"params\": $1}" "$VELKORO_PARSE_URL/config" | grep -q '"result":true' ||
    fail "the backend refused the configuration $1"
}

# One start of the game on a documents folder; extra arguments go to the game.
run_game() {
  local docs=$1 log=$2
  shift 2
  "$game" --headless --verbose --platform android --services-version 8000000 --data-dir "$docs" \
    --tmp-dir "$work/tmp" "$@" >> "$log" 2>&1 || {
    cat "$log"
    fail "the game exited with an error"
  }
}

# Solves level 1 on a folder and checks the coins it holds afterwards.
play_level1() {
  local docs=$1 want=$2 what=$3
  run_game "$docs" "$work/game.log" --start scene_level --level 1 --input "$script" --run-ms 13500
  local got
  got=$(coins_in "$docs")
  [ "$got" = "$want" ] || fail "$what: the balance is $got after level 1, expected $want"
  echo "ok: $what: $want coins after level 1"
}

# The same player's device after a reinstall that kept the configuration caches: the
# configuration files and the event recorder stay, the progress and the coins go.
fresh_progress() {
  local from=$1 to=$2
  mkdir -p "$to"
  for f in parseConf2 gc EventRecorder remoteconfig; do
    [ -f "$from/$f" ] && cp "$from/$f" "$to/"
  done
  return 0
}

# 1. Nothing set: the built-in value.
put_config '{"configSrc": "parse"}'
play_level1 "$work/d1" 63 "built-in levelCoins2"

# 2. Set at the backend, read by the game. ParseTTL 0: every start asks the backend again.
put_config '{"levelCoins2": [7, 9], "configSrc": "parse", "ParseTTL": 0}'
play_level1 "$work/d2" 67 "levelCoins2 set at the backend"
[ -f "$work/d2/parseConf2" ] || fail "no parseConf2 was written"

# 3. The server stopped: the next start pays from the cache.
"$backend" --dir "$inst" stop > /dev/null
if "$backend" --dir "$inst" status > /dev/null; then fail "status says running after stop"; fi
fresh_progress "$work/d2" "$work/d3"
: > "$work/game.log"
play_level1 "$work/d3" 67 "server stopped, values from parseConf2"
grep -q "parse: configuration request" "$work/game.log" ||
  fail "the start with the server stopped did not ask the backend"

# 4. The static file: written by the tool, served over loopback, named by the backend.
"$backend" --dir "$inst" start > /dev/null
mkdir -p "$work/www"
echo '{"levelCoins2": [6, 8], "configSrc": "farse"}' > "$work/plain.json"
"$tool" config "$work/plain.json" --out "$work/www/velkoro_a"
serve www "$work/www"
put_config "{\"configSrc\": \"farse\", \"farseLink\": \"${url}velkoro_a\", \"ParseTTL\": 0}"
# The backend still holds levelCoins2 7, 9: 6 coins can only come from the file. The start that
# learns of the file from the backend, and the one that downloads it.
run_game "$work/d4" "$work/game.log" --run-ms 500
run_game "$work/d4" "$work/game.log" --run-ms 500
[ -f "$work/d4/gc" ] || fail "the static file was not downloaded into gc"
cmp -s "$work/d4/gc" "$work/www/velkoro_a" || fail "gc is not the file as served"
fresh_progress "$work/d4" "$work/d5"
play_level1 "$work/d5" 66 "levelCoins2 from the static file"

# The REST key stays out of everything the game wrote.
if grep -rqF "$VELKORO_PARSE_REST_KEY" "$work/game.log" "$work"/d?; then
  fail "the REST key appears in the game's output or documents"
fi
echo "ok: the REST key appears nowhere"
echo "backend configuration: all expectations held"

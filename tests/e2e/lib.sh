# The steps the end-to-end scripts share; each script sources this file right after its
# `set -euo pipefail`. It gives:
#   $work              a scratch folder, removed on exit (kept and named when KEEP_WORK is set)
#   fail MESSAGE       says what went wrong, prefixed by the script's name, and exits 1
#   at_exit COMMAND    runs COMMAND (a string for eval) on exit, before the scratch folder goes
#   serve NAME DIR     `$tool serve DIR` on a free loopback port, waited for until it listens;
#                      sets $url (with its closing slash) and $server_pid; its output in
#                      $work/NAME.out and its request log in $work/NAME.err; stopped on exit
#   stop_server PID    stops one server now (a stopped server's address refuses connections)
#   replay LOG DOCS COMMAND...
#                      runs COMMAND with its output in LOG; see below for a failed leak check
#   is_png FILE        whether FILE holds a PNG picture
#   coins_in DOCS      the balance the coins store in DOCS holds ("none" without a store,
#                      "damaged" when its two copies differ)

e2e_name=$(basename "$0" .sh)
work=$(mktemp -d)
e2e_pids=()
e2e_exit=()

e2e_cleanup() {
  local p h
  for p in "${e2e_pids[@]}"; do
    kill "$p" 2> /dev/null || true
    wait "$p" 2> /dev/null || true
  done
  for h in "${e2e_exit[@]}"; do eval "$h" || true; done
  if [ -n "${KEEP_WORK:-}" ]; then
    echo "kept $work" >&2
  else
    rm -rf "$work"
  fi
}
trap e2e_cleanup EXIT

fail() {
  echo "$e2e_name: $*" >&2
  exit 1
}

at_exit() { e2e_exit+=("$1"); }

serve() {
  "${tool:?serve needs \$tool, the velkoro-tool binary}" serve "$2" > "$work/$1.out" \
    2> "$work/$1.err" &
  server_pid=$!
  e2e_pids+=("$server_pid")
  url=""
  local _
  for _ in $(seq 100); do
    # The server's shell may not have made its output file yet: a missing file is no answer yet.
    url=$(sed -n 's/^serving .* at \(http[^ ]*\)$/\1/p' "$work/$1.out" 2> /dev/null || true)
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || fail "velkoro-tool serve did not start: $(cat "$work/$1.err")"
}

stop_server() {
  kill "$1"
  wait "$1" 2> /dev/null || true
}

# In the sanitizer build the leak check at exit can crash in the sanitizer's own reading of a
# thread's dynamic TLS after a clean run (a fault of the runtime, not of the game). Then the same
# start is played again from the documents folder DOCS as it was before, without the leak check,
# and its own exit status counts.
replay() {
  local log=$1 docs=$2 before
  shift 2
  # A copy of its own: runs may replay side by side.
  before=$(mktemp -d "$work/before.XXXXXX")
  cp -r "$docs/." "$before"
  "$@" > "$log" 2>&1 && return 0
  grep -q "Tracer caught signal" "$log" || return 1
  echo "$e2e_name: $(basename "$log"): the leak check crashed; played again without it" >&2
  rm -rf "$docs"
  cp -r "$before" "$docs"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" > "$log" 2>&1
}

is_png() {
  [ -s "$1" ] && [ "$(head -c 4 "$1" | tail -c 3)" = "PNG" ]
}

coins_in() {
  python3 - "$1/coins" << 'EOF'
import json, sys
try:
    store = json.load(open(sys.argv[1]))
except OSError:
    print("none"); sys.exit()
def unmask(v, m):
    v = (v ^ m) & 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v
a, b = unmask(store["D2Ol1"], 0x5A17C3E9), unmask(store["D201I"], 0x2D9B64F1)
print(a if a == b else "damaged")
EOF
}

#!/usr/bin/env bash
# Runs fuzz targets one after another, each until SECONDS have passed or RUNS inputs have been
# tried, on a corpus that starts from the seeds and grows from run to run.
#
# usage: run_fuzz.sh BUILD_DIR SECONDS RUNS [TARGET...]   (all targets when none is named)
# Prints one line a target: executions, coverage, features, corpus size and the crashes found.
# The stores' own lines on stderr (a damaged file kept aside) are silenced; the fuzzer's report
# of a crash is not. Crash inputs are kept as BUILD_DIR/crashes/TARGET/crash-*; the exit status is 1 when any.
set -uo pipefail
build=$1 seconds=$2 runs=$3
shift 3
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$t")"); done
fi
failed=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" crashes="$build/crashes/$t" log="$build/logs/$t.log"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  [ -d "$build/seeds/$t" ] && cp -n "$build/seeds/$t"/* "$corpus"/ 2>/dev/null
  start=$(date +%s)
  "$build/fuzz/$t" "$corpus" -max_total_time="$seconds" -runs="$runs" -timeout=20 \
    -rss_limit_mb=2048 -close_fd_mask=2 -max_len=65536 -print_final_stats=1 -artifact_prefix="$crashes/" \
    >"$log" 2>&1
  status=$?
  took=$(($(date +%s) - start))
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  cov=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -o 'cov: [0-9]*' | grep -o '[0-9]*')
  ft=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -o 'ft: [0-9]*' | grep -o '[0-9]*')
  found=$(find "$crashes" -type f | wc -l)
  echo "$t: ${execs:-?} executions in ${took} s, coverage ${cov:-?} edges, ${ft:-?} features," \
    "corpus $(ls "$corpus" | wc -l), crashes $found (exit $status)"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then failed=1; tail -40 "$log"; fi
done
exit $failed

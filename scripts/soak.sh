#!/usr/bin/env bash
# Runs the editor's random-input test again and again with new seeds (from the clock) for the
# given seconds. Every seed is printed; a failing run's output is kept in BUILD/soak-failures
# and its seed printed, and the script then exits with 1.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder} seconds=${2:?seconds} steps=${3:-}
program="$build/tests/test_editor"
[ -x "$program" ] || { echo "no $program: build the target test_editor first" >&2; exit 2; }
mkdir -p "$build/soak-failures"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
[ -n "$steps" ] && export QM_RANDOM_STEPS=$steps
end=$(( $(date +%s) + seconds ))
runs=0
while [ "$(date +%s)" -lt "$end" ]; do
  seed=$(( $(date +%s%N) % 4294967296 ))
  log="$build/soak-failures/seed-$seed.log"
  echo "seed $seed"
  if ! QM_RANDOM_SEED=$seed "$program" --gtest_filter='RandomInputTest.*' >"$log" 2>&1; then
    grep -v -e '^This plugin does not support' "$log" | tail -n 60
    echo "FAILED: seed $seed (output in $log)"
    exit 1
  fi
  rm -f "$log"
  runs=$(( runs + 1 ))
done
echo "$runs runs without a failure"

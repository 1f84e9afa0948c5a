#!/usr/bin/env bash
# Runs the fuzz targets of a build (all, or those named after the seconds) for the given
# seconds each, one after the other. Each grows a working corpus in the build folder from its
# seeds in fuzz/corpus; a finding is written to BUILD/fuzz-findings and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder} seconds=${2:?seconds per target}
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do
    [ -f "$program" ] && [ -x "$program" ] && targets+=("${program##*/fuzz_}")
  done
fi
mkdir -p "$build/fuzz-findings"
for name in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "== $name: $seconds s"
  "$build/fuzz/fuzz_$name" "$corpus" "fuzz/corpus/$name" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$name-" 2>&1 |
    grep --line-buffered -v -e '^#[0-9]' -e '^"' -e '^###' -e 'NEW_FUNC'
done

#!/usr/bin/env bash
# Whole-process comparison: what one command adds to a run that opens a 6000 x 4000 float
# TIFF and saves it again, for this program (-batch), and for libvips and ImageMagick when
# they are installed. Runs with and without the command take turns, so that both see the same
# load on the machine; each figure is the best of REPEAT runs with the command less the best
# of REPEAT runs without it. For comparison only: neither tool is a dependency.
#
#   bench/batch.sh [PROGRAM] [WORK_FOLDER]     (defaults: build/quintavelio-mini, /tmp/qm-batch)
#   REPEAT=5 bench/batch.sh                     more runs per figure (default 3)
#   BEFORE=old/quintavelio-mini bench/batch.sh  a column for another build, in the same run
#   ROWS=contrast bench/batch.sh                only the commands matching a pattern
set -euo pipefail
source "$(dirname "$0")/timing.sh"

program=${1:-build/quintavelio-mini}
work=${2:-/tmp/qm-batch}
before=${BEFORE:-}
mkdir -p "$work"
input="$work/large.tif"

# A varied float picture; ImageMagick makes it when it is missing.
if [ ! -f "$input" ]; then
  command -v convert >/dev/null || { echo "no $input and no ImageMagick to make it" >&2; exit 1; }
  convert -seed 7 -size 6000x4000 plasma:fractal -alpha off -define quantum:format=floating-point -depth 32 \
    "$input"
fi

has() { command -v "$1" >/dev/null; }


# What the second command line adds to the first: best of REPEAT runs of each, in turns.
added() {
  local alone with
  read -r alone with <<<"$(best_pair "$1" "$2")"
  [ "$alone" = failed ] && { echo failed; return; }
  echo "$with $alone" | awk '{ printf "%.3f", $1 - $2 }'
}

# A -batch script: open, the command (if any), save.
script() {
  local name="$work/$1.txt"
  shift
  { echo "open \"$input\""; [ $# -gt 0 ] && echo "$*"; echo "save \"$work/ours.tif\" overwrite"; } >"$name"
  echo "$name"
}


vips_in="vips %s $input $work/vips.tif"
magick_in="convert $input %s $work/magick.tif"
alone=$(script alone)

# command | vips operation and its arguments after the two files | ImageMagick options
rows=(
  "contrast 20|linear|-- 1.2 -0.1|-function Polynomial 1.2,-0.1"
  "gamma 2.2|math2_const|pow 0.4545|-gamma 2.2"
  "resize 50 50 percent lanczos|resize|0.5 --kernel lanczos3|-filter Lanczos -resize 50%"
  "gaussianblur 10 5|gaussblur|5|-gaussian-blur 0x5"
  "unsharpmask 10 5|sharpen|--sigma 5|-unsharp 0x5"
  "rotate 10 bicubic|rotate|10 --interpolate bicubic|-interpolate bicubic -rotate 10"
  "gaussianblur 50 5|gaussblur|25|-gaussian-blur 0x25"
)
echo "seconds a command adds to open + save of $input ($(nproc) cores, best of $repeat)"
printf "%-30s %9s %9s %9s %9s %11s %12s\n" command before ours vips magick "ours/vips" "ours/magick"
for row in "${rows[@]}"; do
  IFS='|' read -r command vips_op vips_args magick_op <<<"$row"
  [[ $command =~ ${ROWS:-.} ]] || continue
  with=$(script with "$command")
  ours_time=$(added "$program -batch $alone" "$program -batch $with")
  before_time="-" vips_time="-" magick_time="-"
  [ -n "$before" ] && before_time=$(added "$before -batch $alone" "$before -batch $with")
  # shellcheck disable=SC2059
  has vips && vips_time=$(added "$(printf "$vips_in" copy)" "$(printf "$vips_in" "$vips_op") $vips_args")
  # shellcheck disable=SC2059
  has convert && magick_time=$(added "$(printf "$magick_in" "")" "$(printf "$magick_in" "$magick_op")")
  printf "%-30s %9s %9s %9s %9s %11s %12s\n" "$command" "$before_time" "$ours_time" "$vips_time" "$magick_time" \
    "$(ratio "$ours_time" "$vips_time")" "$(ratio "$ours_time" "$magick_time")"
done

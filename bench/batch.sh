#!/usr/bin/env bash
# Whole-process comparison: what one command adds to a run that opens a 6000 x 4000 float
# TIFF and saves it again, for this program (-batch), and for libvips and ImageMagick when
# they are installed. Each figure is the best of REPEAT runs with the command, less the best of
# REPEAT runs without it. For comparison only: neither tool is a dependency.
#
#   bench/batch.sh [PROGRAM] [WORK_FOLDER]     (defaults: build/quintavelio-mini, /tmp/qm-batch)
#   REPEAT=5 bench/batch.sh                     more runs per figure
#   BEFORE=old/quintavelio-mini bench/batch.sh  a column for another build, in the same run
set -euo pipefail

program=${1:-build/quintavelio-mini}
work=${2:-/tmp/qm-batch}
repeat=${REPEAT:-3}
mkdir -p "$work"
input="$work/large.tif"

# A varied float picture; ImageMagick makes it when it is missing.
if [ ! -f "$input" ]; then
  command -v convert >/dev/null || { echo "no $input and no ImageMagick to make it" >&2; exit 1; }
  convert -seed 7 -size 6000x4000 plasma:fractal -alpha off -define quantum:format=floating-point -depth 32 \
    "$input"
fi

# Best wall time in seconds of REPEAT runs of the command line.
best() {
  local best_time=""
  for _ in $(seq "$repeat"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "failed"; return; }
    end=$(date +%s.%N)
    best_time=$(echo "$start $end ${best_time:-1e9}" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
  done
  echo "$best_time"
}

batch() {  # batch PROGRAM WORDS...: open, the command, save
  local run=$1 script="$work/script.txt"
  shift
  { echo "open \"$input\""; [ $# -gt 0 ] && echo "$*"; echo "save \"$work/ours.tif\" overwrite"; } >"$script"
  "$run" -batch "$script"
}

vips_run() { vips "$@"; }
magick_run() { convert "$input" "$@" "$work/magick.tif"; }

difference() { echo "$1 $2" | awk '{ if ($1 == "failed" || $2 == "failed") print "failed"; else printf "%.3f", $1 - $2 }'; }
ratio() { echo "$1 $2" | awk '{ if ($1+0 > 0 && $2+0 > 0) printf "%.2f", $1 / $2; else print "-" }'; }

has_vips=$(command -v vips >/dev/null && echo 1 || echo 0)
has_magick=$(command -v convert >/dev/null && echo 1 || echo 0)

before=${BEFORE:-}
ours_base=$(best batch "$program")
before_base=$([ -n "$before" ] && best batch "$before" || echo "-")
vips_base=$([ "$has_vips" = 1 ] && best vips_run copy "$input" "$work/vips.tif" || echo "-")
magick_base=$([ "$has_magick" = 1 ] && best magick_run || echo "-")
echo "open + save alone: ours $ours_base s, before $before_base s, vips $vips_base s, ImageMagick $magick_base s" \
  "($(nproc) cores)"

# command | vips operation | ImageMagick options
rows=(
  "contrast 20|linear $input $work/vips.tif 1.2 -0.1|-function Polynomial 1.2,-0.1"
  "gamma 2.2|math2_const $input $work/vips.tif pow 0.4545|-gamma 2.2"
  "resize 50 50 percent lanczos|resize $input $work/vips.tif 0.5 --kernel lanczos3|-filter Lanczos -resize 50%"
  "gaussianblur 10 5|gaussblur $input $work/vips.tif 5|-gaussian-blur 0x5"
  "unsharpmask 10 5|sharpen $input $work/vips.tif --sigma 5|-unsharp 0x5"
  "rotate 10 bicubic|rotate $input $work/vips.tif 10 --interpolate bicubic|-interpolate bicubic -rotate 10"
  "gaussianblur 50 5|gaussblur $input $work/vips.tif 25|-gaussian-blur 0x25"
)
printf "%-30s %9s %9s %9s %9s %11s %12s\n" command before ours vips magick "ours/vips" "ours/magick"
for row in "${rows[@]}"; do
  IFS='|' read -r command vips_op magick_op <<<"$row"
  # shellcheck disable=SC2086
  ours_time=$(difference "$(best batch "$program" $command)" "$ours_base")
  before_time="-"
  # shellcheck disable=SC2086
  [ -n "$before" ] && before_time=$(difference "$(best batch "$before" $command)" "$before_base")
  vips_time="-"
  magick_time="-"
  # shellcheck disable=SC2086
  [ "$has_vips" = 1 ] && vips_time=$(difference "$(best vips_run $vips_op)" "$vips_base")
  # shellcheck disable=SC2086
  [ "$has_magick" = 1 ] && magick_time=$(difference "$(best magick_run $magick_op)" "$magick_base")
  printf "%-30s %9s %9s %9s %9s %11s %12s\n" "$command" "$before_time" "$ours_time" "$vips_time" "$magick_time" \
    "$(ratio "$ours_time" "$vips_time")" "$(ratio "$ours_time" "$magick_time")"
done

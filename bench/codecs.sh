#!/usr/bin/env bash
# Whole-process comparison of opening and saving 6000 x 4000 pictures, per format, against
# libvips when it is installed (for comparison only: it is not a dependency).
#   open: the picture into an 8-bit BMP without tone mapping (-convert ... tmnone), beside
#         "vips copy FILE x.v";
#   save: a -batch run that opens an uncompressed TIFF of the format's depth and saves the
#         format, beside "vips copy" of the same TIFF into the same format.
# Each figure is the best of REPEAT runs, taken in turns with the yardstick's.
#
#   bench/codecs.sh [PROGRAM] [WORK_FOLDER]     (defaults: build/quintavelio-mini, /tmp/qm-codecs)
#   REPEAT=5 bench/codecs.sh                     more runs per figure (default 3)
set -euo pipefail
source "$(dirname "$0")/timing.sh"

program=$(realpath "${1:-build/quintavelio-mini}")
work=${2:-/tmp/qm-codecs}
mkdir -p "$work"
command -v vips >/dev/null || { echo "libvips is not installed: nothing to compare with" >&2; exit 1; }

# The sources: a varied float picture (three layers of smooth noise at different scales), and
# its 8 and 16-bit forms, uncompressed.
float="$work/source-float.tif"
if [ ! -f "$float" ]; then
  for cell in 400 90 20; do vips perlin "$work/noise-$cell.v" 6000 4000 --cell-size "$cell" --seed "$cell"; done
  vips bandjoin "$work/noise-400.v $work/noise-90.v $work/noise-20.v" "$work/noise.v"
  vips linear "$work/noise.v" "$float" 0.5 0.5
fi
# depth: the vips format; scale: what 1.0 of the float picture becomes.
scaled() {
  [ -f "$work/$1" ] || { vips linear "$float" "$work/scaled.v" "$3" 0 && vips cast "$work/scaled.v" "$work/$1" "$2"; }
}
scaled source-8.tif uchar 255
scaled source-16.tif ushort 65535




# name | source TIFF | file name | vips save options
rows=(
  "JPEG (quality 95)|source-8.tif|x.jpg|[Q=95]"
  "PNG 8-bit|source-8.tif|x.png|"
  "TIFF 8-bit|source-8.tif|x8.tif|"
  "TIFF 16-bit|source-16.tif|x16.tif|"
  "TIFF float|source-float.tif|xf.tif|"
)
echo "seconds for 6000 x 4000 ($(nproc) cores, best of $repeat)"
printf "%-18s %8s %8s %7s   %8s %8s %7s\n" format "open" vips ratio "save" vips ratio
for row in "${rows[@]}"; do
  IFS='|' read -r name source file options <<<"$row"
  target="$work/$file"
  vips copy "$work/$source" "$target$options" >/dev/null
  read -r open_ours open_vips <<<"$(best_pair "'$program' -convert '$target' '$work/o.bmp' tmnone" \
    "vips copy '$target' '$work/x.v'")"
  printf 'open "%s"\nsave "%s" overwrite\n' "$work/$source" "$work/ours-$file" >"$work/save.txt"
  read -r save_ours save_vips <<<"$(best_pair "'$program' -batch '$work/save.txt'" \
    "vips copy '$work/$source' '$work/vips-$file$options'")"
  printf "%-18s %8s %8s %7s   %8s %8s %7s\n" "$name" "$open_ours" "$open_vips" "$(ratio "$open_ours" "$open_vips")" \
    "$save_ours" "$save_vips" "$(ratio "$save_ours" "$save_vips")"
done

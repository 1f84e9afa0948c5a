# Wall-time helpers for the whole-process comparisons (sourced by bench/batch.sh and
# bench/codecs.sh); REPEAT runs per figure, 3 unless set.
repeat=${REPEAT:-3}

# Wall time of one run of a command line, or "failed".
seconds() {
  local start end
  start=$(date +%s.%N)
  eval "$1" >/dev/null 2>&1 || { echo failed; return; }
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

# Best of REPEAT runs of two command lines, taken in turns so that both see the same load:
# "first second", or "failed failed".
best_pair() {
  local a=1e9 b=1e9 x y
  for _ in $(seq "$repeat"); do
    x=$(seconds "$1")
    y=$(seconds "$2")
    [ "$x" = failed ] || [ "$y" = failed ] && { echo "failed failed"; return; }
    a=$(echo "$x $a" | awk '{ print ($1 < $2 ? $1 : $2) }')
    b=$(echo "$y $b" | awk '{ print ($1 < $2 ? $1 : $2) }')
  done
  echo "$a $b"
}

ratio() { echo "$1 $2" | awk '{ if ($1+0 > 0 && $2+0 > 0) printf "%.2f", $1 / $2; else print "-" }'; }

#!/usr/bin/env bash
# Picture bombs in a Folder Mode show on a real X server: a progressive JPEG of a few hundred bytes
# whose frame claims 16 000 × 16 000 pixels, a 3 GB (sparse) file named huge.jpg, and an interlaced
# PNG and a TIFF of 8000 × 8000 in a few hundred kilobytes. Each must show
# the built-in picture with its reason at the bottom left, keep the process's peak memory (VmHWM)
# far below the gigabytes it would otherwise take, and end at once on a key.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
seeds=$(cd "$(dirname "$0")/../fuzz/corpus/pictures" && pwd)
limit_kb=$((400 * 1024))

run_case() {  # name, folder
  local name=$1 folder=$2
  printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=2\nDissolveType=Normal\n' "$folder" \
    > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
  "$program" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  local shown=0 peak=0 shot light
  for _ in $(seq 1 100); do
    kill -0 $show_pid 2>/dev/null || fail "$name: the show ended by itself: $(cat "$work/err")"
    peak=$(awk '/^VmHWM:/ {print $2}' /proc/$show_pid/status)
    shot=$("$helpers/titled_window" --shot)
    light=$(echo "$shot" | sed 's/.*bottomleft_light=//')
    # The built-in picture is on the screen (not black) with the reason's text at the bottom left.
    if ! grep -q 'centre=#000000' <<< "$shot" && [ "$light" -gt 20 ]; then shown=1; break; fi
    sleep 0.1
  done
  [ $shown -eq 1 ] || fail "$name: no built-in picture with a text was seen ($shot)"
  # Two more slides of the same picture, so the peak includes more than the first decode.
  sleep 4
  peak=$(awk '/^VmHWM:/ {print $2}' /proc/$show_pid/status)
  echo "$name: peak ${peak} kB"
  [ "$peak" -lt $limit_kb ] || fail "$name: peak memory ${peak} kB, more than ${limit_kb} kB"
  local start end
  start=$(date +%s%N)
  xdotool key space
  for _ in $(seq 1 200); do kill -0 $show_pid 2>/dev/null || break; sleep 0.01; done
  end=$(date +%s%N)
  kill -0 $show_pid 2>/dev/null && fail "$name: the show did not end within 2 s of a key"
  show_pid=
  echo "$name: ended $(( (end - start) / 1000000 )) ms after the key"
}

mkdir -p "$work/bomb" "$work/huge"
cp "$seeds/progressive-bomb-444.jpg" "$seeds/progressive-bomb-420.jpg" "$work/bomb/"
run_case "progressive bomb" "$work/bomb"

truncate -s 3G "$work/huge/huge.jpg"
run_case "3 GB file" "$work/huge"

# Complete pictures that their readers can only decode whole, 8000 × 8000 (they once took the
# show to 531 and 407 MB, and seconds of work a slide).
bombs=$(cd "$(dirname "$0")/../data/pictures/bombs" && pwd)
for bomb in refused-interlaced-rgba-8000x8000.png refused-grey-deflate-8000x8000.tif; do
  mkdir -p "$work/$bomb"
  cp "$bombs/$bomb" "$work/$bomb/"
  run_case "$bomb" "$work/$bomb"
done
echo "hostile_pictures: ok"

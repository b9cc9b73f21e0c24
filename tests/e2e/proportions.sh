#!/usr/bin/env bash
# Photos true to their shape on a real X server of 1280 × 800: an upright phone photo stored on its
# side (1200 × 800 with EXIF orientation 6, so 800 × 1200 upright) is shown whole in "Original" and
# in "Full Screen" keeping proportions: the box on the screen is 533 × 800, centred, red above blue,
# its shape within 2 % of the photo's. Unticked, "Full Screen" stretches it over the whole screen.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
data=$(cd "$(dirname "$0")/../data/pictures/formats" && pwd)
mkdir -p "$work/photos"
cp "$data/portrait-exif6.jpg" "$work/photos/portrait.jpg"

# The box of the picture once the show has drawn it: the same box in two screenshots in a row.
measure() {
  local box=none last=
  for _ in $(seq 1 80); do
    box=$("$helpers/titled_window" --box)
    [ "$box" != "box=none" ] && [ "$box" = "$last" ] && break
    last=$box
    sleep 0.1
  done
  echo "$box"
}

run() {  # FullScreen KeepProportions: the box into $work/box
  printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=2\nDissolveType=Normal\nFullScreen=%s\nKeepProportions=%s\n' \
    "$work/photos" "$1" "$2" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
  "$program" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  measure > "$work/box"
  xdotool key space
  for _ in $(seq 1 40); do kill -0 $show_pid 2>/dev/null || break; sleep 0.05; done
  if kill -0 $show_pid 2>/dev/null; then fail "the show did not end on a key"; fi
  show_pid=
}

check_upright() {  # name result
  local name=$1 result=$2
  echo "$name: $result"
  [[ $result =~ box=([0-9]+),([0-9]+),([0-9]+)x([0-9]+)\ upper=(#[0-9a-f]+)\ lower=(#[0-9a-f]+) ]] || fail "$name: no picture seen ($result)"
  local x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]} w=${BASH_REMATCH[3]} h=${BASH_REMATCH[4]} upper=${BASH_REMATCH[5]} lower=${BASH_REMATCH[6]}
  [ "$h" -eq 800 ] || fail "$name: the picture is $h pixels high, not the screen's 800"
  # Width over height against the photo's 800 / 1200, within 2 %.
  awk -v w="$w" -v h="$h" 'BEGIN { a = (w / h) / (800 / 1200); exit !(a > 0.98 && a < 1.02) }' ||
    fail "$name: ${w}x${h} is not the photo's shape (800 × 1200)"
  [ $(( (1280 - w) / 2 - x )) -ge -1 ] && [ $(( (1280 - w) / 2 - x )) -le 1 ] || fail "$name: not centred (left $x, width $w)"
  [ "$y" -eq 0 ] || fail "$name: top at $y"
  # Upright: the stored left half (red) is on top.
  [[ $upper =~ ^#[c-f][0-9a-f][0-3][0-9a-f][0-3][0-9a-f]$ ]] || fail "$name: red not on top ($upper)"
  [[ $lower =~ ^#[0-3][0-9a-f][0-3][0-9a-f][c-f][0-9a-f]$ ]] || fail "$name: blue not below ($lower)"
}

run 0 1
check_upright original "$(cat "$work/box")"
run 1 1
check_upright full_screen "$(cat "$work/box")"
run 1 0
stretched=$(cat "$work/box")
echo "stretched: $stretched"
[[ $stretched =~ box=0,0,1280x800 ]] || fail "Full Screen without Keep proportions does not stretch: $stretched"
echo "proportions: ok"

#!/usr/bin/env bash
# The slides go on under the Wayland lock: a red and a blue picture take turns with a transition
# that wipes from top to bottom, and each one ends up on the whole output, from its first row to
# its last (the lock tells the compositor only what changed; a part left out would stay behind as
# a band of the picture before).
set -euo pipefail
source "$(dirname "$0")/sway.sh" "$@"
start_sway

picture '#ff0000' "$work/show/red.bmp"
picture '#0000ff' "$work/show/blue.bmp"
printf 'IMAGE=red.bmp\r\nIMAGE=blue.bmp\r\n' > "$work/show/show.txt"
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=show.txt\nImageInterval=1\nDissolveType=Top To Bottom\nFullScreen=1\nKeepProportions=0\n' \
  "$work/show" > "$work/config/Glimmerhaven/Glimmerhaven.conf"
chmod 644 "$work"/config/Glimmerhaven/*

# How many of the screen's rows at column X are not COLOUR.
others() { as_user grim -g "$1,0 1x800" -t ppm - | tail -c 2400 | od -An -v -tx1 | tr -d ' \n' | fold -w 6 | grep -cvx "$2" || true; }
# Waits up to 30 s (a busy machine) for the output to show COLOUR from top to bottom.
wait_whole() {
  local left
  for _ in $(seq 1 300); do
    left=$(others 5 "$1")
    [ "$left" -eq 0 ] && [ "$(others 640 "$1")" -eq 0 ] && [ "$(others 1275 "$1")" -eq 0 ] && return 0
    sleep 0.1
  done
  fail "the output never showed $1 whole: $left rows of column 5 differ; $(cat "$work/err")"
}

"${as_user_cmd[@]}" "$program" /S --lock > "$work/out" 2> "$work/err" &
show_pid=$!
for round in 1 2; do
  wait_whole ff0000
  wait_whole 0000ff
  pass "round $round: the red slide and then the blue one cover the whole output"
done
kill -0 $show_pid 2>/dev/null || fail "the show ended by itself: $(cat "$work/err")"
finish wayland_lock_slides

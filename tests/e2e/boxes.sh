#!/usr/bin/env bash
# Slides of other sizes one after another on a real X server of 1280 x 1024, each at its natural
# size in the middle of the screen and drawn strip by strip (each strip put on the screen straight
# from the box's shared picture): every pixel of each picture is on the screen where it belongs,
# also when the picture's box takes the memory the box before it had (wider, then narrower and
# taller, then wider again), and the screen around the box is black.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
mkdir -p "$work/show"
"$helpers/titled_window" --pattern 800 400 "$work/show/a.png"
"$helpers/titled_window" --pattern 300 600 "$work/show/b.png"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nDissolveType=Top To Bottom\nDissolveDelay=10\nBlocks=10\nFullScreen=0\nImageOrderRandom=0\nImagePositionRandom=0\n' \
  "$work/show" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
"$program" /S > "$work/out" 2>&1 &
show_pid=$!

# PNG X Y: the picture is on the screen at X, Y, every pixel of it.
shown() { [ "$("$helpers/titled_window" --compare "$1" "$2" "$3")" = 0 ]; }
black() { colour_is "$1" "$2" '#000000'; }
for round in 1 2; do
  poll 10 shown "$work/show/a.png" 240 312 || fail "round $round: the 800 x 400 picture is not whole in the middle of the screen"
  black 600 250 || fail "round $round: above the wide picture is not black: $(colour_at 600 250)"
  poll 10 shown "$work/show/b.png" 490 212 || fail "round $round: the 300 x 600 picture is not whole in the middle of the screen"
  black 300 500 || fail "round $round: beside the tall picture is not black: $(colour_at 300 500)"
done
kill "$show_pid"
echo "boxes: ok"

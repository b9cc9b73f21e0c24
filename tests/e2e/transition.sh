#!/usr/bin/env bash
# "Top To Bottom" on a real X server, one strip every 100 ms: sampled down the middle of the screen
# as fast as the server answers, every frame shows the new picture above the strips drawn so far
# and the previous picture below them, never black and never anything else; the strips come one
# after another; and each slide's interval is the interval asked for, never shorter.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
mkdir -p "$work/show"
"$helpers/titled_window" --picture '#ff0000' 640 480 "$work/show/a.bmp"
"$helpers/titled_window" --picture '#00ff00' 640 480 "$work/show/b.bmp"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nDissolveType=Top To Bottom\nDissolveDelay=100\nBlocks=10\nFullScreen=1\nKeepProportions=0\n' \
  "$work/show" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
# Ten seconds: the third slide, the first to come over the second, still falls within them when a
# busy machine is slow to start the show.
"$helpers/titled_window" --column 640 10000 > "$work/column"
kill -0 $show_pid 2>/dev/null || fail "the show ended by itself: $(cat "$work/err")"
# A frame is "old new" (the two pictures, in some order) or a single colour; the first picture of
# the show comes over the black screen it starts on.
awk '
  { runs = NF - 1 }
  runs == 1 { colour = substr($2, 1, 7); whole[colour]++; if (colour == "#ff0000") seen_red_whole = 1; next }
  runs == 2 {
    top = substr($2, 1, 7); bottom = substr($3, 1, 7)
    if (top == "#00ff00" && bottom == "#ff0000") green_over_red++
    else if (top == "#ff0000" && bottom == "#00ff00") red_over_green++
    else if (top == "#ff0000" && bottom == "#000000" && !seen_red_whole) first++
    else { print "FAIL: a frame with " $0 > "/dev/stderr"; bad++ }
    next
  }
  { print "FAIL: a frame with " $0 > "/dev/stderr"; bad++ }
  END {
    printf "frames: %d green over red, %d red over green, %d first, wholes:", green_over_red, red_over_green, first
    for (c in whole) printf " %s=%d", c, whole[c]
    printf "\n"
    if (bad || green_over_red < 5 || red_over_green < 5) exit 1
  }' "$work/column" || fail "the previous picture did not stay below the strips drawn so far"
# The new picture grows strip by strip: the boundary between the two moves down 9 times a slide.
steps=$(awk 'NF == 3 && substr($2, 1, 7) == "#00ff00" { split($2, a, "[:-]"); b = a[3]; if (b != last) { n++; last = b } } END { print n + 0 }' "$work/column")
[ "$steps" -ge 9 ] || fail "the strips of a slide were not seen one by one ($steps boundaries)"
# From one slide's first strip to the next one's: ten pauses of 100 ms and the interval of 1 s, never
# less (a frame is seen within a fraction of a millisecond; the tolerance is for that).
periods=$(awk 'NF == 3 { top = substr($2, 1, 7); if (top != current) { if (start != "") printf "%d ", $1 - start; start = $1; current = top } }' "$work/column")
echo "periods (ms): $periods"
[ -n "$periods" ] || fail "no whole slide period seen"
for p in $periods; do [ "$p" -ge 1998 ] || fail "a slide came after $p ms, before its interval and pauses (2000 ms) were over"; done
xdotool key space
for _ in $(seq 1 40); do kill -0 $show_pid 2>/dev/null || break; sleep 0.05; done
if kill -0 $show_pid 2>/dev/null; then fail "the show did not end on a key"; fi
show_pid=
echo "transition: ok"

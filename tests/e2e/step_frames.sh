#!/usr/bin/env bash
# The four slides at Blocks 50 and Dissolve Delay 0 on a real X server, one after another over
# pictures of four colours and sizes: sampled down the middle of the screen as fast as the server
# answers, every frame is one that a step of the slide draws (worked out by step_frames from the
# show's own layout and transitions), never one caught between two steps or half of one; and
# every slide is seen to its end. A plain cut and a curtain follow, each into a box of another
# size than the one before: the window around the new box is black in the frame of its first step.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
mkdir -p "$work/show"
"$helpers/titled_window" --picture '#ff0000' 640 480 "$work/show/a.bmp"
"$helpers/titled_window" --picture '#00ff00' 480 360 "$work/show/b.bmp"
"$helpers/titled_window" --picture '#0000ff' 600 420 "$work/show/c.bmp"
"$helpers/titled_window" --picture '#ffff00' 420 300 "$work/show/d.bmp"
slides=(a.bmp "Slide Bottom To Center" b.bmp "Slide Top To Center" c.bmp "Slide Right To Center" d.bmp "Slide Left To Center"
  a.bmp Normal b.bmp "Top To Bottom")
: > "$work/show/show.txt"
for ((i = 0; i < ${#slides[@]}; i += 2)); do
  printf 'IMAGE=%s\r\nDISSOLVE=%s\r\n\r\n' "${slides[i]}" "${slides[i + 1]}" >> "$work/show/show.txt"
done
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=show.txt\nImageInterval=1\nDissolveType=Normal\nDissolveDelay=0\nBlocks=50\nFullScreen=0\nImageOrderRandom=0\nImagePositionRandom=0\nBackdrop=0\nCaption=0\n' \
  "$work/show" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
# The frames of the slides in their order, twice round (the first comes again over the last).
args=()
for ((i = 0; i < ${#slides[@]}; i += 2)); do args+=("$work/show/${slides[i]}" "${slides[i + 1]}"); done
"$helpers/step_frames" 1280 1024 640 50 "${args[@]}" "${args[@]}" > "$work/expected" || fail "step_frames could not work out the frames"
# The last frame of each slide: the picture whole in the middle of the screen.
finals=()
for ((i = 0; i < ${#slides[@]}; i += 2)); do
  finals+=("$("$helpers/step_frames" 1280 1024 640 50 "${args[@]:0:i+2}" | tail -n 1)")
done
echo "expected: $(wc -l < "$work/expected") frames"

"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
# The six slides come a second apart, each after its interval; eight seconds hold them on a busy
# machine that is slow to start the show.
"$helpers/titled_window" --column 640 8000 > "$work/column"
kill -0 $show_pid 2>/dev/null || fail "the show ended by itself: $(cat "$work/err")"
kill "$show_pid"
show_pid=

# Each sample without its time must be one of the expected frames.
awk 'NR == FNR { expected[$0] = 1; next }
  { line = $0; sub(/^[0-9]+/, "", line)
    if (line in expected) { good++; seen[line] = 1; next }
    bad++; if (bad <= 5) print "FAIL: a frame that no step draws, at " $1 " ms:" line > "/dev/stderr" }
  END { n = 0; for (s in seen) n++
        printf "samples: %d, %d of them frames of a step (%d different), %d not\n", good + bad, good, n, bad
        exit bad > 0 }' "$work/expected" "$work/column" || fail "frames on the screen that no step of the slides draws"
# Every slide reached its end, and many of its steps were seen on the way (the sampling keeps up).
for final in "${finals[@]}"; do
  [ "$(grep -cxF -- "$final" <(sed 's/^[0-9]*//' "$work/column"))" -gt 0 ] || fail "a slide never showed its last frame:$final"
done
steps=$(sed 's/^[0-9]*//' "$work/column" | sort -u | wc -l)
[ "$steps" -ge 40 ] || fail "only $steps different frames seen: the slides' steps were not sampled"
echo "step_frames: ok"

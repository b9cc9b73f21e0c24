#!/usr/bin/env bash
# What a transition has brought to the screen survives a window over the show: once the window is
# gone (or the show is above it again), the part it covered shows the slide again, not what the
# show window held before the slide.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
mkdir -p "$work/show"
"$helpers/titled_window" --picture '#ff0000' 640 480 "$work/show/a.bmp"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=15\nDissolveType=Random Blocks\nDissolveDelay=0\nBlocks=20\nFullScreen=1\nKeepProportions=0\n' \
  "$work/show" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
read -r width height < <("$helpers/titled_window" --shot | awk '{ split($1, s, "x"); print s[1], s[2] }')
# The slide is on the screen once its last cell is: every corner and the middle are red. The first
# slide comes after one interval; the next one, which would paint over whatever the window left,
# only after the test is done with this one: nothing but the show's repair can bring back what the
# covering window hid.
points="2 2 $((width - 3)) 2 2 $((height - 3)) $((width - 3)) $((height - 3)) $((width / 2)) $((height / 2)) 100 100"
all_red() {
  set -- $points
  while [ $# -gt 0 ]; do
    [ "$("$helpers/titled_window" --at "$1" "$2")" = "#ff0000" ] || return 1
    shift 2
  done
}
poll 30 all_red || fail "the slide did not come: $(cat "$work/err")"
# A window over the top left of the show, then gone again. The show keeps itself above every
# window, so the new one covers it only until the show is raised again; what it covered meanwhile
# must then come back from the slide.
coproc cover { exec "$helpers/titled_window" Cover 400 300; }
helper_pid=$cover_PID
read -r line <&"${cover[0]}"
wait_viewable "${line#ready }"
sleep 0.5
kill "$helper_pid"
wait "$helper_pid" 2>/dev/null || true
helper_pid=
# The show repaints what the window covered when the server tells it; on a busy machine that may
# take a while.
none_black() { shot=$("$helpers/titled_window" --shot); case "$shot" in *" black=0.0000 "*) ;; *) return 1 ;; esac; }
repaired() { all_red && none_black; }
shot=
poll 5 repaired || {
  all_red || fail "after the covering window went, the show window showed $("$helpers/titled_window" --at 100 100) at 100,100"
  fail "part of the screen is black after the covering window went: $shot"
}
echo "$shot"
kill -0 $show_pid 2>/dev/null || fail "the show ended by itself: $(cat "$work/err")"
echo "expose: ok"

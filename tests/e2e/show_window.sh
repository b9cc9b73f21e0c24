#!/usr/bin/env bash
# The show on a real X server: "/S" maps a black window titled "Screen Saver Main Form" that covers
# the screen, a second "/S" ends at once, a key press ends the show within a second, and a
# temporary picture left in the private folder is gone afterwards.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
mkdir -m 700 "$XDG_RUNTIME_DIR/glimmerhaven"
echo "left from an earlier show" > "$XDG_RUNTIME_DIR/glimmerhaven/Glimmerhaven.pic"
# An empty picture folder: the show has nothing to show but its own black window.
mkdir -p "$work/pictures"
printf '[Settings]\nAllImages=1\nImagePath=%s\nImageInterval=60\n' "$work/pictures" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"


"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
window=$(window_of 'Screen Saver Main Form' 5)
[ -n "$window" ] || fail "no window titled 'Screen Saver Main Form' appeared"
wait_viewable "$window"
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
# (grep reads a here-string: with pipefail, "echo | grep -q" can fail when grep stops reading early)
grep -q 'Position: 0,0' <<< "$geometry" || fail "show window is not at the screen's corner"
grep -q 'Geometry: 1280x1024' <<< "$geometry" || fail "show window does not cover the screen"
shot=$("$helpers/titled_window" --shot "$work/shot.png")
echo "$shot"
black=$(echo "$shot" | sed "s/.*black=//; s/ .*//")
awk -v b="$black" 'BEGIN { exit !(b > 0.99) }' || fail "the screen is not black under the show: $shot"

set +e; timeout 10 "$program" /S; rc=$?; set -e
[ $rc -eq 0 ] || fail "a second show should end at once, got $rc"
kill -0 $show_pid || fail "the first show ended too"

# The press alone may end the show, so that its window is gone before the key's release is sent.
xdotool key --window "$window" space 2>/dev/null || true
ended $show_pid 1 || fail "the show did not end within a second of a key press"
set +e; wait $show_pid; rc=$?; set -e
show_pid=
[ $rc -eq 0 ] || fail "the show ended with status $rc: $(cat "$work/err")"
[ ! -e "$XDG_RUNTIME_DIR/glimmerhaven/Glimmerhaven.pic" ] || fail "the temporary picture was left behind"
echo "show_window: ok"

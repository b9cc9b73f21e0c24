#!/usr/bin/env bash
# The show inside a screen-saver daemon's window, as XScreenSaver starts it: XSCREENSAVER_WINDOW
# with -root, then --window-id with a hex id. The show asks no window manager for anything: no
# message reaches the root, and its window inside the host is a plain one without properties. The
# show's picture fills the host pixel for pixel, comes back where another window covered it, follows
# the host's new size, and SIGTERM ends it at once (about 20 ms here; the bound of 3 s is a guard
# against a hang, which a loaded machine stays well within) with status 0 and no temporary file
# left. The show ends, with status 0, when the host goes away.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
make_two_slide_show_file
printf '[Settings]\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

"$helpers/titled_window" 'Daemon Window' 400 300 &
helper_pid=$!
host=$(window_of 'Daemon Window' 5)
[ -n "$host" ] || fail "no host window"
eval "$(xdotool getwindowgeometry --shell "$host")"

shows_picture() {  # a picture of the show inside the host within 5 s
  wait_colour 5 $(( X + $1 / 2 )) $(( Y + $2 / 2 )) '#ff0000' '#0000ff'
}
# The host's whole area is one of the slides, every pixel of it (the pictures have the host's shape).
for size in 400x300 600x450; do
  "$helpers/titled_window" --picture '#ff0000' "${size%x*}" "${size#*x}" "$work/red-$size.png"
  "$helpers/titled_window" --picture '#0000ff' "${size%x*}" "${size#*x}" "$work/blue-$size.png"
done
fills_host_once() {
  [ "$("$helpers/titled_window" --compare "$work/red-$1.png" "$X" "$Y")" = 0 ] ||
    [ "$("$helpers/titled_window" --compare "$work/blue-$1.png" "$X" "$Y")" = 0 ]
}
fills_host() { poll 5 fills_host_once "$1"; }  # SIZE: a slide, whole, within 5 s
ends_cleanly() {
  local started
  started=$(date +%s%N)
  kill -TERM "$show_pid"
  local status=0
  wait "$show_pid" || status=$?
  show_pid=
  local took=$(( ($(date +%s%N) - started) / 1000000 ))
  [ "$status" -eq 0 ] || fail "$1: SIGTERM ended the show with status $status: $(cat "$work/err")"
  [ "$took" -le 3000 ] || fail "$1: the show took $took ms to end"
  leftovers=$(ls "$XDG_RUNTIME_DIR/glimmerhaven" 2>/dev/null || true)
  [ -z "$leftovers" ] || fail "$1: temporary files left: $leftovers"
}

cd "$work"
# What the show asks of a window manager, as a daemon watching the root sees it.
xev -root -event structure > "$work/root-events" 2>&1 &
watcher=$!
sleep 0.3
XSCREENSAVER_WINDOW=$(printf '0x%x' "$host") "$work/show.scr" -root > "$work/out" 2> "$work/err" &
show_pid=$!
shows_picture 400 300 || fail "XSCREENSAVER_WINDOW with -root: no picture in the host"
fills_host 400x300 || fail "the host is not one slide, pixel for pixel"
show_child() { xwininfo -id "$host" -children | awk '/^ +0x/ { print $1; exit }'; }
child=$(show_child)
[ -n "$child" ] || fail "no window of the show inside the host"
# Nothing on it that a window manager would read (a Qt window carries a dozen properties).
properties=$(xprop -id "$child" 2>&1 | grep -cv 'no properties' || true)
[ "$properties" -eq 0 ] || fail "the show's window inside the host has properties: $(xprop -id "$child" | head -n 5)"
# Another window over the host and gone again: the picture is back where it lay.
"$helpers/titled_window" --bypass 'Cover' 200 150 > /dev/null &
cover_pid=$!
cover=$(window_of 'Cover' 5)
xdotool windowmove "$cover" $(( X + 100 )) $(( Y + 75 ))
wait_colour 5 $(( X + 200 )) $(( Y + 150 )) '#336699' || fail "the cover window did not come over the host"
kill "$cover_pid"; wait "$cover_pid" 2>/dev/null || true
fills_host 400x300 || fail "the picture did not come back where the cover window was"
"$helpers/titled_window" --shot "$work/hosted.png" > /dev/null
# The host grows: the next slides fill it.
child_size() { xwininfo -id "$(show_child)" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
child_fills_host() { [ -n "$(show_child)" ] && [ "$(child_size)" = "600x450" ]; }
xdotool windowsize "$host" 600 450
poll 5 child_fills_host || true
child=$(show_child)
[ -n "$child" ] || fail "no window of the show inside the host"
size=$(child_size)
[ "$size" = "600x450" ] || fail "the show did not follow the host's size: $size"
shows_picture 600 450 || fail "no picture in the grown host"
fills_host 600x450 || fail "the grown host is not one slide, pixel for pixel"
kill "$watcher"; wait "$watcher" 2>/dev/null || true
# A show inside a daemon's window asks nothing of a window manager: no message to the root at all
# (the cover window is a Qt window of the test's: Qt's own two are its).
grep -v "window $(printf '0x%x' "$cover")," "$work/root-events" > "$work/show-events" || true
messages=$(grep -c 'ClientMessage' "$work/show-events" || true)
[ "$messages" -eq 0 ] || fail "the hosted show sent $messages messages to the root: $(grep -A2 ClientMessage "$work/show-events" | head -n 9)"
[ "$(grep -c 'ClientMessage' "$work/root-events" || true)" -eq 2 ] || fail "the watcher did not see the cover window's messages"
ends_cleanly "XSCREENSAVER_WINDOW"

"$work/show.scr" --window-id "$(printf '0x%x' "$host")" > "$work/out" 2> "$work/err" &
show_pid=$!
shows_picture 600 450 || fail "--window-id: no picture in the host"
ends_cleanly "--window-id"

# The daemon's window goes away: the show ends with it, with status 0.
"$work/show.scr" --window-id "$(printf '0x%x' "$host")" > "$work/out" 2> "$work/err" &
show_pid=$!
shows_picture 600 450 || fail "--window-id again: no picture in the host"
kill "$helper_pid"; wait "$helper_pid" 2>/dev/null || true
helper_pid=
ended "$show_pid" 5 || fail "the show went on after its host window had gone"
status=0
wait "$show_pid" || status=$?
show_pid=
[ "$status" -eq 0 ] || fail "the show ended with status $status when its host went: $(cat "$work/err")"
echo "hosted: ok"

#!/usr/bin/env bash
# The show inside a screen-saver daemon's window, as XScreenSaver starts it: XSCREENSAVER_WINDOW
# with -root, then --window-id with a hex id. The show asks no window manager for anything (no
# _NET_WM_STATE messages of its own). The show's picture appears inside the host, follows
# the host's new size, and SIGTERM ends it at once (about 20 ms here; the bound of 3 s is a guard
# against a hang, which a loaded machine stays well within) with status 0 and no temporary file left.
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
sleep 0.5
kill "$watcher"; wait "$watcher" 2>/dev/null || true
# A show inside a daemon's window asks nothing of a window manager. Qt 6.4 itself sends two
# messages clearing the above and below states as it makes any window; the show sends no more.
states=$(grep -c '_NET_WM_STATE' "$work/root-events" || true)
[ "$states" -le 2 ] || fail "the hosted show sent $states _NET_WM_STATE messages: $(grep -A1 ClientMessage "$work/root-events" | head -n 8)"
"$helpers/titled_window" --shot "$work/hosted.png" > /dev/null
# The host grows: the next slides fill it.
show_child() { xwininfo -id "$host" -children | awk '/^ +0x/ { print $1; exit }'; }
child_size() { xwininfo -id "$(show_child)" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
child_fills_host() { [ -n "$(show_child)" ] && [ "$(child_size)" = "600x450" ]; }
xdotool windowsize "$host" 600 450
poll 5 child_fills_host || true
child=$(show_child)
[ -n "$child" ] || fail "no window of the show inside the host"
size=$(child_size)
[ "$size" = "600x450" ] || fail "the show did not follow the host's size: $size"
shows_picture 600 450 || fail "no picture in the grown host"
ends_cleanly "XSCREENSAVER_WINDOW"

"$work/show.scr" --window-id "$(printf '0x%x' "$host")" > "$work/out" 2> "$work/err" &
show_pid=$!
shows_picture 600 450 || fail "--window-id: no picture in the host"
ends_cleanly "--window-id"
echo "hosted: ok"

#!/usr/bin/env bash
# Two screens (one wide X screen cut into two monitors), the first screen only (Screens=0): the show
# covers the first, the second is blacked out by a window of the show, and a click on the second
# screen ends the show. Then screens
# that come or change during a show: a monitor plugged in is blacked out at once, and a screen that
# shrinks while another appears beside it leaves nothing uncovered.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
xrandr --setmonitor left 1280/338x1024/270+0+0 screen > /dev/null
xrandr --setmonitor right 1280/338x1024/270+1280+0 none > /dev/null
mkdir -p "$work/show"
"$helpers/titled_window" --picture '#00ff00' 1280 1024 "$work/show/green.bmp"
"$helpers/titled_window" --picture '#ffffff' 2560 1024 "$work/show/white.bmp"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\nScreens=0\n' "$work/show" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
# Something private on the second screen, which must be covered.
"$helpers/titled_window" 'Private' 1280 1024 &
helper_pid=$!
wait_viewable "$(window_of 'Private')"
xdotool search --name '^Private$' windowmove 1280 0 > /dev/null

"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
left= right=
covered() {
  left=$("$helpers/titled_window" --at 640 512)
  right=$("$helpers/titled_window" --at 1920 512)
  { [ "$left" = '#00ff00' ] || [ "$left" = '#ffffff' ]; } && [ "$right" = '#000000' ]
}
poll 15 covered || fail "first screen $left (a picture expected), second screen $right (black expected)"
"$helpers/titled_window" --shot "$work/screens.png" > /dev/null
xdotool mousemove 1900 500 click 1
ended "$show_pid" 2 || fail "a click on the second screen did not end the show"
show_pid=

# Only the first monitor: the second half of the X screen belongs to no screen and shows the
# private window, until a monitor is plugged in there during the show.
xrandr --delmonitor right > /dev/null
mkdir -p "$work/empty"
printf '[Settings]\nImagePath=%s/\nImageInterval=60\nScreens=0\n' "$work/empty" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
colours() { echo "$("$helpers/titled_window" --at 320 512) $("$helpers/titled_window" --at 960 512) $("$helpers/titled_window" --at 1920 512)"; }
colours_are() { [ "$(colours)" = "$1" ]; }
poll 15 colours_are '#000000 #000000 #336699' || fail "with one monitor: $(colours) (black, black and the private window expected)"
xrandr --setmonitor right 1280/338x1024/270+1280+0 none > /dev/null
poll 15 colours_are '#000000 #000000 #000000' || fail "a monitor plugged in during the show was not covered: $(colours)"
# The first screen halves and a third one takes the freed half.
xrandr --delmonitor left > /dev/null
xrandr --setmonitor left 640/169x1024/270+0+0 screen > /dev/null
xrandr --setmonitor middle 640/169x1024/270+640+0 none > /dev/null
# A second for the show to take the change, then (a busy machine may be slower) until it has.
sleep 1
poll 10 colours_are '#000000 #000000 #000000' || fail "after the screens changed: $(colours)"
kill -0 "$show_pid" 2>/dev/null || fail "the show ended when the screens changed"
kill "$show_pid"; wait "$show_pid" 2>/dev/null || true
show_pid=
echo "screens: ok"

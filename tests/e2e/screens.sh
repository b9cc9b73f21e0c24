#!/usr/bin/env bash
# Two screens (one wide X screen cut into two monitors): the show covers the first, the second is
# blacked out by a window of the show, and a click on the second screen ends the show.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
xrandr --setmonitor left 1280/338x1024/270+0+0 screen > /dev/null
xrandr --setmonitor right 1280/338x1024/270+1280+0 none > /dev/null
mkdir -p "$work/show"
"$helpers/titled_window" --picture '#00ff00' 1280 1024 "$work/show/green.bmp"
"$helpers/titled_window" --picture '#ffffff' 2560 1024 "$work/show/white.bmp"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\n' "$work/show" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
# Something private on the second screen, which must be covered.
"$helpers/titled_window" 'Private' 1280 1024 &
helper_pid=$!
wait_viewable "$(window_of 'Private')"
xdotool search --name '^Private$' windowmove 1280 0 > /dev/null

"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
ok=0
for _ in $(seq 1 50); do
  left=$("$helpers/titled_window" --at 640 512)
  right=$("$helpers/titled_window" --at 1920 512)
  if [ "$left" = '#00ff00' ] || [ "$left" = '#ffffff' ]; then
    [ "$right" = '#000000' ] && { ok=1; break; }
  fi
  sleep 0.1
done
[ $ok -eq 1 ] || fail "first screen $left (a picture expected), second screen $right (black expected)"
"$helpers/titled_window" --shot "$work/screens.png" > /dev/null
xdotool mousemove 1900 500 click 1
ended "$show_pid" 2 || fail "a click on the second screen did not end the show"
show_pid=
echo "screens: ok"

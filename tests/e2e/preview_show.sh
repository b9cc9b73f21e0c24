#!/usr/bin/env bash
# "Preview" in the settings dialog on a real X server: the show runs full screen with the settings
# as they stand in the dialog (a folder of one red picture, not saved), started by its access key
# Alt+P under openbox, a key ends it, and the dialog is back, its store untouched.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
pics=$work/pics
mkdir -p "$pics"
"$helpers/titled_window" --picture '#ff0000' 640 480 "$pics/red.bmp"
conf=$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\n' "$pics" > "$conf"
before=$(md5sum < "$conf")

wait_for() {  # a window with exactly this title, within 10 seconds
  for _ in $(seq 1 200); do
    xdotool search --name "^$1\$" > /dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "no window \"$1\""
}
gone() {
  for _ in $(seq 1 200); do
    xdotool search --name "^$1\$" > /dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "the window \"$1\" did not close"
}

# A window manager gives the dialog the keyboard focus its access keys need.
openbox > "$work/wm.log" 2>&1 &
helper_pid=$!
sleep 0.7
"$program" > "$work/out" 2> "$work/err" &
show_pid=$!
wait_for 'Glimmerhaven Settings'
sleep 0.5
xdotool key alt+p
wait_for 'Screen Saver Main Form'
centre=
for _ in $(seq 1 60); do
  centre=$("$helpers/titled_window" --shot | sed 's/.*centre=//; s/ .*//')
  [ "$centre" = '#ff0000' ] && break
  sleep 0.1
done
[ "$centre" = '#ff0000' ] || fail "the preview did not show the folder's picture (centre $centre)"
xdotool key space
gone 'Screen Saver Main Form'
kill -0 $show_pid 2>/dev/null || fail "the settings dialog went with the show: $(cat "$work/err")"
xdotool search --name '^Glimmerhaven Settings$' > /dev/null || fail "the settings dialog is not back"
[ "$(md5sum < "$conf")" = "$before" ] || fail "the preview wrote the user's settings: $(cat "$conf")"
# Cancel: the dialog closes, nothing saved.
xdotool key Escape
for _ in $(seq 1 100); do kill -0 $show_pid 2>/dev/null || break; sleep 0.05; done
kill -0 $show_pid 2>/dev/null && fail "Escape did not close the settings dialog"
show_pid=
echo "preview_show: ok"

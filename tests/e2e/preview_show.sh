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

# A window manager gives the dialog the keyboard focus its access keys need.
start_wm openbox
"$program" > "$work/out" 2> "$work/err" &
show_pid=$!
# Its access keys reach it once the window manager has made it the active window.
dialog=$(window_of 'Glimmerhaven Settings')
wait_active "$dialog"
xdotool key alt+p
wait_for 'Screen Saver Main Form'
centre=
red_centre() { centre=$("$helpers/titled_window" --shot | sed 's/.*centre=//; s/ .*//'); [ "$centre" = '#ff0000' ]; }
poll 15 red_centre || fail "the preview did not show the folder's picture (centre $centre)"
xdotool key space
gone 'Screen Saver Main Form'
kill -0 $show_pid 2>/dev/null || fail "the settings dialog went with the show: $(cat "$work/err")"
xdotool search --name '^Glimmerhaven Settings$' > /dev/null || fail "the settings dialog is not back"
[ "$(md5sum < "$conf")" = "$before" ] || fail "the preview wrote the user's settings: $(cat "$conf")"
# Cancel: the dialog closes, nothing saved; Escape goes to it once it has the focus back.
wait_active "$dialog"
xdotool key Escape
ended $show_pid 5 || fail "Escape did not close the settings dialog"
show_pid=
echo "preview_show: ok"

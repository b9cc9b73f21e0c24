#!/usr/bin/env bash
# At QT_SCALE_FACTOR=2 on a 1920x1080 screen under openbox: the settings dialog, the About box, the
# designer, its load dialog, the item editor, the image viewer (with a picture larger than the
# screen at that scale) and the sound player each lie wholly on the screen, Done and Cancel
# included, and the dialog works.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
export QT_SCALE_FACTOR=2
export HOME=$work/home
mkdir -p "$HOME"
openbox > "$work/wm.log" 2>&1 &
helper_pid=$!
sleep 0.7

wait_for() {
  for _ in $(seq 1 200); do
    xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "no window \"$1\""
}
on_screen() {  # the window's frame within 1920x1080, as the X server has it
  local id x y w h
  id=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
  echo "$1: ${w}x${h} at $x,$y"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1080 ] ||
    fail "\"$1\" (${w}x${h} at $x,$y) does not fit 1920x1080"
}

"$helpers/titled_window" --picture '#00ff00' 1600 1200 "$HOME/big.bmp"
head -c 20000 /dev/urandom > "$HOME/noise.wav"

cd "$work"
"$program" > "$work/out" 2> "$work/err" &
show_pid=$!
wait_for 'Glimmerhaven Settings'
sleep 0.5
on_screen 'Glimmerhaven Settings'
# Help, About.
xdotool key alt+h
sleep 0.4
xdotool key a
wait_for 'About Glimmerhaven'
sleep 0.5
on_screen 'About Glimmerhaven'
xdotool key Escape
sleep 0.5
# New: the designer; the empty row: the item editor.
xdotool key --delay 80 Tab Tab Tab space
wait_for 'Template Designer'
sleep 0.5
on_screen 'Template Designer'
xdotool key alt+l
wait_for 'Template Load'
sleep 0.5
on_screen 'Template Load'
xdotool key Escape
sleep 0.5
xdotool key Return
wait_for 'Template Edit'
sleep 0.5
on_screen 'Template Edit'
# The focus starts in the picture list, in the home folder holding big.bmp: its letter picks it, View shows
# it; the sound list is four stops on, noise.wav picked the same way, Play opens the player.
xdotool key b
sleep 0.3
xdotool key alt+v
wait_for 'Image Viewer'
sleep 0.5
on_screen 'Image Viewer'
xdotool key Escape
sleep 0.5
xdotool key --delay 80 Tab Tab Tab Tab n
sleep 0.3
xdotool key alt+p
wait_for 'Sound Player'
sleep 0.5
on_screen 'Sound Player'
xdotool key Return
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key alt+x 2>/dev/null || true

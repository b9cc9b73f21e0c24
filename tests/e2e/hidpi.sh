#!/usr/bin/env bash
# At QT_SCALE_FACTOR=2 on a 1920x1080 screen under openbox: the settings dialog, the designer and
# the item editor each lie wholly on the screen, Done and Cancel included, and the dialog works.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
export QT_SCALE_FACTOR=2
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

cd "$work"
"$program" > "$work/out" 2> "$work/err" &
show_pid=$!
wait_for 'Glimmerhaven Settings'
sleep 0.5
on_screen 'Glimmerhaven Settings'
# New: the designer; the empty row: the item editor.
xdotool key --delay 80 Tab Tab Tab space
wait_for 'Template Designer'
sleep 0.5
on_screen 'Template Designer'
xdotool key Return
wait_for 'Template Edit'
sleep 0.5
on_screen 'Template Edit'
xdotool key Escape
sleep 0.5
xdotool key alt+x 2>/dev/null || true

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
start_wm openbox

shown() { xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1; }
hidden() { ! shown "$1"; }
wait_for() { poll 10 shown "$1" || fail "no window \"$1\""; }
fits() {  # the window's frame within 1920x1080, as the X server has it; sets x, y, w and h
  local id X= Y= WIDTH= HEIGHT=
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1080 ]
}
on_screen() {  # once the window manager has placed the window
  local x= y= w= h=
  poll 5 fits "$1" || fail "\"$1\" (${w}x${h} at $x,$y) does not fit 1920x1080"
  echo "$1: ${w}x${h} at $x,$y"
}
# The keys that follow go to the window the window manager has made active.
wait_focus() { wait_active "$(xdotool search --onlyvisible --name "^$1\$" | head -1)"; }
closed() {  # TITLE, and the window that gets the focus back
  poll 10 hidden "$1" || fail "\"$1\" did not close"
  wait_focus "$2"
}
# A menu of the program is open.
menu_open() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$show_pid" 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -c _NET_WM_WINDOW_TYPE_DROPDOWN_MENU > /dev/null && return 0
  done
  return 1
}

"$helpers/titled_window" --picture '#00ff00' 1600 1200 "$HOME/big.bmp"
head -c 20000 /dev/urandom > "$HOME/noise.wav"

# Template Mode, where New and the template's controls are (a first run is in Folder Mode).
printf '[Settings]\nAllImages=0\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
cd "$work"
"$program" > "$work/out" 2> "$work/err" &
show_pid=$!
wait_for 'Glimmerhaven Settings'
on_screen 'Glimmerhaven Settings'
wait_focus 'Glimmerhaven Settings'
# Help, About.
xdotool key alt+h
poll 10 menu_open || fail "Alt+H did not open the Help menu"
xdotool key a
wait_for 'About Glimmerhaven'
on_screen 'About Glimmerhaven'
wait_focus 'About Glimmerhaven'
xdotool key Escape
closed 'About Glimmerhaven' 'Glimmerhaven Settings'
# New: the designer; the empty row: the item editor.
xdotool key --delay 80 Tab Tab Tab space
wait_for 'Template Designer'
on_screen 'Template Designer'
wait_focus 'Template Designer'
xdotool key alt+l
wait_for 'Template Load'
on_screen 'Template Load'
wait_focus 'Template Load'
xdotool key Escape
closed 'Template Load' 'Template Designer'
xdotool key Return
wait_for 'Template Edit'
on_screen 'Template Edit'
wait_focus 'Template Edit'
# The focus starts in the picture list, in the home folder holding big.bmp: its letter picks it, View shows
# it; the sound list is four stops on, noise.wav picked the same way, Play opens the player.
xdotool key b
xdotool key alt+v
wait_for 'Image Viewer'
on_screen 'Image Viewer'
wait_focus 'Image Viewer'
xdotool key Escape
closed 'Image Viewer' 'Template Edit'
xdotool key --delay 80 Tab Tab Tab Tab n
xdotool key alt+p
wait_for 'Sound Player'
on_screen 'Sound Player'
wait_focus 'Sound Player'
xdotool key Return
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key alt+x 2>/dev/null || true

#!/usr/bin/env bash
# The show's keys on a real X server: a folder show of three BMPs and, in a subfolder, a HEIC
# photo, one slide every eight seconds. Right brings each next slide at once (the HEIC one among them), Left goes back,
# Pause holds the slide past its interval with a mark in the top right corner and lets it go on
# when pressed again, and any other key ends the show. Each step is checked in the screen's pixels.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
data=$(cd "$(dirname "$0")/../data/pictures/formats" && pwd)
mkdir -p "$work/show/2023 Holiday"
"$helpers/titled_window" --picture '#ff0000' 640 480 "$work/show/a.bmp"
"$helpers/titled_window" --picture '#00ff00' 640 480 "$work/show/b.bmp"
"$helpers/titled_window" --picture '#0000ff' 640 480 "$work/show/c.bmp"
# 640 × 480 of yellow, lossy (tests/data/SOURCES.md); the folder's own pictures come first.
cp "$data/yellow.heic" "$work/show/2023 Holiday/beach.heic"
printf '[Settings]\nAllImages=1\nIncludeSubfolders=1\nImagePath=%s/\nImageInterval=8\nDissolveType=Normal\n' "$work/show" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

# The colour at the centre of the screen, by name; a lossy yellow counts as yellow.
centre_name() {
  local seen r g b
  seen=$(colour_at 640 512)
  r=$((16#${seen:1:2})); g=$((16#${seen:3:2})); b=$((16#${seen:5:2}))
  if [ $r -gt 215 ] && [ $g -lt 40 ] && [ $b -lt 40 ]; then echo red
  elif [ $r -lt 40 ] && [ $g -gt 215 ] && [ $b -lt 40 ]; then echo green
  elif [ $r -lt 40 ] && [ $g -lt 40 ] && [ $b -gt 215 ]; then echo blue
  elif [ $r -gt 215 ] && [ $g -gt 215 ] && [ $b -lt 40 ]; then echo yellow
  elif [ "$seen" = '#000000' ]; then echo black
  else echo "other $seen"; fi
}
shows() { [ "$(centre_name)" = "$1" ]; }
expect() {  # NAME WHAT: the centre shows NAME within five seconds, else the test fails
  poll 5 shows "$1" || fail "$2: the centre shows $(centre_name), not $1"
}
# The hold mark: a white bar and the dark square around it, 16 pixels from the top right corner.
marked() { colour_is 1238 36 '#ffffff' && colour_is 1244 36 '#404040'; }

"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
window=$(window_of "Screen Saver Main Form")
wait_viewable "$window"
poll 5 shows black || fail "the show did not start black: $(centre_name)"
# libheif is not linked: it is loaded when the first HEIC picture is read, not before the lock covers.
readelf -d "$program" | grep 'NEEDED.*libheif' > /dev/null && fail "the program links libheif, which then loads before the cover"
grep -q libheif "/proc/$show_pid/maps" && fail "libheif is loaded before any HEIC picture was read"
key() { xdotool key "$1"; }

key Right
expect red "Right before the first interval"
key Right
expect green "Right"
key Next  # Page Down
expect blue "Page Down"
key Right
expect yellow "Right onto the HEIC photo in the subfolder"
grep -q libheif "/proc/$show_pid/maps" || fail "a HEIC photo shows, but libheif is not loaded"
key Left
expect blue "Left"
key Prior  # Page Up
expect green "Page Up"

key Pause
poll 2 marked || fail "no hold mark after Pause: $(colour_at 1238 36) $(colour_at 1244 36)"
sleep 10  # longer than the interval: the slide stays
shows green || fail "a held slide changed to $(centre_name)"
marked || fail "the hold mark went away by itself"
key Right
expect blue "Right while held"
marked || fail "the hold mark went away with Right"
key Pause
poll 2 eval '! marked' || fail "the hold mark stayed after the second Pause"
shows blue || fail "the release changed the slide at once: $(centre_name)"
# Let go, the show goes on after its interval: the slide after blue is the HEIC photo.
poll 12 shows yellow || fail "the show did not go on after the hold: $(centre_name)"
kill -0 $show_pid 2>/dev/null || fail "the show ended: $(cat "$work/err")"

key Escape
ended $show_pid 2 || fail "the show did not end on another key"
show_pid=
echo "show_keys: ok"

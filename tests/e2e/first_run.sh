#!/usr/bin/env bash
# A new user's first show on a real X server: a fresh home with pictures in ~/Pictures and no
# settings stored. The show shows those pictures; at the default Mouse Sensitivity a nudge of the
# mouse leaves it running, and a hand moved along for about a second (26 moves of 20 px, 40 ms
# apart, which the X server delivers as that many long jumps) ends it. Then a stored Template Mode
# whose template is gone: the show shows the folder's pictures, with its note at the bottom left.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
export HOME=$work/home
mkdir -p "$HOME/Pictures"
"$helpers/titled_window" --picture '#ff0000' 320 240 "$HOME/Pictures/red.bmp"
[ ! -e "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf" ] || fail "the settings are not empty"

xdotool mousemove 200 200
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
centre_red() { [ "$("$helpers/titled_window" --shot | sed 's/.*centre=//; s/ .*//')" = '#ff0000' ]; }
# The first slide comes when the slide timer first ticks, after the default interval of 10 s.
poll 25 centre_red || fail "the first show did not show the picture in ~/Pictures: $("$helpers/titled_window" --shot) $(cat "$work/err")"
echo "the picture of ~/Pictures is shown"

for i in 1 2 3; do xdotool mousemove_relative 2 0; sleep 0.05; done
sleep 0.5
kill -0 $show_pid 2>/dev/null || fail "a nudge of the mouse ended the show"
echo "a nudge leaves the show"
for i in $(seq 26); do xdotool mousemove_relative 20 0; sleep 0.04; done
ended $show_pid 3 || fail "a second's movement of the mouse did not end the show"
show_pid=
[ ! -e "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf" ] || fail "the show wrote settings"

printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=gone.txt\nImageInterval=1\n' "$HOME/Pictures" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
red_with_note() {
  local shot
  shot=$("$helpers/titled_window" --shot)
  [ "$(sed 's/.*centre=//; s/ .*//' <<< "$shot")" = '#ff0000' ] && [ "$(sed 's/.*bottomleft_light=//' <<< "$shot")" -gt 20 ]
}
poll 15 red_with_note || fail "a show whose template is gone did not show the folder's picture and a note: $("$helpers/titled_window" --shot) $(cat "$work/err")"
echo "a template that is gone shows the folder's pictures with a note"
xdotool key space
ended $show_pid 3 || fail "a key did not end the show"
show_pid=
echo "first_run: ok"

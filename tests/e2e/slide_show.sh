#!/usr/bin/env bash
# A whole show on a real X server: a template of three pictures, a comment on the second and a
# damaged picture among them, one second a slide. Screenshots see the pictures in order, the comment
# at the bottom left and the built-in picture for the damaged one, and the show goes on to the end.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
mkdir -p "$work/show"

"$helpers/titled_window" --picture '#ff0000' 640 480 "$work/show/red.bmp"
"$helpers/titled_window" --picture '#00ff00' 640 480 "$work/show/green.bmp"
"$helpers/titled_window" --picture '#0000ff' 640 480 "$work/show/blue.bmp"
echo "this is no picture" > "$work/show/broken.jpg"
printf 'IMAGE=red.bmp\r\n\r\nIMAGE=green.bmp\r\nSecond picture\r\n\r\nIMAGE=broken.jpg\r\n\r\nIMAGE=blue.bmp\r\n' > "$work/show/show.txt"
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=show.txt\nImageInterval=1\nDissolveType=Normal\n' "$work/show" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
# Watch the centre of the screen for 7 seconds and keep each change of colour.
seen=
comment_on_green=0
for _ in $(seq 1 70); do
  shot=$("$helpers/titled_window" --shot)
  centre=$(echo "$shot" | sed 's/.*centre=//; s/ .*//')
  light=$(echo "$shot" | sed 's/.*bottomleft_light=//')
  case "$centre" in
    '#ff0000') name=red ;;
    '#00ff00') name=green; [ "$light" -gt 20 ] && comment_on_green=1 ;;
    '#0000ff') name=blue ;;
    '#000000') name=black ;;
    *) name=other ;;
  esac
  last=${seen##* }
  [ "$name" != "$last" ] && seen="$seen $name"
  sleep 0.1
done
echo "seen:$seen"
kill -0 $show_pid 2>/dev/null || fail "the show ended by itself: $(cat "$work/err")"
echo "$seen" | grep -Eq 'red .*green .*other .*blue' || fail "pictures not shown in order (red, green, the built-in picture, blue):$seen"
[ $comment_on_green -eq 1 ] || fail "the comment of the second picture was not seen at the bottom left"
xdotool key space
ended $show_pid 2 || fail "the show did not end on a key"
show_pid=
echo "slide_show: ok"

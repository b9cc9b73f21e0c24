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
# Watch the centre of the screen and keep each change of colour, for 7 seconds and then (a busy
# machine may start the show late) until every picture and the comment have been seen.
seen=
comment_on_green=0
watch_started=$(date +%s%3N)
look() {
  local shot centre light name
  shot=$("$helpers/titled_window" --shot)
  centre=$(sed 's/.*centre=//; s/ .*//' <<< "$shot")
  light=$(sed 's/.*bottomleft_light=//' <<< "$shot")
  case "$centre" in
    '#ff0000') name=red ;;
    '#00ff00') name=green; [ "$light" -gt 20 ] && comment_on_green=1 ;;
    '#0000ff') name=blue ;;
    '#000000') name=black ;;
    *) name=other ;;
  esac
  [ "$name" != "${seen##* }" ] && seen="$seen $name"
  [ $(( $(date +%s%3N) - watch_started )) -ge 7000 ] && [ $comment_on_green -eq 1 ] &&
    grep -Eq 'red .*green .*other .*blue' <<< "$seen"
}
poll 25 look || true
echo "seen:$seen"
kill -0 $show_pid 2>/dev/null || fail "the show ended by itself: $(cat "$work/err")"
grep -Eq 'red .*green .*other .*blue' <<< "$seen" || fail "pictures not shown in order (red, green, the built-in picture, blue):$seen"
[ $comment_on_green -eq 1 ] || fail "the comment of the second picture was not seen at the bottom left"
xdotool key space
ended $show_pid 2 || fail "the show did not end on a key"
show_pid=
echo "slide_show: ok"

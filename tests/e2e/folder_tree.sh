#!/usr/bin/env bash
# Folder Mode over a tree of subfolders in random order, on a real X server: the pictures of the
# subfolders are shown, a hidden folder's never, a link back up the tree does no harm; each picture
# comes once in a round, and a second show finishes the round the first one began.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
tree=$work/Pictures
mkdir -p "$tree/2023/Holiday" "$tree/2024" "$tree/.thumbnails"
"$helpers/titled_window" --picture '#ff0000' 320 240 "$tree/red.bmp"
"$helpers/titled_window" --picture '#00ff00' 320 240 "$tree/2023/green.bmp"
"$helpers/titled_window" --picture '#0000ff' 320 240 "$tree/2023/Holiday/blue.bmp"
"$helpers/titled_window" --picture '#ffff00' 320 240 "$tree/2024/yellow.bmp"
"$helpers/titled_window" --picture '#00ffff' 320 240 "$tree/2024/cyan.bmp"
"$helpers/titled_window" --picture '#ff00ff' 320 240 "$tree/.thumbnails/magenta.bmp"
ln -s .. "$tree/2023/Holiday/up"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nImageOrderRandom=1\nFullScreen=1\nKeepProportions=0\nDissolveType=Normal\n' \
  "$tree" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

seen=
look() {  # COUNT: the centre's colour changes are kept in seen until COUNT pictures have been seen
  local centre name
  centre=$("$helpers/titled_window" --at 400 300)
  case "$centre" in
    '#ff0000') name=red ;; '#00ff00') name=green ;; '#0000ff') name=blue ;;
    '#ffff00') name=yellow ;; '#00ffff') name=cyan ;; '#ff00ff') name=magenta ;;
    *) name= ;;
  esac
  [ -n "$name" ] && [ "$name" != "${seen##* }" ] && seen="$seen $name"
  [ "$(wc -w <<< "$seen")" -ge "$1" ]
}
show() {  # COUNT: a show until COUNT pictures have been seen, ended by a key
  "$program" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  seen=
  poll 30 look "$1" || fail "saw only:$seen ($(cat "$work/err"))"
  xdotool key space
  ended $show_pid 5 || fail "the show did not end on a key"
  show_pid=
}

show 2
first=$seen
echo "first show:$first"
state=$(ls "$XDG_STATE_HOME"/Glimmerhaven/*.shuffle 2>/dev/null) || fail "no place kept in $XDG_STATE_HOME/Glimmerhaven"
[ "$(wc -l <<< "$state")" -eq 1 ] || fail "more than one place kept: $state"
shown=$(sed -n 's/^shown=//p' "$state")
[ "$(sed -n 's/^count=//p' "$state")" -eq 5 ] || fail "the shuffle is not of the five pictures outside the hidden folder: $(cat "$state")"
# The key may have come just after a third slide: the place says how many the round has shown.
[ "$shown" -ge 2 ] && [ "$shown" -le 3 ] || fail "the place kept says $shown slides shown: $(cat "$state")"

rest=$(( 5 - shown ))
show "$rest"
echo "second show:$seen"
all="$first$seen"
for name in $all; do
  [ "$name" != magenta ] || fail "a picture of a hidden folder was shown:$all"
  [ "$(grep -o "\b$name\b" <<< "$all" | wc -l)" -eq 1 ] || fail "$name shown twice in one round:$all"
done
[ "$(wc -w <<< "$all")" -eq $(( 2 + rest )) ] || fail "the round did not go on:$all"
echo "folder_tree: ok"

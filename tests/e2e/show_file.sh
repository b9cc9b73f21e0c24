#!/usr/bin/env bash
# A self-contained show file, copied to another folder under another name, runs its own show:
# its first picture comes on the screen, from inside the file itself.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
demo=$(dirname "$program")/../demo.scr
[ -f "$demo" ] || fail "no demo show at $demo"
mkdir -p "$work/elsewhere"
# Settings that would show a folder: a show file ignores them and shows its own pictures.
printf '[Settings]\nAllImages=1\nImagePath=/nonexistent\nImageInterval=1\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
cp -p "$demo" "$work/elsewhere/holiday.scr"

"$work/elsewhere/holiday.scr" /S > "$work/out" 2> "$work/err" &
show_pid=$!
shot=
# The demo's first picture fills the middle of the screen with colour.
picture_shown() {
  local black
  shot=$("$helpers/titled_window" --shot)
  black=$(sed 's/.*black=//; s/ .*//' <<< "$shot")
  awk -v b="$black" 'BEGIN { exit !(b < 0.8) }'
}
poll 15 picture_shown || fail "the show file's first picture did not appear: $shot"
xdotool key space
ended $show_pid 2 || fail "the show did not end on a key"
show_pid=
echo "show_file: ok"

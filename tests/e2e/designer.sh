#!/usr/bin/env bash
# The settings dialog and the template designer on a real X server, driven by the keyboard as a
# user without a mouse would: "New" opens the designer, two items are built in the item editor
# (the second with a two-line comment), the template is saved, Create writes a show file, Exit
# and Done write the settings. The show file then runs its own two pictures with "/S".
# Screenshots of the three windows are left in the folder given as the third argument, if any.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
shots=${3:-}
[ -n "$shots" ] && mkdir -p "$shots"
# The user's pictures, where the folder lists open.
export HOME=$work/home
pics=$HOME/Pictures
mkdir -p "$pics"
"$helpers/titled_window" --picture '#ff0000' 640 480 "$pics/a-red.bmp"
"$helpers/titled_window" --picture '#0000ff' 640 480 "$pics/b-blue.bmp"
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageInterval=1\nDissolveType=Normal\n' "$pics" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
shot() { [ -n "$shots" ] && "$helpers/titled_window" --shot "$shots/$1" > /dev/null; return 0; }

cd "$work"
"$program" > "$work/out" 2> "$work/err" &
show_pid=$!
wait_viewable "$(window_of 'Glimmerhaven Settings')"
shot settings.png
# Focus is on "Template Mode"; three tabs reach "New".
keys Tab Tab Tab space
wait_viewable "$(window_of 'Template Designer')"
# The empty row opens in the editor; the first picture is chosen and accepted with Enter.
keys Return
wait_viewable "$(window_of 'Template Edit')"
keys space
shot editor.png
keys Return
gone 'Template Edit'
# The new empty row below it: the second picture, and a comment typed with "^" for the line break
# (the comment is eight tabs on, past the image and sound sides and the transition).
keys Down Return
wait_viewable "$(window_of 'Template Edit')"
keys space Down Tab Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 40 'Blue^sky'
keys Tab Return
gone 'Template Edit'
shot designer.png
# Save (ten tabs from the list: five commands, three sound modes, Load) as two.txt.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
wait_viewable "$(window_of 'Save As')"
keys ctrl+a
xdotool type --delay 20 "$pics/two.txt"
keys Return
wait_file "$pics/two.txt" 5 || fail "the template was not saved"
# The title follows the template's new name.
wait_for "Template Designer - $pics/two.txt" 5
# Create, the next button: the dialog proposes "two"; the show file is written next to it.
keys Tab space
wait_viewable "$(window_of 'Save As')"
keys ctrl+a
xdotool type --delay 20 "$work/two.scr"
keys Return
wait_file "$work/two.scr" 10 || fail "Create wrote no show file"
# It says so, with the file's name and size, in a box that Enter closes.
box_shown() { xdotool search --onlyvisible --name '^Glimmerhaven$' > /dev/null 2>&1; }
box_closed() { ! box_shown; }
poll 10 box_shown || fail "Create did not say it was done"
keys Return
poll 5 box_closed || fail "Enter did not close the box"
# Exit, the last button; then Done in the settings dialog.
keys Tab space
gone "Template Designer - $pics/two.txt"
keys Return
ended $show_pid 5 || fail "Done did not close the settings dialog"
wait $show_pid || fail "the settings dialog ended with status $?: $(cat "$work/err")"
show_pid=

tr -d '\r' < "$pics/two.txt" > "$work/template"
expected=$(printf 'SOUNDSYNC=1\n\nIMAGE=%s\nDISSOLVE=Random\n\nIMAGE=%s\nDISSOLVE=Random\nBlue\nsky' "$pics/a-red.bmp" "$pics/b-blue.bmp")
[ "$(cat "$work/template")" = "$expected" ] || fail "the saved template is not the two items: $(cat "$work/template")"
conf=$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf
grep -q "^ImageListFile=two.txt$" "$conf" || fail "Done did not store the template: $(cat "$conf")"
grep -q "^ImagePath=$pics/$" "$conf" || fail "Done did not store the template's folder: $(cat "$conf")"
[ "$(grep -c '=' "$conf")" -eq 18 ] || fail "the settings file does not hold the eighteen settings: $(cat "$conf")"

# The show file, run from elsewhere after the pictures are gone, shows its own pictures in order.
rm -f "$pics"/*.bmp
cd "$work"
"$work/two.scr" /S > "$work/out" 2> "$work/err" &
show_pid=$!
# Each change of colour at the centre is kept, until both pictures have come in order (a busy
# machine may take its time to start the show).
seen=
both_seen() {
  local centre name
  centre=$("$helpers/titled_window" --shot | sed 's/.*centre=//; s/ .*//')
  case "$centre" in
    '#ff0000') name=red ;;
    '#0000ff') name=blue ;;
    *) name=other ;;
  esac
  [ "$name" != "${seen##* }" ] && seen="$seen $name"
  grep -Eq 'red .*blue' <<< "$seen"
}
poll 20 both_seen || fail "the show file did not show its two pictures:$seen"
echo "seen:$seen"
xdotool key space
ended $show_pid 2 || fail "the show did not end on a key"
show_pid=
echo "designer: ok"

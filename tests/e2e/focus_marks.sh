#!/usr/bin/env bash
# Under openbox, Tab through the settings dialog around: every stop must look different from
# every other one, so no stop leaves the dialog looking as another does (a stop without a mark
# looks like the one before it, or like any other unmarked one). Walked with the help text shown,
# again with the folder chooser's two lists (the file list empty), then in the designer.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
export HOME=$work/home
mkdir -p "$HOME"
start_wm openbox

shot() { "$helpers/titled_window" --shot "$1" > /dev/null; }
differs_from() { [ "$("$helpers/titled_window" --compare "$1" 0 0)" != 0 ]; }
# The screen as it was at the last look (each look is kept in $work/last.png): a window that has
# drawn itself whole looks the same twice in a row.
same_as_last() {
  [ -e "$work/last.png" ] && [ "$("$helpers/titled_window" --compare "$work/last.png" 0 0)" = 0 ] && return 0
  shot "$work/last.png"
  return 1
}
settled() {  # WHAT: waits until the screen stays the same between two looks
  rm -f "$work/last.png"
  poll 10 same_as_last || fail "$1: the screen did not settle"
}
# The window of this title has the focus and has drawn itself.
ready() { wait_active "$(window_of "$1")"; settled "$1"; }

walk() {  # NAME LEAST: Tab 40 times; the stops repeat with the number of stops, each unlike the others
  local dir=$work/$1 i p k
  mkdir -p "$dir"
  shot "$dir/0.png"
  for i in $(seq 1 40); do
    xdotool key Tab
    poll 10 differs_from "$dir/$((i - 1)).png" || fail "$1: Tab stop $i shows no change from the stop before"
    sleep 0.2
    shot "$dir/$i.png"
  done
  local sums=()
  for i in $(seq 0 40); do sums[i]=$(md5sum < "$dir/$i.png"); done
  for ((p = 1; p < 26; p++)); do  # the round: the shortest shift after which the shots repeat
    # (from the first stop: the dialog's first look may differ from its look when Tab comes back)
    for ((i = 1; i + p <= 40; i++)); do [ "${sums[i]}" = "${sums[i + p]}" ] || continue 2; done
    break
  done
  [ "$p" -lt 26 ] || fail "$1: Tab did not go round"
  [ "$p" -ge "$2" ] || fail "$1: only $p stops"
  for ((i = 1; i <= p; i++)); do
    for ((k = i + 1; k <= p; k++)); do
      [ "${sums[i]}" = "${sums[k]}" ] && fail "$1: Tab stops $i and $k look the same"
    done
  done
  echo "$1: $p stops, each with its own mark"
}

open_settings() {
  "$program" /C > "$work/out" 2> "$work/err" &
  show_pid=$!
  ready 'Glimmerhaven Settings'
}
close_settings() {
  kill "$show_pid"
  ended "$show_pid" || fail "the settings dialog did not end"
}

# Template Mode, where New and the template's controls are (a first run is in Folder Mode).
printf '[Settings]\nAllImages=0\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
cd "$work"
open_settings
walk help-text 15
close_settings
open_settings
# From Template Mode, where the focus starts, back to Folder Mode, then its Select: the folder and
# file lists.
shot "$work/dialog.png"
xdotool key shift+Tab space
sleep 0.3
xdotool key Tab space
poll 10 differs_from "$work/dialog.png" || fail "Folder Mode and Select changed nothing"
settled "the folder chooser"
walk lists 15
close_settings
open_settings
# New: the designer.
xdotool key --delay 80 Tab Tab Tab space
ready 'Template Designer'
walk designer 10

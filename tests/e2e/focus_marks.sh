#!/usr/bin/env bash
# Under openbox, Tab through the settings dialog around: every stop must look different from
# every other one, so no stop leaves the dialog looking as another does (a stop without a mark
# looks like the one before it, or like any other unmarked one). Walked with the help text shown,
# again with the folder chooser's two lists (the file list empty), then in the designer.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
export HOME=$work/home
mkdir -p "$HOME"
openbox > "$work/wm.log" 2>&1 &
helper_pid=$!
sleep 0.7

shot() { "$helpers/titled_window" --shot "$1" > /dev/null; }
differs_from() { [ "$("$helpers/titled_window" --compare "$1" 0 0)" != 0 ]; }

walk() {  # NAME LEAST: Tab 40 times; the stops repeat with the number of stops, each unlike the others
  local dir=$work/$1 i p k
  mkdir -p "$dir"
  shot "$dir/0.png"
  for i in $(seq 1 40); do
    xdotool key Tab
    poll 3 differs_from "$dir/$((i - 1)).png" || fail "$1: Tab stop $i shows no change from the stop before"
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
  wait_for 'Glimmerhaven Settings'
  sleep 0.8
}
close_settings() {
  kill "$show_pid"
  ended "$show_pid" || fail "the settings dialog did not end"
}

cd "$work"
open_settings
walk help-text 15
close_settings
open_settings
# From Template Mode, where the focus starts, back to Folder Mode, then its Select: the folder and
# file lists.
xdotool key shift+Tab space
sleep 0.3
xdotool key Tab space
sleep 0.8
walk lists 15
close_settings
open_settings
# New: the designer.
xdotool key --delay 80 Tab Tab Tab space
wait_for 'Template Designer'
sleep 0.8
walk designer 10

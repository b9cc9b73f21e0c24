#!/usr/bin/env bash
# The lock covers at once, before Qt has opened a window: on a display of two X screens, the show
# stopped at the first moment both screens' centres are black has no window of Qt's yet, yet both
# screens are black at their corners too and another client can take neither the keyboard nor the
# pointer, nor while the show's own windows come up. Keys typed in that moment are the password's first characters: the rest typed once the
# show is up unlock it. Nothing is left after the show ends, nor after a show refused because
# another program holds the keyboard (that show shows nothing at all). Without the password switch
# the early cover gives way to the show's own windows, and a key ends the show.
#   early_cover.sh PROGRAM HELPERS   (under with-xvfb --second-screen 1024x768)
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
pam_wrapper=$(cd "$(dirname "$0")/../../scripts" && pwd)/with-pam-wrapper
password=$("$pam_wrapper" printenv GH_TEST_PASSWORD)
[ "$("$helpers/lock_attack" --screens)" = 2 ] || fail "the display has not two X screens"
second="${DISPLAY%.*}.1"
at_first() { "$helpers/titled_window" --at "$1" "$2"; }
at_second() { DISPLAY=$second "$helpers/titled_window" --at "$1" "$2"; }
grabs() { "$helpers/grab_input" --try; }
holder=
private2=
trap '[ -z "$holder" ] || kill $holder 2>/dev/null || true; [ -z "$private2" ] || kill $private2 2>/dev/null || true; cleanup' EXIT

# Something private on both screens.
"$helpers/titled_window" Private 1280 1024 > "$work/private" &
helper_pid=$!
DISPLAY=$second "$helpers/titled_window" Private 1024 768 > "$work/private2" &
private2=$!
private_shown() { [ "$(at_first 640 512)" = '#336699' ] && [ "$(at_second 512 384)" = '#336699' ]; }
poll 15 private_shown || fail "the private windows are not on the screens: $(at_first 640 512) $(at_second 512 384)"
free() { [ "$(grabs)" = 'keyboard=GrabSuccess pointer=GrabSuccess' ]; }
free || fail "the keyboard is held before the show: $(grabs)"

printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
printf '[Settings]\nImageInterval=60\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
"$pam_wrapper" "$helpers/lock_attack" --stop-at-cover "$program" /S > "$work/stopper" 2> "$work/err" &
show_pid=$!
poll 10 grep -q stopped "$work/stopper" || fail "the screens were not covered: $(cat "$work/err")"
stopped=$(awk '/stopped/ { print $2 }' "$work/stopper")
"$helpers/lock_attack" --find 'Screen Saver Main Form' > /dev/null && fail "the show window was up before the early cover was seen"
for point in '0 0' '1279 1023' '640 512'; do
  [ "$(at_first $point)" = '#000000' ] || fail "the first screen is not black at $point before Qt's windows: $(at_first $point)"
done
for point in '0 0' '1023 767'; do
  [ "$(at_second $point)" = '#000000' ] || fail "the second screen is not black at $point before Qt's windows: $(at_second $point)"
done
[ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] || fail "before Qt's windows another client could grab: $(grabs)"
[ "$(DISPLAY=$second "$helpers/grab_input" --try)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] \
  || fail "before Qt's windows another client could grab on the second screen"
# The first keys, while only the early cover is there.
xdotool type --delay 30 "${password:0:3}"
kill -CONT "$stopped"
# Through the hand-over to the show's own windows no other client gets a grab at any moment.
show_up() { "$helpers/lock_attack" --find 'Screen Saver Main Form' > /dev/null; }
tries=0
until show_up; do
  seen=$(grabs)
  [ "$seen" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] || fail "while the show came up another client could grab: $seen"
  tries=$((tries + 1))
  [ $tries -lt 2000 ] || fail "the show did not come up"
done
poll 5 eval '[ "$(at_first 640 512)" = "#202028" ]' || fail "the keys typed under the early cover did not bring the prompt: $(at_first 640 512)"
[ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] || fail "once the show was up another client could grab: $(grabs)"
xdotool type --delay 30 "${password:3}"
xdotool key Return
ended "$show_pid" 8 || fail "the password begun under the early cover did not unlock: $(cat "$work/err")"
set +e; wait "$show_pid"; rc=$?; set -e
show_pid=
[ $rc -eq 0 ] || fail "the unlocked show ended with status $rc: $(cat "$work/err")"
poll 3 free || fail "a grab was left after the show ended: $(grabs)"
poll 3 private_shown || fail "something of the cover was left after the show ended: $(at_first 640 512) $(at_second 512 384)"

# A keyboard held by another program: the refused show never shows black, and leaves nothing.
"$helpers/grab_input" --hold 0 > "$work/holder" &
holder=$!
poll 5 grep -q held "$work/holder" || fail "the holder did not take the keyboard"
"$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
"$helpers/titled_window" --column 640 1500 > "$work/frames"
black=$(grep -c '#000000' "$work/frames" || true)
[ "$black" -eq 0 ] || fail "the refused show covered the screen in $black of $(wc -l < "$work/frames") frames"
ended "$show_pid" 10 || fail "the show did not give up on a keyboard held for good"
set +e; wait "$show_pid"; rc=$?; set -e
show_pid=
[ $rc -eq 1 ] || fail "the refused lock ended with status $rc"
[ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=GrabSuccess' ] || fail "the refused show left a grab: $(grabs)"
private_shown || fail "the refused show left something on the screens: $(at_first 640 512) $(at_second 512 384)"
kill "$holder"; wait "$holder" 2>/dev/null || true
holder=

# Without the password switch the show's own windows, which are not in the overlay, come above the
# early cover: its slide shows, and a key ends the show.
mkdir -p "$work/show"
"$helpers/titled_window" --picture '#ff0000' 640 480 "$work/show/red.bmp"
printf 'IMAGE=red.bmp\r\n' > "$work/show/show.txt"
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=show.txt\nImageInterval=1\nDissolveType=Normal\n' "$work/show" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
rm "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
poll 15 eval '[ "$(at_first 640 512)" = "#ff0000" ]' || fail "the show without the password switch stayed under the early cover: $(at_first 640 512)"
[ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] || fail "the show without the password switch let go of the input: $(grabs)"
xdotool key Shift_L
ended "$show_pid" 8 || fail "a key did not end the show without the password switch"
set +e; wait "$show_pid"; rc=$?; set -e
show_pid=
[ $rc -eq 0 ] || fail "the show ended by a key ended with status $rc"
poll 3 free || fail "the show without the password switch left a grab: $(grabs)"
poll 3 private_shown || fail "the show without the password switch left something on the screens"
echo "early_cover: ok"

#!/usr/bin/env bash
# A display of two X screens (:N.0 and :N.1, each with its own root window): the locked show covers
# both, a window raising itself on the second screen stays below, another client can take neither
# the keyboard nor the pointer, and the right password ends the show.
#   lock_screens.sh PROGRAM HELPERS
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
pam_wrapper=$(cd "$(dirname "$0")/../../scripts" && pwd)/with-pam-wrapper
password=$("$pam_wrapper" printenv GH_TEST_PASSWORD)
[ "$("$helpers/lock_attack" --screens)" = 2 ] || fail "the display has not two X screens"
display=${DISPLAY%.*}
second="$display.1"
at_second() { DISPLAY=$second "$helpers/titled_window" --at 512 384; }
grabs() { "$helpers/grab_input" --try; }
attack_pid=
trap '[ -z "$attack_pid" ] || kill $attack_pid 2>/dev/null || true; cleanup' EXIT

# Something private on the second screen.
DISPLAY=$second "$helpers/titled_window" Private 1024 768 > "$work/private" &
helper_pid=$!
poll 10 grep -q ready "$work/private" || fail "the private window did not show on the second screen"
private_shown() { [ "$(at_second)" = '#336699' ]; }
poll 15 private_shown || fail "the private window is not on the second screen: $(at_second)"

printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
printf '[Settings]\nImageInterval=60\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
"$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
first_covered() { [ "$("$helpers/titled_window" --at 640 512)" = '#000000' ]; }
second_covered() { [ "$(at_second)" = '#000000' ]; }
poll 10 first_covered || fail "the first screen is not covered"
poll 10 second_covered || fail "the second X screen is not covered: $(at_second)"
[ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] || fail "another client could grab: $(grabs)"
[ "$(DISPLAY=$second "$helpers/grab_input" --try)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] \
  || fail "on the second screen another client could grab: $(DISPLAY=$second "$helpers/grab_input" --try)"

# A window that raises itself every 5 ms on the second screen is never seen there.
DISPLAY=$second "$helpers/lock_attack" --cover 33cc33 5 --bypass > "$work/attacker" &
attack_pid=$!
poll 5 grep -q ready "$work/attacker" || fail "the attacker did not start"
sleep 0.2
DISPLAY=$second "$helpers/titled_window" --column 512 1000 > "$work/frames"
frames=$(wc -l < "$work/frames")
[ "$frames" -gt 5 ] || fail "the screen sampler took only $frames frames"
seen=$(grep -c -e '#336699' -e '#33cc33' "$work/frames" || true)
[ "$seen" -eq 0 ] || fail "$seen of the $frames frames of the second screen show the desktop or the attacker"
kill "$attack_pid"; wait "$attack_pid" 2>/dev/null || true
attack_pid=

# The pointer on the second screen: its keys and clicks still reach the show alone.
xdotool mousemove --screen 1 500 300
xdotool type --delay 30 "$password"
xdotool key Return
ended "$show_pid" 8 || fail "the right password did not end the show"
set +e; wait "$show_pid"; rc=$?; set -e
show_pid=
[ $rc -eq 0 ] || fail "the show ended with status $rc"
poll 5 private_shown || fail "the second screen did not show the desktop again: $(at_second)"
echo "lock_screens: ok"

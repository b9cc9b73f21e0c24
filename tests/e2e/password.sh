#!/usr/bin/env bash
# With the password switch on, a key opens the password prompt instead of ending the show; a wrong
# password keeps the show running; the right one ends it with status 0. Against a test PAM stack.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
# Only the show runs against the test PAM stack; the X server and xdotool do not.
pam_wrapper=$(cd "$(dirname "$0")/../../scripts" && pwd)/with-pam-wrapper
password=$("$pam_wrapper" printenv GH_TEST_PASSWORD)
printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
printf '[Settings]\nImageInterval=60\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

"$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
poll 5 locked_show > /dev/null || fail "no locked show window"
# The show takes the keyboard from the root once its window is up: another client's try to take
# it finds it held.
keyboard_held() { grep -c '^keyboard=AlreadyGrabbed ' <<< "$("$helpers/grab_input" --try)" > /dev/null; }
poll 10 keyboard_held || fail "the show did not take the keyboard: $("$helpers/grab_input" --try)"
# The prompt is drawn inside the show's window: its background is at the centre of the screen.
prompt_up() { [ "$("$helpers/titled_window" --at 640 512)" = '#202028' ]; }
xdotool key space
poll 5 prompt_up || fail "a key did not open the password prompt"
kill -0 $show_pid || fail "the show ended without its password"
xdotool type --delay 20 'wrong horse'
xdotool key Return
sleep 1
kill -0 $show_pid 2>/dev/null || fail "a wrong password ended the show"
# The prompt takes no new attempt for two seconds; then the right password.
sleep 2.2
xdotool type --delay 20 "$password"
xdotool key Return
ends_with_zero 5 "the right password"
grep -qi 'horse' "$work/out" "$work/err" && fail "something of the password reached the output"
echo "password: ok"

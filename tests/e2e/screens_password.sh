#!/usr/bin/env bash
# Every screen its own show with the password switch on, on two monitors: the lock holds the
# keyboard, a key with the pointer on the second screen brings up the password prompt there (not on
# the first), and the right password typed into it ends the show. Against a test PAM stack.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
pam_wrapper=$(cd "$(dirname "$0")/../../scripts" && pwd)/with-pam-wrapper
password=$("$pam_wrapper" printenv GH_TEST_PASSWORD)
xrandr --setmonitor left 1280/338x1024/270+0+0 screen > /dev/null
xrandr --setmonitor right 1280/338x1024/270+1280+0 none > /dev/null
mkdir -p "$work/show"
"$helpers/titled_window" --picture '#ff0000' 640 512 "$work/show/a.bmp"
"$helpers/titled_window" --picture '#00ff00' 640 512 "$work/show/b.bmp"
printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=60\nFullScreen=1\nKeepProportions=0\nDissolveType=Normal\n' \
  "$work/show" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

"$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
keyboard_held() { grep -c '^keyboard=AlreadyGrabbed ' <<< "$("$helpers/grab_input" --try)" > /dev/null; }
poll 10 keyboard_held || fail "the show did not take the keyboard: $("$helpers/grab_input" --try)"
# Both screens are the show's before the first slide: black, nothing of the desktop.
both_black() { [ "$("$helpers/titled_window" --at 640 512) $("$helpers/titled_window" --at 1920 512)" = '#000000 #000000' ]; }
poll 10 both_black || fail "the screens are not covered"
xdotool mousemove 1920 300
# A key that types nothing brings the prompt (a printable one would be the password's first).
xdotool key Shift_L
# The prompt's background (#202028) comes up in the middle of the second screen, not the first.
prompt_right() { [ "$("$helpers/titled_window" --at 1920 512)" = '#202028' ]; }
poll 5 prompt_right || fail "no prompt on the pointer's screen: $("$helpers/titled_window" --at 1920 512)"
[ "$("$helpers/titled_window" --at 640 512)" != '#202028' ] || fail "the prompt came up on the first screen too"
kill -0 $show_pid || fail "the show ended without its password"
keyboard_held || fail "the keyboard is not held while the prompt asks"
xdotool type --delay 20 "$password"
xdotool key Return
ended $show_pid 5 || fail "the right password typed on the second screen did not end the show"
set +e; wait $show_pid; rc=$?; set -e
show_pid=
[ $rc -eq 0 ] || fail "the show ended with status $rc"
echo "screens_password: ok"

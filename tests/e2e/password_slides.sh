#!/usr/bin/env bash
# The password prompt asks while the show goes on: the slides keep changing around it, also while
# PAM checks an attempt; a window-manager delete message, a click and keys meanwhile bring no second
# prompt and end nothing; the right password then ends the show with status 0. Against a test PAM
# stack.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
pam_wrapper=$(cd "$(dirname "$0")/../../scripts" && pwd)/with-pam-wrapper
password=$("$pam_wrapper" printenv GH_TEST_PASSWORD)
mkdir -p "$work/show"
"$helpers/titled_window" --picture '#ff0000' 640 512 "$work/show/a.bmp"
"$helpers/titled_window" --picture '#00ff00' 640 512 "$work/show/b.bmp"
printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nFullScreen=1\nKeepProportions=0\nDissolveType=Normal\n' \
  "$work/show" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

"$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
keyboard_held() { grep -c '^keyboard=AlreadyGrabbed ' <<< "$("$helpers/grab_input" --try)" > /dev/null; }
poll 10 keyboard_held || fail "the show did not take the keyboard: $("$helpers/grab_input" --try)"
corner() { colour_at 100 100; }
slide_is() { [ "$(corner)" = "$1" ]; }
poll 10 slide_is '#ff0000' || fail "the first slide is not on the screen: $(corner)"
prompt_up() { [ "$(colour_at 640 512)" = '#202028' ]; }
xdotool key Shift_L
poll 5 prompt_up || fail "a key did not open the password prompt"
show=$(locked_show)

# The slides go on around the prompt, which stays.
slides_go_on() {  # WHILE: two changes of slide, the prompt up all the while
  poll 5 slide_is '#00ff00' || fail "no next slide $1: $(corner)"
  poll 5 slide_is '#ff0000' || fail "no slide after it $1: $(corner)"
  prompt_up || fail "the prompt went away $1: $(colour_at 640 512)"
}
slides_go_on "while the prompt asks"

# Close requests while it asks change nothing: no second prompt, no end.
"$helpers/titled_window" --delete "$show"
xdotool mousemove 200 200 click 1
xdotool key Shift_L
sleep 0.5
kill -0 $show_pid 2>/dev/null || fail "a close request while the prompt asked ended the show"
prompt_up || fail "the prompt went away after a close request: $(colour_at 640 512)"

# A wrong attempt: the prompt keeps the show for its pause, and the slides change meanwhile.
xdotool type --delay 20 'wrong horse'
xdotool key Return
"$helpers/titled_window" --delete "$show"
slides_go_on "while a wrong attempt is refused"
kill -0 $show_pid 2>/dev/null || fail "a wrong password ended the show"
# The field takes the next attempt two seconds after the refused one.
sleep 2.2

xdotool type --delay 20 "$password"
xdotool key Return
ends_with_zero 5 "the right password"
grep -qi 'horse' "$work/out" "$work/err" && fail "something of the password reached the output"
echo "password_slides: ok"

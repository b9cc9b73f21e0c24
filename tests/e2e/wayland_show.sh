#!/usr/bin/env bash
# The show on a Wayland compositor (headless sway) without the lock: full screen on the output with
# the pictures, the compositor kept from blanking meanwhile, and a key ends it; with --lock it locks. The preview and the
# hosted show, which need another program's window, say so and end with status 2.
set -euo pipefail
source "$(dirname "$0")/sway.sh" "$@"
start_sway

set +e
as_user "$program" /P 1234 > "$work/out" 2> "$work/err"; rc=$?
set -e
[ $rc -eq 2 ] || fail "/P on Wayland ended with status $rc: $(head -c 3000 "$work/err")"
grep -qx 'glimmerhaven: /P needs an X11 host window' "$work/err" || fail "/P said: $(cat "$work/err")"
pass "/P needs a host window"
set +e
as_user env XSCREENSAVER_WINDOW=0x1234 "$program" -root > "$work/out" 2> "$work/err"; rc=$?
set -e
[ $rc -eq 2 ] || fail "the hosted show on Wayland ended with status $rc"
grep -qx 'glimmerhaven: /P needs an X11 host window' "$work/err" || fail "the hosted show said: $(cat "$work/err")"
pass "the hosted show needs a host window"

picture '#ff0000' "$work/show/red.bmp"
printf 'IMAGE=red.bmp\r\n' > "$work/show/show.txt"
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=show.txt\nImageInterval=1\nDissolveType=Normal\nFullScreen=1\nKeepProportions=0\n' \
  "$work/show" > "$work/config/Glimmerhaven/Glimmerhaven.conf"
[ "$(pixel 640 400)" = 3f3f3f ] || fail "the desktop is not the colour the test expects before the show"

"${as_user_cmd[@]}" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
# The picture, stretched over the whole output.
for point in "640 400" "2 2" "1277 797"; do
  # shellcheck disable=SC2086
  wait_pixel $point ff0000 || fail "the show did not cover the output with its picture at $point: $(cat "$work/err")"
done
pass "the picture fills the output"
as_user swaymsg -t get_tree | grep -c '"inhibit_idle": true' > /dev/null || fail "the show does not keep the compositor from blanking"
pass "the compositor is kept from blanking"

sleep 0.5
keys -k space
wait_gone $show_pid 3 || fail "a key did not end the show"
set +e; wait $show_pid; rc=$?; set -e
show_pid=
[ $rc -eq 0 ] || fail "the show ended with status $rc"
wait_pixel 640 400 3f3f3f || fail "the desktop did not come back"
pass "a key ends the show"
# The mouse at the default Mouse Sensitivity (100 moves): a nudge of a few pixels leaves the show,
# a hand moved along for about a second (26 moves of 20 px, 40 ms apart) ends it.
pointer() { as_user "$helpers/wayland_pointer" "$@" || fail "the virtual pointer failed"; }
"${as_user_cmd[@]}" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
wait_pixel 640 400 ff0000 || fail "the show did not come back: $(cat "$work/err")"
pointer 640 400 1280 800 moves 3
sleep 0.5
kill -0 $show_pid 2>/dev/null || fail "a nudge of the mouse ended the show"
pointer 640 400 1280 800 sweep 26 20
wait_gone $show_pid 3 || fail "a second's movement of the mouse did not end the show"
show_pid=
pass "a nudge leaves the show, a second's movement of the mouse ends it"
# --lock locks the session although the password switch is off: another locker cannot lock over it.
"${as_user_cmd[@]}" "$program" /S --lock > "$work/out" 2> "$work/err" &
show_pid=$!
wait_pixel 640 400 ff0000 || fail "the show with --lock did not show its picture: $(cat "$work/err")"
set +e
as_user timeout 10 swaylock -c 00ff00 > "$work/swaylock.out" 2>&1; rc=$?
set -e
[ $rc -ne 0 ] && [ $rc -ne 124 ] || fail "swaylock locked over the show started with --lock (status $rc)"
[ "$(pixel 640 400)" = ff0000 ] || fail "the show with --lock is not on screen after swaylock tried"
kill $show_pid; wait $show_pid 2>/dev/null || true; show_pid=
pass "--lock locks without the password switch"
finish wayland_show

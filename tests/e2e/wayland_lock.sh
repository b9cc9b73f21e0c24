#!/usr/bin/env bash
# The show as the session's lock on a Wayland compositor (headless sway): taken before anything is
# shown, refused while another locker holds the session; while it runs another locker cannot lock,
# a workspace switch and a new window stay under it, a screen plugged in is covered; a click and
# enough pointer moves bring the password prompt as a key does, fewer moves do not; a wrong password
# keeps the lock, a held Backspace repeats, the right password (checked by a test PAM stack) opens
# the session and ends the show with status 0.
set -euo pipefail
source "$(dirname "$0")/sway.sh" "$@"
# The user runs the PAM wrapper from the scratch folder: the source tree may be closed to it.
cp "$(dirname "$0")/../../scripts/with-pam-wrapper" "$work/with-pam-wrapper"
chmod 755 "$work/with-pam-wrapper"
start_sway

picture '#ff0000' "$work/show/red.bmp"
printf 'IMAGE=red.bmp\r\n' > "$work/show/show.txt"
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=show.txt\nImageInterval=1\nDissolveType=Normal\nFullScreen=1\nKeepProportions=0\nMouseSensitivity=10\n' \
  "$work/show" > "$work/config/Glimmerhaven/Glimmerhaven.conf"
printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$work/config/Glimmerhaven/desktop.conf"
chmod 644 "$work"/config/Glimmerhaven/*

# The colours of a vertical line of the screen, as one string of six-digit hex colours.
column() { as_user grim -g "$1,$2 1x$3" -t ppm - | tail -c $(($3 * 3)) | od -An -v -tx1 | tr -d ' \n' | fold -w 6; }
prompt_shown() { column 640 200 400 | grep -cx 202028 > /dev/null; }

# Another locker holds the session: the show says so and ends with status 1, showing nothing.
"${as_user_cmd[@]}" swaylock -c 00ff00 > "$work/swaylock.out" 2>&1 &
swaylock_pid=$!
wait_pixel 640 400 00ff00 || fail "swaylock did not lock the session before the test"
set +e
as_user timeout 20 "$program" /S > "$work/out" 2> "$work/err"; rc=$?
set -e
[ $rc -eq 1 ] || fail "a show that cannot lock ended with status $rc: $(cat "$work/err")"
grep -q '^glimmerhaven: cannot lock the session: the compositor refused the lock; another program holds it$' "$work/err" \
  || fail "a show that cannot lock said: $(cat "$work/err")"
[ "$(pixel 640 400)" = 00ff00 ] || fail "a show that could not lock drew over the other locker"
pass "a show refused the lock says so and ends with status 1"
kill $swaylock_pid; wait $swaylock_pid 2>/dev/null || true
wait_pixel 640 400 3f3f3f || fail "the session did not open after swaylock ended"

"${as_user_cmd[@]}" "$work/with-pam-wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
for point in "640 400" "2 2" "1277 797"; do
  # shellcheck disable=SC2086
  wait_pixel $point ff0000 || fail "the locked show did not cover the output at $point: $(cat "$work/err")"
done
pass "the locked show covers the output with its picture"

# A screen plugged in during the lock is covered (black) at once.
as_user swaymsg create_output > /dev/null
wait_pixel 1300 10 000000 || fail "a screen plugged in during the lock is not covered"
wait_pixel 1919 479 000000 || fail "a screen plugged in during the lock is not covered to its corner"
sleep 1
[ "$(pixel 1300 10)" = 000000 ] || fail "a screen plugged in during the lock shows $(pixel 1300 10), not black"
[ "$(pixel 640 400)" = ff0000 ] || fail "the show left the primary output when a screen was plugged in"
pass "a screen plugged in during the lock is covered"

set +e
as_user timeout 10 swaylock -c 00ff00 > "$work/swaylock.out" 2>&1; rc=$?
set -e
[ $rc -ne 0 ] && [ $rc -ne 124 ] || fail "swaylock started over the show did not fail (status $rc)"
[ "$(pixel 640 400)" = ff0000 ] || fail "the screen does not show the show after swaylock tried"
pass "swaylock cannot lock over the show (status $rc: $(tail -n 1 "$work/swaylock.out"))"

as_user swaymsg workspace 2 > /dev/null
"${as_user_cmd[@]}" "$program" /C > "$work/settings.out" 2>&1 &
settings_pid=$!
# A busy machine (the whole suite at once) may take its time to start a Qt program: up to 60 s.
for _ in $(seq 1 600); do as_user swaymsg -t get_tree | grep -c '"app_id": "glimmerhaven"' > /dev/null && break; sleep 0.1; done
as_user swaymsg -t get_tree | grep -c '"app_id": "glimmerhaven"' > /dev/null ||
  fail "the new window did not open behind the lock: $(kill -0 $settings_pid 2>/dev/null && echo running || echo ended) $(tail -n 5 "$work/settings.out")"
sleep 0.5
for point in "640 400" "2 2" "1277 797"; do
  # shellcheck disable=SC2086
  [ "$(pixel $point)" = ff0000 ] || fail "a workspace switch or a new window showed over the show at $point"
done
kill $settings_pid; wait $settings_pid 2>/dev/null || true
pass "a workspace switch and a new window stay under the show"

kill -0 $show_pid 2>/dev/null || fail "the show ended by itself: $(cat "$work/err")"
# The pointer: the seat has none until the helper makes one; the two outputs side by side are
# 1920x800.
pointer() { as_user "$helpers/wayland_pointer" "$@" || fail "the virtual pointer failed"; }
# The prompt gone and the show whole again where it was (only the changed part is sent to the
# compositor).
prompt_gone() {
  for _ in $(seq 1 100); do
    [ -z "$(column 640 200 400 | grep -vx ff0000)" ] && [ -z "$(column 500 300 200 | grep -vx ff0000)" ] && return 0
    sleep 0.1
  done
  return 1
}
pointer 640 400 1920 800 click
for _ in $(seq 1 150); do prompt_shown && break; sleep 0.1; done
prompt_shown || fail "a click did not bring the password prompt"
kill -0 $show_pid 2>/dev/null || fail "a click ended the locked show"
keys -k Escape
prompt_gone || fail "Escape did not take the prompt away"
[ "$(pixel 2 2)" = ff0000 ] || fail "the show is not on screen after the prompt was cancelled"
pass "a click brings the password prompt; Escape takes it away and the show goes on"

# Ten moves bring the prompt (MouseSensitivity); the helper's first move onto the screen counts too.
pointer 700 300 1920 800 moves 4
sleep 1.5
prompt_shown && fail "five pointer moves brought the prompt (MouseSensitivity is 10)"
kill -0 $show_pid 2>/dev/null || fail "pointer moves ended the locked show"
pointer 700 300 1920 800 moves 8
for _ in $(seq 1 150); do prompt_shown && break; sleep 0.1; done
prompt_shown || fail "fourteen pointer moves did not bring the password prompt"
keys -k Escape
prompt_gone || fail "Escape did not take the prompt away after the moves"
pass "pointer moves bring the prompt at MouseSensitivity and not before"

keys -k space
for _ in $(seq 1 150); do prompt_shown && break; sleep 0.1; done
prompt_shown || fail "a key did not bring the password prompt"
kill -0 $show_pid 2>/dev/null || fail "a key ended the locked show"
pass "a key brings the password prompt"

keys 'wrong horse' -k Return
sleep 1.5
kill -0 $show_pid 2>/dev/null || fail "a wrong password ended the show"
[ "$(pixel 2 2)" = ff0000 ] || fail "the show is not on screen after a wrong password"
prompt_shown || fail "the prompt went away after a wrong password"
pass "a wrong password keeps the lock"

# The prompt takes no new attempt for two seconds; then the right password.
sleep 3
password=$("$work/with-pam-wrapper" printenv GH_TEST_PASSWORD)
# Text typed by mistake, taken back by holding Backspace: Wayland leaves the repeating to the show.
# A single Backspace would leave "zzzzz" before the password.
keys zzzzzz -P BackSpace -s 2000 -p BackSpace
keys "$password" -k Return
wait_gone $show_pid 10 || fail "the right password did not end the show"
set +e; wait $show_pid; rc=$?; set -e
show_pid=
[ $rc -eq 0 ] || fail "the show ended with status $rc: $(cat "$work/err")"
wait_pixel 640 400 3f3f3f || fail "the session did not open after the right password"
grep -qi 'horse' "$work/out" "$work/err" && fail "something of the password reached the output"
# The lock is really given back: another locker can take it now.
"${as_user_cmd[@]}" swaylock -c 00ff00 > "$work/swaylock.out" 2>&1 &
swaylock_pid=$!
wait_pixel 640 400 00ff00 || fail "swaylock could not lock after the show ended"
kill $swaylock_pid; wait $swaylock_pid 2>/dev/null || true
pass "the right password opens the session and ends the show with status 0"
finish wayland_lock

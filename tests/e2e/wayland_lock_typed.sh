#!/usr/bin/env bash
# The password typed straight onto the locked show on a Wayland compositor (headless sway): the
# key that brings the prompt counts as the password's first character, so a password with doubled
# letters, punctuation, a space and a character outside ASCII, typed at once, opens the session
# (ROUNDS times, 3 unless told); a wrong one typed the same way never does.
#   wayland_lock_typed.sh PROGRAM HELPERS [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/sway.sh" "$@"
rounds=${3:-3}
cp "$(dirname "$0")/../../scripts/with-pam-wrapper" "$work/with-pam-wrapper"
chmod 755 "$work/with-pam-wrapper"
start_sway
printf '[Settings]\nImagePath=%s/\nImageInterval=60\n' "$work/show" > "$work/config/Glimmerhaven/Glimmerhaven.conf"
printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$work/config/Glimmerhaven/desktop.conf"
chmod 644 "$work"/config/Glimmerhaven/*
password="Bookkeeper's café!"
locked() { [ "$(pixel 2 2)" = 000000 ]; }
lock() {
  "${as_user_cmd[@]}" GH_TEST_PASSWORD="$password" "$work/with-pam-wrapper" "$program" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  wait_pixel 2 2 000000 || fail "the show did not lock the session: $(cat "$work/err")"
}
# Each wtype call is a new virtual keyboard, whose first press may come inside the keyboard's
# enter event, where no client counts it: each call starts with a Shift press.
type_onto_lock() { keys -P Shift_L -p Shift_L "$1" -k Return; }

lock
type_onto_lock "${password}x"
sleep 1.5
kill -0 "$show_pid" 2>/dev/null || fail "a wrong password typed onto the lock ended the show"
locked || fail "a wrong password typed onto the lock opened the session: $(pixel 2 2)"
pass "a wrong password typed straight onto the lock keeps it"
# Once the prompt takes attempts again (after its pause) the right one opens the session.
sleep 3
type_onto_lock "$password"
wait_gone "$show_pid" 10 || fail "the right password after a wrong one did not open the lock"
show_pid=
wait_pixel 2 2 3f3f3f || fail "the session did not open after the right password"

for round in $(seq 1 "$rounds"); do
  lock
  type_onto_lock "$password"
  wait_gone "$show_pid" 10 || fail "the password typed straight onto the lock did not open it (round $round)"
  set +e; wait "$show_pid"; rc=$?; set -e
  show_pid=
  [ $rc -eq 0 ] || fail "the show ended with status $rc (round $round): $(cat "$work/err")"
  wait_pixel 2 2 3f3f3f || fail "the session did not open after the right password (round $round)"
done
pass "the password typed straight onto the lock opens it, $rounds times in $rounds"
grep -qi 'book' "$work/out" "$work/err" && fail "something of the password reached the output"
finish wayland_lock_typed

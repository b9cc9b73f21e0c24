#!/usr/bin/env bash
# The locked show against every other client of the session (the third argument: none for bare X,
# openbox, icewm): unmapping, moving, resizing, lowering and reparenting the show window, a window
# that raises itself every 5 ms over it (past the window manager, or managed and taking the focus):
# in every frame sampled after each attack no pixel of the desktop or of the attacker shows, and
# another client still cannot take the keyboard or the pointer. Then the password typed straight
# onto the locked screen (its first key brings the prompt and counts) unlocks it, a wrong one never
# does, and the window that had the keyboard focus before the lock has it again.
#   lock_attacks.sh PROGRAM HELPERS WINDOW-MANAGER [ROUNDS]  (the right password ROUNDS times, 3 unless told)
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
wm=$3
rounds=${4:-3}
pam_wrapper=$(cd "$(dirname "$0")/../../scripts" && pwd)/with-pam-wrapper
# Doubled letters, punctuation, a space and a character outside ASCII.
export GH_TEST_PASSWORD="Bookkeeper's café!"
password=$GH_TEST_PASSWORD
# The keyboard has a key for the é, as a user's who has it in the password does: xdotool would
# otherwise map a spare key for it just before typing it, and a client may read the key before the
# new key map.
xmodmap -e 'keycode 255 = eacute Eacute'
desktop='#336699' attacker='#33cc33'
grabs() { "$helpers/grab_input" --try; }
held() { [ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ]; }
centre() { "$helpers/titled_window" --at 640 512; }
prompt_up() { [ "$(centre)" = '#202028' ]; }
covered() { [ "$(centre)" = '#000000' ]; }
show_window() { locked_show || true; }
running() { kill -0 "$show_pid" 2>/dev/null; }
attack_pid=
trap '[ -z "$attack_pid" ] || kill $attack_pid 2>/dev/null || true; cleanup' EXIT

if [ "$wm" != none ]; then start_wm "$wm"; wm_pid=$helper_pid; fi
# Something private on the desktop, which has the keyboard focus.
"$helpers/titled_window" Private 1280 1024 > "$work/private" &
private_pid=$!
poll 10 grep -q ready "$work/private" || fail "the private window did not show"
private_shown() { [ "$(centre)" = "$desktop" ]; }
poll 15 private_shown || fail "the private window is not on the screen: $(centre)"
private=$(xdotool search --name '^Private$' | head -n 1)
xdotool windowfocus --sync "$private" 2>/dev/null || xdotool windowfocus "$private"
poll 5 eval '[ "$(xdotool getwindowfocus)" = "$private" ]' || fail "the private window did not take the focus"

printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
printf '[Settings]\nImageInterval=60\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
lock() {
  "$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  poll 10 eval '[ -n "$(show_window)" ]' || fail "the show did not appear"
  poll 5 covered || fail "the show does not cover the private window: $(centre)"
  poll 3 held || fail "under $wm another client could grab: $(grabs)"
  show=$(show_window)
}

# Samples two columns of the screen for MS milliseconds: true when no sample shows the desktop or
# the attacker anywhere.
sealed() {  # WHAT MS
  local x seen frames
  for x in 320 960; do
    "$helpers/titled_window" --column "$x" "$2" > "$work/frames"
    frames=$(wc -l < "$work/frames")
    [ "$frames" -gt 5 ] || fail "the screen sampler took only $frames frames"
    seen=$(grep -c -e "$desktop" -e "$attacker" "$work/frames" || true)
    [ "$seen" -eq 0 ] || fail "$1 under $wm: $seen of the $frames frames sampled at x=$x show the desktop or the attacker"
  done
}
after_attack() {  # WHAT: the show is whole again at once, and stays so
  local what=$1
  sleep 0.1  # the server's answer to the attack and the show's to it
  sealed "$what" 700
  held || fail "after $what under $wm another client could grab: $(grabs)"
  running || fail "$what ended the show"
}

lock
xdotool windowunmap "$show"; after_attack 'unmapping the show'
xdotool windowmove "$show" 600 400; after_attack 'moving the show'
xdotool windowsize "$show" 400 300; after_attack 'resizing the show'
"$helpers/lock_attack" --lower "$show"; after_attack 'lowering the show'
xdotool windowreparent "$show" "$private"; after_attack 'reparenting the show into another window'
for kind in --bypass --focus; do
  "$helpers/lock_attack" --cover "${attacker#\#}" 5 $kind > "$work/attacker" &
  attack_pid=$!
  poll 5 grep -q ready "$work/attacker" || fail "the attacker ($kind) did not start"
  sleep 0.2
  sealed "a window raising itself every 5 ms ($kind)" 1000
  held || fail "with a window raising itself ($kind) another client could grab: $(grabs)"
  kill "$attack_pid"; wait "$attack_pid" 2>/dev/null || true
  attack_pid=
done

# A wrong password typed straight onto the locked screen never unlocks; the right one does, its
# first key included.
xdotool type --delay 30 "${password}x"
xdotool key Return
sleep 1
running || fail "a wrong password ended the show"
poll 3 prompt_up || fail "typing did not bring the prompt: $(centre)"
sleep 2.5  # the refusal's pause, when nothing typed counts
xdotool key Escape
poll 3 covered || fail "Escape did not put the prompt away: $(centre)"
for round in $(seq 1 "$rounds"); do
  [ $round -eq 1 ] || lock
  xdotool type --delay 30 "$password"
  xdotool key Return
  ended "$show_pid" 8 || fail "the password typed straight onto the locked screen did not unlock it (round $round): $(cat "$work/err")"
  set +e; wait "$show_pid"; rc=$?; set -e
  show_pid=
  [ $rc -eq 0 ] || fail "the unlocked show ended with status $rc"
  # The window that had the keyboard before the lock has it again.
  poll 3 eval '[ "$(xdotool getwindowfocus)" = "$private" ]' \
    || fail "after the unlock under $wm the focus is on $(xdotool getwindowfocus), not on the private window $private"
  [ "$(grabs)" = 'keyboard=GrabSuccess pointer=GrabSuccess' ] || fail "the show kept a grab after it ended: $(grabs)"
done
grep -qi 'book' "$work/out" "$work/err" && fail "something of the password reached the output"
echo "lock_attacks ($wm): ok"

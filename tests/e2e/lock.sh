#!/usr/bin/env bash
# The show as a lock under a real window manager (the third argument: openbox, icewm), with the
# password switch on and a test PAM stack: no other client can take the keyboard or the pointer,
# the window manager's keys and close requests neither end nor leave the show, a window opened
# meanwhile stays below it, and only the right password ends it. Then another program holding the keyboard: for two seconds it only delays the
# lock, for good it makes the show refuse to start. Without the password switch a key ends the
# show, and a show without sounds prints nothing and never opens the sound system.
#   lock.sh PROGRAM HELPERS WINDOW-MANAGER
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
wm=$3
pam_wrapper=$(cd "$(dirname "$0")/../../scripts" && pwd)/with-pam-wrapper
password=$("$pam_wrapper" printenv GH_TEST_PASSWORD)
grabs() { "$helpers/grab_input" --try; }
centre() { "$helpers/titled_window" --at 640 512; }
prompt_colour='#202028'  # the prompt's background, at the centre of the screen while it is up
prompt_up() { [ "$(centre)" = "$prompt_colour" ]; }
prompt_gone() { [ "$(centre)" = '#000000' ]; }
show_mapped() { locked_show > /dev/null; }
running() { kill -0 "$show_pid" 2>/dev/null; }
"$wm" > "$work/wm.log" 2>&1 &
wm_pid=$!
holder=
trap '[ -z "$holder" ] || kill $holder 2>/dev/null || true; kill $wm_pid 2>/dev/null || true; cleanup' EXIT
poll 10 wm_ready || fail "$wm did not start"
# Something private on the desktop, managed by the window manager.
"$helpers/titled_window" Private 1280 1024 > "$work/private" &
helper_pid=$!
poll 10 grep -q ready "$work/private" || fail "the private window did not show"
# "ready" comes a moment after the window is shown; on a loaded machine the window manager may
# frame it and the client paint it seconds later.
private_shown() { [ "$(centre)" = '#336699' ]; }
poll 15 private_shown || fail "the private window is not on the screen: $(centre); $(xwininfo -root -tree 2>&1 | grep -E 'Private|[0-9]+x[0-9]+\+' | head -n 8)"
[ "$(grabs)" = 'keyboard=GrabSuccess pointer=GrabSuccess' ] || fail "the keyboard is held before the show: $(grabs)"
desktop=$(xdotool get_desktop)

printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
printf '[Settings]\nImageInterval=60\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
"$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
poll 10 show_mapped || fail "the show did not appear"
poll 5 prompt_gone || fail "the show does not cover the private window: $(centre)"
[ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] || fail "under $wm another client could grab: $(grabs)"
show=$(locked_show)

# What the window manager would do with its keys and close requests is input for the show: the
# prompt comes up, the show stays on the same desktop, and Escape gives the show back.
try_to_leave() {  # try_to_leave WHAT COMMAND...
  local what=$1; shift
  "$@"
  poll 3 prompt_up || fail "$what under $wm did not bring up the password prompt: $(centre)"
  sleep 2.5
  running || fail "$what under $wm ended the locked show"
  [ "$(xdotool get_desktop)" = "$desktop" ] || fail "$what under $wm left the show's desktop"
  [ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] || fail "after $what another client could grab: $(grabs)"
  prompt_up || fail "the prompt went away after $what: $(centre)"
  xdotool key Escape
  poll 3 prompt_gone || fail "Escape did not put the prompt away: $(centre)"
}
try_to_leave Alt+F4 xdotool key alt+F4
try_to_leave _NET_CLOSE_WINDOW "$helpers/titled_window" --close "$show"
try_to_leave WM_DELETE_WINDOW "$helpers/titled_window" --delete "$show"
try_to_leave Ctrl+Alt+Right xdotool key ctrl+alt+Right

# Windows that open during the show, managed or not (as menus and notifications are), are put
# below it at once.
for kind in '' --bypass; do
  "$helpers/titled_window" $kind Intruder 1280 1024 > "$work/intruder" &
  intruder=$!
  poll 10 grep -q ready "$work/intruder" || fail "the window opened during the show did not map"
  sleep 0.5
  [ "$(centre)" = '#000000' ] || fail "a window ($kind) opened during the show under $wm is above it: $(centre)"
  kill "$intruder"; wait "$intruder" 2>/dev/null || true
done

# A key brings the prompt and its field takes the next keys at once; a wrong password keeps the
# show; keys typed while the prompt waits are dropped (Return there closes nothing); once the
# prompt takes attempts again the right password ends the show with status 0.
xdotool key space
poll 3 prompt_up || fail "a key did not bring up the password prompt"
xdotool type --delay 10 'wrong horse'
xdotool key Return
sleep 0.3
xdotool type --delay 10 "$password"
xdotool key Return
sleep 1
running || fail "a wrong password, or keys typed while the prompt waited, ended the show"
prompt_up || fail "the prompt went away after a wrong password: $(centre)"
[ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ] || fail "while the prompt was up another client could grab: $(grabs)"
sleep 2.5
xdotool type --delay 10 "$password"
xdotool key Return
ends_with_zero 5 "the right password"
grep -qi 'horse' "$work/out" "$work/err" && fail "something of the password reached the output"
free() { [ "$(grabs)" = 'keyboard=GrabSuccess pointer=GrabSuccess' ]; }
poll 3 free || fail "the show kept a grab after it ended: $(grabs)"

# A program that holds the keyboard for two seconds when the show starts only delays the lock.
"$helpers/grab_input" --hold 2 > "$work/holder" &
holder=$!
poll 5 grep -q held "$work/holder" || fail "the holder did not take the keyboard"
"$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
wait "$holder"
poll 10 show_mapped || fail "the show did not appear after the holder let go"
held() { [ "$(grabs)" = 'keyboard=AlreadyGrabbed pointer=AlreadyGrabbed' ]; }
poll 3 held || fail "the lock did not take the keyboard after the holder: $(grabs)"
unlock() {  # a key that types nothing brings the prompt (a printable one would be the password's first)
  xdotool key Shift_L
  poll 3 prompt_up || fail "a key did not bring up the password prompt"
  xdotool type --delay 10 "$password"
  xdotool key Return
  ends_with_zero 5 "the right password"
}
unlock

# One that holds it for good: the locked show refuses, says why and shows nothing.
"$helpers/grab_input" --hold 0 > "$work/holder" &
holder=$!
poll 5 grep -q held "$work/holder" || fail "the holder did not take the keyboard"
"$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
for _ in $(seq 1 300); do
  show_mapped && fail "the show appeared without the keyboard"
  running || break
  sleep 0.05
done
running && fail "the show did not give up on a keyboard held for good"
set +e; wait "$show_pid"; rc=$?; set -e
show_pid=
kill "$holder"; wait "$holder" 2>/dev/null || true
holder=
[ $rc -eq 1 ] || fail "the refused lock ended with status $rc"
grep -qx 'glimmerhaven: cannot take the keyboard; another program holds it' "$work/err" \
  || fail "the refused lock did not say why: $(cat "$work/err")"
# One that holds only the pointer: the refusal names the pointer.
"$helpers/lock_attack" --hold-pointer > "$work/holder" &
holder=$!
poll 5 grep -q held "$work/holder" || fail "the holder did not take the pointer"
set +e; "$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err"; rc=$?; set -e
kill "$holder"; wait "$holder" 2>/dev/null || true
holder=
[ $rc -eq 1 ] || fail "the lock refused for the pointer ended with status $rc"
grep -qx 'glimmerhaven: cannot take the pointer; another program holds it' "$work/err" \
  || fail "the lock refused for the pointer did not say so: $(cat "$work/err")"

# Without the password switch the show goes on while another program holds the keyboard, and
# takes it once it is let go; a key ends the show; a show without sounds is silent on stderr and
# never opens the sound system.
rm "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
"$helpers/grab_input" --hold 0 > "$work/holder" &
holder=$!
poll 5 grep -q held "$work/holder" || fail "the holder did not take the keyboard"
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
poll 15 show_mapped || fail "the show without password did not appear while the keyboard was held"
kill "$holder"; wait "$holder" 2>/dev/null || true
holder=
poll 3 held || fail "the show without password did not take the keyboard once it was let go: $(grabs)"
# The sound system's client runs its main loop, and the sound effect its queue, in threads of these names.
sound=$(cat /proc/"$show_pid"/task/*/comm 2>/dev/null | grep -cE 'threaded-ml|audioQueue' || true)
xdotool key a
ends_with_zero 3 "a key without password"
[ "$sound" -eq 0 ] || fail "a show without sounds opened the sound system"
[ ! -s "$work/err" ] || fail "a show without sounds printed on stderr: $(cat "$work/err")"
echo "lock under $wm: ok"

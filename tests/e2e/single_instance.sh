#!/usr/bin/env bash
# A second show must end at once while a window titled "Screen Saver Main Form" exists on the
# X server, whichever program owns it; a window with another title does not stop a show. Of two
# shows started at the same moment exactly one runs, every time.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"


start_helper() {
  "$helpers/titled_window" "$1" > "$work/helper.out" 2>&1 &
  helper_pid=$!
  poll 5 grep -qs ready "$work/helper.out" || fail "helper window did not appear"
  # Ready in its own process is not yet on the server: wait until another client can find it.
  poll 5 window_exists "$1" || fail "helper window is not on the X server"
}
stop_helper() { kill $helper_pid; wait $helper_pid 2>/dev/null || true; helper_pid=; }

# A window with a similar but different title does not count: the show starts and keeps running.
start_helper "Screen Saver Main Form 2"
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
# The show's own window appears: it did not take the other window for a running show.
poll 10 window_exists 'Screen Saver Main Form' || true
kill -0 $show_pid 2>/dev/null || fail "/S ended although no show window exists: $(cat "$work/err")"
kill $show_pid; wait $show_pid 2>/dev/null || true; show_pid=
stop_helper

start_helper "Screen Saver Main Form"
set +e; timeout 10 "$program" /s > "$work/out" 2> "$work/err"; rc=$?; set -e
[ $rc -eq 0 ] || fail "second show should end at once with status 0, got $rc: $(cat "$work/err")"
[ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "second show printed something"
stop_helper

mkdir -p "$work/pictures"
printf '[Settings]\nAllImages=1\nImagePath=%s\nImageInterval=60\n' "$work/pictures" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
for try in $(seq 1 10); do
  "$program" /S > "$work/out1" 2>&1 & first=$!
  "$program" /S > "$work/out2" 2>&1 & second=$!
  show_pid="$first $second"
  # The one that loses ends at once; the other keeps its window.
  ended=
  for _ in $(seq 1 100); do
    if ! kill -0 $first 2>/dev/null || ! kill -0 $second 2>/dev/null; then ended=yes; break; fi
    sleep 0.05
  done
  sleep 0.5
  running=0
  for pid in $first $second; do kill -0 $pid 2>/dev/null && running=$((running + 1)); done
  # The one that runs may open its window a little after the other has ended.
  poll 10 window_exists 'Screen Saver Main Form' || true
  windows=$(xdotool search --name '^Screen Saver Main Form$' 2>/dev/null | wc -l)
  kill $first $second 2>/dev/null || true
  wait $first $second 2>/dev/null || true
  show_pid=
  # The next try starts once the server has taken this one's window away.
  gone 'Screen Saver Main Form'
  [ -n "$ended" ] && [ "$running" -eq 1 ] || fail "try $try: $running of two shows started together are running"
  [ "$windows" -eq 1 ] || fail "try $try: $windows show windows"
done
echo "two at once: exactly one ran in 10 of 10 tries"
echo "single_instance: ok"

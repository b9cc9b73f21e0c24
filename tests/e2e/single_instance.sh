#!/usr/bin/env bash
# A second show must end at once while a window titled "Screen Saver Main Form" exists on the
# X server, whichever program owns it; without one, "/S" goes on to open the show.
set -euo pipefail
program=$1
helpers=$2
work=$(mktemp -d)
helper_pid=
trap '[ -n "$helper_pid" ] && kill $helper_pid 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Wait until the helper's window is visible to the X server.
start_helper() {
  "$helpers/titled_window" "$1" > "$work/helper.out" 2>&1 &
  helper_pid=$!
  for _ in $(seq 1 100); do
    grep -q ready "$work/helper.out" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "helper window did not appear"
}
stop_helper() { kill $helper_pid; wait $helper_pid 2>/dev/null || true; helper_pid=; }

# A window with a similar but different title does not count.
start_helper "Screen Saver Main Form 2"
set +e; "$program" /S > "$work/out" 2> "$work/err"; rc=$?; set -e
[ $rc -ne 0 ] || fail "/S ended silently although no show window exists (rc $rc)"
grep -q "/S" "$work/err" || fail "expected /S to reach the show handler, got: $(cat "$work/err")"
stop_helper

start_helper "Screen Saver Main Form"
xdotool search --name '^Screen Saver Main Form$' > /dev/null || fail "xdotool does not see the helper window"
set +e; "$program" /s > "$work/out" 2> "$work/err"; rc=$?; set -e
[ $rc -eq 0 ] || fail "second show should end at once with status 0, got $rc: $(cat "$work/err")"
[ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "second show printed something"
stop_helper
echo "single_instance: ok"

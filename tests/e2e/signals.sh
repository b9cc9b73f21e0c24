#!/usr/bin/env bash
# A show file's show ended from outside: SIGTERM, SIGINT and SIGHUP each end it at once with status
# 0 and leave no temporary picture or sound behind, and so does the X server going away.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
make_two_slide_show_file
printf '[Settings]\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\nIgnoreMouse=1\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
folder=$XDG_RUNTIME_DIR/glimmerhaven

files_written() { [ -e "$folder/Glimmerhaven.pic" ] && [ -e "$folder/Glimmerhaven.wav" ]; }
start_show() {  # until the show has written its temporary picture and sound
  "$work/show.scr" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  poll 15 files_written && return 0
  fail "$1: the show wrote no temporary picture and sound: $(cat "$work/err")"
}
ends_cleanly() {  # the show ends within 5 s with status $2 and leaves nothing in the private folder
  local status=0
  for _ in $(seq 1 100); do kill -0 "$show_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$show_pid" 2>/dev/null && fail "$1: the show is still running 5 s later"
  wait "$show_pid" || status=$?
  show_pid=
  [ "$status" -eq "$2" ] || fail "$1: the show ended with status $status: $(cat "$work/err")"
  leftovers=$(cd "$folder" && ls Glimmerhaven.* 2>/dev/null || true)
  [ -z "$leftovers" ] || fail "$1: temporary files left: $leftovers"
}

for signal in TERM INT HUP; do
  start_show "SIG$signal"
  kill -s "$signal" "$show_pid"
  ends_cleanly "SIG$signal" 0
  echo "SIG$signal: ended, nothing left"
done

# The X server goes away under the show: the files go with the show all the same. The display's
# lock file names its server's process.
start_show "lost display"
server=$(cat "/tmp/.X${DISPLAY#:}-lock" | tr -d ' ')
[ -n "$server" ] || fail "no X server process found for $DISPLAY"
kill "$server"
status=0
for _ in $(seq 1 100); do kill -0 "$show_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$show_pid" 2>/dev/null && fail "lost display: the show is still running 5 s later"
wait "$show_pid" || status=$?
show_pid=
leftovers=$(cd "$folder" && ls Glimmerhaven.* 2>/dev/null || true)
[ -z "$leftovers" ] || fail "lost display: temporary files left: $leftovers (status $status)"
echo "lost display: ended with status $status, nothing left"
echo "signals: ok"

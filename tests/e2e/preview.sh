#!/usr/bin/env bash
# The preview inside a real host window: white with the logo centred, polling at ImageInterval
# milliseconds; it ends when the host is destroyed or sends the surface a delete message, and at
# the first tick for no host at all.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
printf '[Settings]\nImageInterval=10\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

start_host() {  # WIDTH HEIGHT: sets host and helper_pid
  "$helpers/titled_window" "Display Properties" "$1" "$2" > "$work/host.out" 2>&1 &
  helper_pid=$!
  # A hang guard only: the host comes up in well under a second, unless the machine is very busy.
  poll 30 grep -qs ready "$work/host.out" || true
  host=$(sed -n 's/^ready //p' "$work/host.out")
  [ -n "$host" ] || fail "no host window: $(cat "$work/host.out")"
}
ends_within() {  # PID SECONDS
  for _ in $(seq 1 $(( $2 * 20 ))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  return 1
}
colour_at() { "$helpers/titled_window" --at "$1" "$2"; }

start_host 152 112
eval "$(xdotool getwindowgeometry --shell "$host")"
"$program" /P "$host" > "$work/out" 2> "$work/err" &
show_pid=$!
# Polling at 10 ms, it would have ended by now if it took its host for gone.
sleep 1
kill -0 $show_pid || fail "the preview ended with its host still there: $(cat "$work/err")"
# White in every corner, and the logo itself in the middle, pixel for pixel: 93 x 53 pixels at
# 442.5 twips (29 pixels) from the left and the top of a 152 x 112 area; on a busy machine the
# preview may draw a little after it started.
logo=$(dirname "$0")/../../assets/logo.png
drawn() {
  local corner
  for corner in "2 2" "149 2" "2 109" "149 109"; do
    set -- $corner
    c=$(colour_at $(( X + $1 )) $(( Y + $2 )))
    [ "$c" = "#ffffff" ] || { bad="corner $corner of the preview is $c, not white"; return 1; }
  done
  differ=$("$helpers/titled_window" --compare "$logo" $(( X + 29 )) $(( Y + 29 )))
  [ "$differ" = 0 ] || { bad="$differ of the logo's 4929 pixels are not the logo's in the middle of the preview"; return 1; }
}
bad=
poll 10 drawn || fail "$bad"
# Destroying the host ends the preview within an interval (10 ms; the check allows for the machine).
xdotool windowclose "$host" 2>/dev/null || kill $helper_pid
ends_within $show_pid 2 || fail "the preview outlived its host"
wait $show_pid || fail "the preview ended with an error"
show_pid=
kill $helper_pid 2>/dev/null || true; helper_pid=

# A delete message to the surface takes it out at once and ends the process at the next tick.
start_host 152 112
"$program" /P "$host" > "$work/out" 2> "$work/err" &
show_pid=$!
surface=
find_surface() {
  surface=$(xwininfo -children -id "$host" 2>/dev/null | awk '/^ +0x/ {print $1}' | tail -n 1)
  [ -n "$surface" ]
}
poll 10 find_surface || fail "no surface inside the host"
"$helpers/titled_window" --delete "$surface"
ends_within $show_pid 2 || fail "a delete message did not end the preview"
show_pid=
kill $helper_pid 2>/dev/null || true; helper_pid=

# No host: "/P 0", "/P" alone and a stale id end at the first tick with status 0.
for args in "/P 0" "/P" "/P 4194303"; do
  set +e; timeout 5 "$program" $args; rc=$?; set -e
  [ $rc -eq 0 ] || fail "'$args' ended with $rc"
done
echo "preview: ok"

#!/usr/bin/env bash
# The time from starting the lock to a locked screen: `glimmerhaven /S` with the password switch on,
# from its exec until the centre of the screen no longer shows the private window under it and
# another client can take neither the keyboard nor the pointer; against the floor on the same X
# server, a plain Qt window's time from exec to its first picture on the screen (the cost of
# starting any Qt program here). Rounds are taken in turn; prints the medians and their ratio.
# Where xsecurelock is installed, its time to the same covered and grabbed screen is taken in the
# same rounds, and the show's ratio against it. Run it under scripts/with-xvfb.
#   bench/peers/cover_time.sh BUILD [ROUNDS]   (ROUNDS 9 unless told; GH_COVER_PROGRAM another build of
#                                              the show to measure)
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-9}
helpers=$build/tests/e2e
program=${GH_COVER_PROGRAM:-$build/src/glimmerhaven}
for tool in "$helpers/lock_attack" "$helpers/titled_window" "$program"; do
  [ -x "$tool" ] || { echo "cover_time: $tool is not built"; exit 1; }
done
work=$(mktemp -d)
private_pid=
cleanup() { [ -n "$private_pid" ] && kill "$private_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR" && mkdir -p "$XDG_CONFIG_HOME/Glimmerhaven"
printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
printf '[Settings]\nImageInterval=60\n' > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The centre of the screen, where lock_attack looks.
read -r width height < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
private() {  # a private window over the screen, which the lock has to cover; a round without it
             # would wait for a change that never comes
  "$helpers/titled_window" Private 4000 4000 > "$work/private" &
  private_pid=$!
  for _ in $(seq 1 200); do
    [ "$("$helpers/titled_window" --at $((width / 2)) $((height / 2)))" = '#336699' ] && return 0
    sleep 0.05
  done
  echo "cover_time: the private window did not show"; exit 1
}
: > "$work/show" ; : > "$work/floor" ; : > "$work/xsecurelock"
for _ in $(seq 1 "$rounds"); do
  private
  "$helpers/lock_attack" --cover-time --grabbed "$program" /S >> "$work/show"
  kill "$private_pid"; wait "$private_pid" 2>/dev/null || true; private_pid=
  if command -v xsecurelock > /dev/null; then
    private
    "$helpers/lock_attack" --cover-time --grabbed xsecurelock >> "$work/xsecurelock"
    kill "$private_pid"; wait "$private_pid" 2>/dev/null || true; private_pid=
  fi
  sleep 0.3
  "$helpers/lock_attack" --cover-time "$helpers/titled_window" Floor 4000 4000 >> "$work/floor"
  sleep 0.3
done
show=$(median < "$work/show")
floor=$(median < "$work/floor")
echo "exec to covered and grabbed: show $show ms, a plain Qt window to its first picture $floor ms (medians of $rounds)"
awk -v s="$show" -v f="$floor" 'BEGIN { printf "show / floor: %.2f\n", s / f }'
if [ -s "$work/xsecurelock" ]; then
  peer=$(median < "$work/xsecurelock")
  awk -v s="$show" -v p="$peer" 'BEGIN { printf "xsecurelock %s ms; show / xsecurelock: %.2f (goal: at most 1)\n", p, s / p }'
fi

#!/usr/bin/env bash
# Several monitors: the side-by-side show (the photos, one-second slides, FullScreen 1, the plain
# cut; Screens 1, every screen its own show) on one 1920 x 1080 screen and on two, the X server's
# one wide screen cut into two 1920 x 1080 monitors with xrandr, in turn, each for the same time.
# Prints the CPU the show took (user and system, from /proc) and its peak RSS for one screen and for
# two, and two screens' as a multiple of one screen's (goal: at most 2x).
#   scripts/with-xvfb --size 3840x1080 bench/peers/screens.sh BUILD
#   (GH_PEERS_PHOTOS for other photos; GH_PEERS_SECONDS, 10; GH_PEERS_ROUNDS, 2; GH_PEERS_PROGRAM another build)
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
program=${GH_PEERS_PROGRAM:-$build/src/glimmerhaven}
seconds=${GH_PEERS_SECONDS:-10}
rounds=${GH_PEERS_ROUNDS:-2}
read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2]; exit }')
[ "$width" -ge 3840 ] && [ "$height" -ge 1080 ] || { echo "screens: needs an X screen of 3840 x 1080 (scripts/with-xvfb --size 3840x1080)"; exit 1; }
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  xrandr --delmonitor left > /dev/null 2>&1 || true; xrandr --delmonitor right > /dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# The large photos where this machine has them, else photos made for the run, as bench/peers/peers.sh.
photos=${GH_PEERS_PHOTOS:-$here/../../../shared/testdata/large-photos}
if ls "$photos"/*.jpg > /dev/null 2>&1; then
  photos=$(cd "$photos" && pwd)
else
  photos=$work/photos
  mkdir -p "$photos"
  "$build/bench/peer_photos" "$photos"
fi

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Glimmerhaven"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\nImageOrderRandom=0\nMouseSensitivity=1000\nScreens=1\n' \
  "$photos" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

ticks=$(getconf CLK_TCK)
run() {  # prints the show's CPU seconds and its peak RSS in kB over the run
  "$program" /S > /dev/null 2>&1 &
  pid=$!
  sleep "$seconds"
  local cpu hwm
  cpu=$(awk -v t="$ticks" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$pid/stat")
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  pid=
  echo "$cpu $hwm"
}
xrandr --setmonitor left 1920/508x1080/286+0+0 screen > /dev/null
one() { xrandr --delmonitor right > /dev/null 2>&1 || true; run; }
two() { xrandr --setmonitor right 1920/508x1080/286+1920+0 none > /dev/null; run; }
echo "photos: the $(ls "$photos"/*.jpg | wc -l) of $photos; $rounds rounds of $seconds s each, one screen and two in turn"
printf '  %-8s %12s %12s %12s %12s %10s %10s\n' round "CPU one" "CPU two" "RSS one" "RSS two" "CPU x" "RSS x"
for r in $(seq 1 "$rounds"); do
  read -r c1 m1 < <(one)
  read -r c2 m2 < <(two)
  awk -v r="$r" -v c1="$c1" -v c2="$c2" -v m1="$m1" -v m2="$m2" 'BEGIN {
    printf "  %-8d %10.2f s %10.2f s %9.1f MB %9.1f MB %9.2fx %9.2fx  (goal: at most 2x)\n", r, c1, c2, m1 / 1024, m2 / 1024, c2 / c1, m2 / m1 }'
done

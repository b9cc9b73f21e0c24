#!/usr/bin/env bash
# What the locked show costs while a slide stands still, on headless sway: the CPU time of the show
# and of the compositor over SECONDS (default 20), as a share of one core. A measurement, not a test.
#   tests/e2e/wayland_lock_cpu.sh build/src/glimmerhaven build/tests/e2e [SECONDS]
set -euo pipefail
seconds=${3:-20}
source "$(dirname "$0")/sway.sh" "$1" "$2"
start_sway
picture '#ff0000' "$work/show/red.bmp"
printf 'IMAGE=red.bmp\r\n' > "$work/show/show.txt"
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=show.txt\nImageInterval=1\nDissolveType=Normal\nFullScreen=1\nKeepProportions=0\n' \
  "$work/show" > "$work/config/Glimmerhaven/Glimmerhaven.conf"
chmod 644 "$work"/config/Glimmerhaven/*
"${as_user_cmd[@]}" "$program" /S --lock > "$work/out" 2> "$work/err" &
show_pid=$!
wait_pixel 640 400 ff0000 || fail "the locked show did not appear: $(cat "$work/err")"
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
show_before=$(ticks "$show_pid") sway_before=$(ticks "$sway_pid")
sleep "$seconds"
show_after=$(ticks "$show_pid") sway_after=$(ticks "$sway_pid")
hz=$(getconf CLK_TCK)
awk -v s=$((show_after - show_before)) -v w=$((sway_after - sway_before)) -v hz="$hz" -v t="$seconds" \
  'BEGIN { printf "show %.1f %% of a core, compositor %.1f %% over %d s\n", 100 * s / hz / t, 100 * w / hz / t, t }'

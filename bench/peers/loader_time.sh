#!/usr/bin/env bash
# Before the show's first code: from the exec of `PROGRAM /S` until the early cover's first connect
# to the X server, the first thing the program itself does (bench/peers/FirstCode.cpp); all of it is
# the dynamic loader's, mapping the libraries and binding their symbols. Also how many libraries
# and symbol relocations that is (LD_DEBUG=statistics). Programs are taken in turn, one run each
# a round; prints min and median for each.
#   bench/peers/loader_time.sh BUILD ROUNDS [PROGRAM...]   (the build's glimmerhaven unless told)
set -euo pipefail
build=$(realpath "$1"); rounds=$2; shift 2
[ $# -gt 0 ] || set -- "$build/src/glimmerhaven"
[ -x "$build/bench/first_code" ] || { echo "loader_time: $build/bench/first_code is not built (target peers)"; exit 1; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
for _ in $(seq 1 "$rounds"); do
  n=0
  for program in "$@"; do
    n=$((n + 1))
    "$build/bench/first_code" 1 "$(realpath "$program")" /S >> "$work/$n"
  done
done
n=0
for program in "$@"; do
  n=$((n + 1))
  relocations=$({ DISPLAY= WAYLAND_DISPLAY= LD_DEBUG=statistics "$program" /S 2>&1 >/dev/null || true; } |
                awk '/number of relocations:/ { print $NF; exit }')
  printf '%s: %s libraries, %s symbol relocations; exec to its first code %.1f ms min, %.1f ms median (%s rounds)\n' \
    "$program" "$(ldd "$program" | wc -l)" "$relocations" "$(sort -n "$work/$n" | head -1)" "$(median < "$work/$n")" "$rounds"
done

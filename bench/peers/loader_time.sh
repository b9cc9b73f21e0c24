#!/usr/bin/env bash
# The dynamic loader's part of starting the show: from the exec of each program given until its
# first code (the libraries mapped and relocated, before any initialiser), as glibc's loader counts
# it (LD_DEBUG=statistics, in the processor's time-stamp cycles, turned into milliseconds), with the
# libraries loaded and the symbol relocations done. Nothing of the program's own runs in this time;
# the program is started with no display, so it ends at once. Runs are taken in turn.
#   bench/peers/loader_time.sh RUNS PROGRAM...   (prints min / median for each)
set -euo pipefail
runs=$1; shift
mhz=$(awk -F': ' '/^cpu MHz/ { print $2; exit }' /proc/cpuinfo)
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
for _ in $(seq 1 "$runs"); do
  n=0
  for program in "$@"; do
    n=$((n + 1))
    # The program's own figures are the first the loader prints.
    { DISPLAY= WAYLAND_DISPLAY= XDG_RUNTIME_DIR=$work LD_DEBUG=statistics "$program" /S 2>&1 >/dev/null || true; } |
      awk -v mhz="$mhz" '/total startup time in dynamic loader/ && !t { t = $(NF - 1) / mhz / 1000 }
                         /number of relocations:/ && !r { r = $NF }
                         END { printf "%.2f %s\n", t, r }' >> "$work/$n" || true
  done
done
n=0
for program in "$@"; do
  n=$((n + 1))
  libraries=$(ldd "$program" | wc -l)
  printf '%s: %s libraries, %s symbol relocations; loader %.2f ms min, %.2f ms median (%s runs)\n' "$program" "$libraries" \
    "$(awk 'NR == 1 { print $2 }' "$work/$n")" "$(cut -d' ' -f1 "$work/$n" | sort -n | head -1)" \
    "$(cut -d' ' -f1 "$work/$n" | median)" "$runs"
done

#!/usr/bin/env bash
# Holds every call between the layers' libraries to the layers' order: a library may use only
# what it defines itself, what the libraries below it define, and what lies outside the program
# (Qt, the C library, X11...). A static library is never linked on its own, so a call into a layer
# above would otherwise resolve silently when the executable is linked; this check makes it fail
# the build instead, naming the symbol and the two layers.
#   link-wall.sh NM LIBRARY... (bottom-up, one static library per layer)
# Prints each upward use as "library uses symbol, defined in higher-library", exits 1 when any.
set -euo pipefail
nm=${1:?usage: link-wall.sh NM LIBRARY...}; shift
[ $# -gt 0 ] || { echo "link-wall: no library given"; exit 1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Defined and undefined external symbols of each library, one mangled name a line, sorted.
libs=("$@")
for i in "${!libs[@]}"; do
  "$nm" --format=posix --defined-only --extern-only "${libs[$i]}" 2>/dev/null |
    awk 'NF >= 2 && $1 !~ /:$/ { print $1 }' | sort -u > "$work/defined.$i"
  "$nm" --format=posix --undefined-only "${libs[$i]}" 2>/dev/null |
    awk 'NF >= 2 && $1 !~ /:$/ { print $1 }' | sort -u |
    comm -23 - "$work/defined.$i" > "$work/undefined.$i"
  # What a layer below defines is reached the right way, even when a layer above has a copy too
  # (an instantiated template, an inline function kept out of line).
  if [ "$i" -gt 0 ]; then
    comm -23 "$work/undefined.$i" "$work/below.$(( i - 1 ))" > "$work/tmp" && mv "$work/tmp" "$work/undefined.$i"
    sort -u -m "$work/below.$(( i - 1 ))" "$work/defined.$i" > "$work/below.$i"
  else
    cp "$work/defined.$i" "$work/below.$i"
  fi
done

broken=0
for i in "${!libs[@]}"; do
  for (( j = i + 1; j < ${#libs[@]}; j++ )); do
    while IFS= read -r symbol; do
      [ -n "$symbol" ] || continue
      demangled=$(c++filt "$symbol" 2>/dev/null || echo "$symbol")
      echo "$(basename "${libs[$i]}") uses $demangled, defined in $(basename "${libs[$j]}"), a layer above"
      broken=1
    done < <(comm -12 "$work/undefined.$i" "$work/defined.$j")
  done
done
exit $broken

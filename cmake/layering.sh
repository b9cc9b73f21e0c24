#!/usr/bin/env bash
# Holds every include of a source tree to its layers: a file in folder F may include "G/..." (or
# <G/...>, when G is a folder of the tree: the compiler finds both forms the same way) only
# when G is F or is listed above F in LAYERS (bottom-up, one folder a line, # comments), and every
# folder that holds sources must be listed. A line "! HEADER FOLDER..." keeps HEADER to files of
# the folders named and of its own folder.
#   layering.sh [-q] SOURCE_ROOT     (-q: say nothing when every include keeps to the layers)
# Prints each broken include as file:line: include, and exits 1 when there is any.
set -euo pipefail
quiet=0
if [ "${1:-}" = -q ]; then quiet=1; shift; fi
root=${1:?usage: layering.sh [-q] SOURCE_ROOT}
[ -f "$root/LAYERS" ] || { echo "no LAYERS file in $root"; exit 1; }
mapfile -t layers < <(sed 's/#.*//' "$root/LAYERS" | awk 'NF && $1 != "!" { print $1 }')
declare -A only  # header -> " folder folder ... "
while read -r header folders; do
  only[$header]=" ${header%%/*} $folders "
done < <(sed 's/#.*//' "$root/LAYERS" | awk '$1 == "!" { $1 = ""; print }')
[ "${#layers[@]}" -gt 0 ] || { echo "LAYERS lists no folder"; exit 1; }
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

broken=0 checked=0
while IFS= read -r -d '' file; do
  relative=${file#"$root"/}
  folder=${relative%%/*}
  if [ "$folder" = "$relative" ]; then continue; fi  # build files at the top
  if [ -z "${rank[$folder]+set}" ]; then
    echo "$relative: its folder $folder is not listed in LAYERS"; broken=1; continue
  fi
  own=${rank[$folder]}
  while IFS=: read -r line form target; do
    to=${target%%/*}
    # <X/...> names a system or library header unless X is one of the tree's own folders.
    if [ "$form" = "<" ] && [ ! -d "$root/$to" ]; then continue; fi
    checked=$(( checked + 1 ))
    if [ -z "${rank[$to]+set}" ]; then
      echo "$relative:$line: includes \"$target\" from $to, which is not listed in LAYERS"; broken=1
    elif [ "${rank[$to]}" -gt "$own" ]; then
      echo "$relative:$line: includes \"$target\" from $to, a layer above $folder"; broken=1
    elif [ -n "${only[$target]+set}" ] && [[ "${only[$target]}" != *" $folder "* ]]; then
      echo "$relative:$line: includes \"$target\", which LAYERS keeps to:${only[$target]% }"; broken=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]*/' "$file" |
           sed 's/^\([0-9]*\):[^<"]*\([<"]\)\([^">]*\)[">].*/\1:\2:\3/')
done < <(find "$root" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0)

[ "$checked" -gt 0 ] || { echo "no include between folders was found under $root"; exit 1; }
[ "$quiet" = 1 ] || echo "layering: $checked includes between folders checked against ${#layers[@]} layers"
exit $broken

#!/usr/bin/env bash
# The layering check itself: a small tree with one include going up in each form ("..." and <...>),
# one into a folder that is not listed, one file in an unlisted folder and one include of a header kept to other folders
# must fail with each named; the same tree without them must pass.
set -euo pipefail
check=${1:?usage: catches.sh LAYERING_SCRIPT}
tree=$(mktemp -d); trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/low" "$tree/high" "$tree/stray"
printf 'low  # the floor\n# a comment line\n! low/Kept.h top\nhigh\ntop\n' > "$tree/LAYERS"
mkdir -p "$tree/top"; : > "$tree/low/Kept.h"
printf '#include "low/Kept.h"\n' > "$tree/top/E.cpp"
printf '#include "low/Kept.h"\n' > "$tree/low/F.cpp"
printf '#include "low/A.h"\n#include <vector>\n' > "$tree/low/A.cpp"
printf '#include <low/A.h>\n#include <sys/stat.h>\n#include <QtCore/QString>\n' > "$tree/low/G.cpp"
printf '#include "low/A.h"\n#include "high/B.h"\n' > "$tree/high/B.cpp"
: > "$tree/low/A.h"; : > "$tree/high/B.h"
"$check" "$tree" > "$tree/out" || { cat "$tree/out"; echo "FAIL: a clean tree was refused"; exit 1; }

printf '#include "high/B.h"\n' >> "$tree/low/A.cpp"
printf '#  include <high/B.h>\n' >> "$tree/low/G.cpp"
printf '  #include "nowhere/C.h"\n' >> "$tree/high/B.cpp"
printf '#include "low/A.h"\n' > "$tree/stray/D.cpp"
printf '#include "low/Kept.h"\n' >> "$tree/high/B.cpp"
if "$check" "$tree" > "$tree/out"; then cat "$tree/out"; echo "FAIL: broken includes passed"; exit 1; fi
for expected in 'low/A.cpp:3: includes "high/B.h" from high, a layer above low' \
                'low/G.cpp:4: includes "high/B.h" from high, a layer above low' \
                'high/B.cpp:3: includes "nowhere/C.h" from nowhere, which is not listed in LAYERS' \
                'stray/D.cpp: its folder stray is not listed in LAYERS' \
                'high/B.cpp:4: includes "low/Kept.h", which LAYERS keeps to: low top'; do
  grep -qxF "$expected" "$tree/out" || { cat "$tree/out"; echo "FAIL: missing: $expected"; exit 1; }
done
echo "layering check: ok"

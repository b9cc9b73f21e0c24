#!/usr/bin/env bash
# The build's wall between the layers (cmake/Layers.cmake), tried on a small tree of two layers
# built with the same rules: the clean tree builds; an include going up in either form, or a call
# into the layer above with no include at all (declared by hand), makes the build fail and names it.
#   wall.sh CMAKE_FOLDER
set -euo pipefail
rules=${1:?usage: wall.sh CMAKE_FOLDER}
tree=$(mktemp -d); trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/low" "$tree/src/high"
printf 'low\nhigh\n' > "$tree/src/LAYERS"
cat > "$tree/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(wall CXX)
include($rules/Layers.cmake)
gh_layers(\${CMAKE_CURRENT_SOURCE_DIR}/src)
add_executable(top main.cpp)
target_link_libraries(top PRIVATE \${GH_LAYER_TOP})
add_dependencies(top gh_link_wall)
CMAKE
echo 'gh_layer(low Low.cpp Low.h)' > "$tree/src/low/CMakeLists.txt"
echo 'gh_layer(high High.cpp High.h)' > "$tree/src/high/CMakeLists.txt"
echo 'int Low();' > "$tree/src/low/Low.h"
echo '#include "low/Low.h"
int Low() { return 1; }' > "$tree/src/low/Low.cpp"
echo 'int High();' > "$tree/src/high/High.h"
echo '#include "high/High.h"
#include "low/Low.h"
int High() { return Low() + 1; }' > "$tree/src/high/High.cpp"
echo '#include "high/High.h"
int main() { return High() == 2 ? 0 : 1; }' > "$tree/main.cpp"

build() {  # build: configure and build the tree; its output in $tree/out
  rm -rf "$tree/build"
  cmake -S "$tree" -B "$tree/build" -G Ninja > "$tree/out" 2>&1 && cmake --build "$tree/build" >> "$tree/out" 2>&1
}
build || { cat "$tree/out"; echo "FAIL: the clean tree did not build"; exit 1; }
"$tree/build/top" || { echo "FAIL: the clean tree's program gave the wrong answer"; exit 1; }

cp "$tree/src/low/Low.cpp" "$tree/Low.cpp.clean"
expect_refused() {  # expect_refused WHAT LINE: the build fails and its output holds LINE
  if build; then cat "$tree/out"; echo "FAIL: $1 was built"; exit 1; fi
  grep -qF "$2" "$tree/out" || { cat "$tree/out"; echo "FAIL: $1: the build did not say: $2"; exit 1; }
  cp "$tree/Low.cpp.clean" "$tree/src/low/Low.cpp"
}
printf '#include <high/High.h>\n' >> "$tree/src/low/Low.cpp"
expect_refused "an include going up" 'low/Low.cpp:3: includes "high/High.h" from high, a layer above low'
printf '#include "high/High.h"\n' >> "$tree/src/low/Low.cpp"
expect_refused "a quoted include going up" 'low/Low.cpp:3: includes "high/High.h" from high, a layer above low'
printf 'int High();\nint LowCallsUp() { return High(); }\n' >> "$tree/src/low/Low.cpp"
expect_refused "a call into the layer above" 'libgh_low.a uses High(), defined in libgh_high.a, a layer above'
build || { cat "$tree/out"; echo "FAIL: the mended tree did not build"; exit 1; }
echo "layering wall: ok"

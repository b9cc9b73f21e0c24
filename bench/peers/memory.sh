#!/usr/bin/env bash
# What the side-by-side show holds in memory, by kind: the same show as bench/peers/peers.sh (the
# photos, one-second slides, FullScreen 1, the plain cut) on the X server it runs under. Its peak is
# sampled every 4 ms by peak_moments (bench/peers/PeakMoments.cpp), which resets the process's
# high-water mark after each sample: it prints the peak, the moments that set it with the resident
# memory by kind at each, and the highest mark of each quarter second. At the end the resident
# memory by kind and the mappings of a megabyte or more (the screen-sized pictures among them), so
# each can be named.
#   cmake --build BUILD --target peers
#   scripts/with-xvfb --size 3840x2160 bench/peers/memory.sh BUILD
#   (GH_PEERS_PHOTOS for other photos, GH_PEERS_SECONDS, 10; GH_PEERS_PROGRAM another build)
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
program=${GH_PEERS_PROGRAM:-$build/src/glimmerhaven}
seconds=${GH_PEERS_SECONDS:-10}
photos=${GH_PEERS_PHOTOS:-$here/../../../shared/testdata/large-photos}
ls "$photos"/*.jpg > /dev/null 2>&1 || { echo "memory: no photos in $photos (GH_PEERS_PHOTOS)"; exit 1; }
photos=$(cd "$photos" && pwd)
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Glimmerhaven"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\nImageOrderRandom=0\nMouseSensitivity=1000\n' \
  "$photos" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

kinds() { awk '/^(Rss|RssAnon|RssFile|RssShmem):/ { printf "%s %d ", $1, $2 }' "/proc/$pid/status" 2>/dev/null; }
moments=$build/bench/peak_moments
[ -x "$moments" ] || { echo "memory: no $moments (cmake --build $1 --target peers)"; exit 1; }
"$program" /S > /dev/null 2>&1 &
pid=$!
"$moments" "$pid" "$seconds" > "$work/moments"
kill -0 "$pid" 2>/dev/null || { echo "memory: the show ended early"; cat "$work/moments"; exit 1; }
echo "show of the $(ls "$photos"/*.jpg | wc -l) photos of $photos, $seconds s, $(xdpyinfo | awk '/dimensions:/ { print $2; exit }')"
sed 's/^/  /' "$work/moments"
echo "  at the end                  $(kinds | awk '{ for (i = 1; i < NF; i += 2) printf "%s %.1f MB  ", $i, $(i + 1) / 1024 }')"
echo "  mappings of 1 MB or more resident at the end (resident, size, what):"
awk '/^[0-9a-f]+-[0-9a-f]+ / { split($1, a, "-"); name = $6; if (name == "") name = "[anonymous]"; size = 0 }
     /^Size:/ { size = $2 }
     /^Rss:/ { if ($2 >= 1024) printf "    %8.1f MB %8.1f MB  %s\n", $2 / 1024, size / 1024, name }' "/proc/$pid/smaps" | sort -rn

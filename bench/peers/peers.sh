#!/usr/bin/env bash
# The side-by-side run: Glimmerhaven and feh show the same photos on the same X server (run it under
# scripts/with-xvfb --size 1920x1080, or any other size: the figures are for the screen it finds),
# one-second slides, stretched to the screen, plain cut, watched by the same screen sampler, rounds
# taken in turn, with the X server's own memory watched as well (what the show's windows and
# pictures cost it). Prints each figure as a ratio against feh, with its goal.
#   bench/peers/peers.sh BUILD      (GH_PEERS_SECONDS per round, 20; GH_PEERS_ROUNDS, 3;
#                                    GH_PEERS_PROGRAM another build of the show to measure)
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
program=${GH_PEERS_PROGRAM:-$build/src/glimmerhaven}
sampler=$build/bench/screen_sampler
seconds=${GH_PEERS_SECONDS:-20}
rounds=${GH_PEERS_ROUNDS:-3}
command -v feh > /dev/null || { echo "peers: feh is not installed (scripts/install-bench-deps installs it)"; exit 1; }
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

shared=${GH_PEERS_PHOTOS:-$here/../../../shared/testdata/large-photos}
if ls "$shared"/*.jpg > /dev/null 2>&1; then
  photos=$(cd "$shared" && pwd)
  echo "photos: the $(ls "$photos"/*.jpg | wc -l) of $photos"
else
  photos=$work/photos
  mkdir -p "$photos"
  "$build/bench/peer_photos" "$photos"
  echo "photos: $(ls "$photos"/*.jpg | wc -l) generated (3 to 12 megapixels, two turned by EXIF)"
fi
files=("$photos"/*.jpg)

# The floors, in the same run: djpeg decoding each photo in full (what a slide's CPU is divided by),
# and djpeg asked for the scale and shortcuts the show asks libjpeg-turbo for at this screen size:
# the decoder's own share of a slide, which no work around the decoder can go below.
read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2]; exit }')
[ -n "${width:-}" ] || { echo "peers: no X server to measure on (DISPLAY=${DISPLAY:-})"; exit 1; }
floors=$("$build/bench/decoder_floor" "$width" "$height" 3 "${files[@]}")
read -r djpeg_each floor_each <<< "$floors"

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Glimmerhaven"
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\nImageOrderRandom=0\nMouseSensitivity=1000\n' \
  "$photos" > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

# The X server's resident memory while a round runs: its rise over what it held before the round.
xserver=$(cat "/tmp/.X${DISPLAY#:}-lock" 2>/dev/null | tr -dc 0-9)
xserver_rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$xserver/status" 2>/dev/null || echo 0; }
watch_xserver() {  # OUT: the peak of the X server's RSS in kB, noted until killed
  local peak=0 now
  while :; do
    now=$(xserver_rss)
    if [ "${now:-0}" -gt "$peak" ]; then peak=$now; echo "$peak" > "$1"; fi
    sleep 0.05
  done
}

round() {  # who: prints the sampler's line, then the X server's rise in kB
  local before watcher
  before=$(xserver_rss); echo "${before:-0}" > "$work/xpeak"
  watch_xserver "$work/xpeak" & watcher=$!
  case $1 in
    ours) "$program" /S > /dev/null 2>&1 & ;;
    feh) feh --fullscreen --slideshow-delay 1 --zoom fill --auto-rotate --hide-pointer --quiet "${files[@]}" > /dev/null 2>&1 & ;;
  esac
  pid=$!
  "$sampler" "$pid" "$seconds" | tr '\n' ' '
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  kill "$watcher" 2>/dev/null || true; wait "$watcher" 2>/dev/null || true
  echo "xrise_kb=$(( $(cat "$work/xpeak") - ${before:-0} ))"
}

: > "$work/ours"; : > "$work/feh"
for r in $(seq 1 "$rounds"); do
  round ours >> "$work/ours"
  round feh >> "$work/feh"
done

# Over all rounds: slides after the first, the time and CPU between the first and the last, the peak.
summary() {
  sed 's/[a-z_]*=//g' "$1" | awk '{n += $1 - 1; t += $3 - $2; c += $5 - $4; if ($6 > p) p = $6; if ($7 > x) x = $7}
    END {if (n < 1) {print "0 0 0 0 0 0"; exit} printf "%d %.5f %.5f %.5f %d %d\n", n, t / n, c / n, c / t, p, x}'
}
read -r ours_n ours_period ours_cpu ours_cores ours_peak ours_xrise < <(summary "$work/ours")
read -r feh_n feh_period feh_cpu feh_cores feh_peak feh_xrise < <(summary "$work/feh")
[ "$ours_n" -gt 0 ] && [ "$feh_n" -gt 0 ] || { echo "peers: a program showed no slides (ours $ours_n, feh $feh_n)"; exit 1; }

awk -v on="$ours_n" -v op="$ours_period" -v oc="$ours_cpu" -v ol="$ours_cores" -v ok="$ours_peak" \
    -v fn="$feh_n" -v fp="$feh_period" -v fc="$feh_cpu" -v fl="$feh_cores" -v fk="$feh_peak" -v d="$djpeg_each" -v fl0="$floor_each" \
    -v ox="$ours_xrise" -v fx="$feh_xrise" -v w="$width" -v h="$height" \
    -v rounds="$rounds" -v secs="$seconds" 'BEGIN {
  printf "side by side with feh, %d rounds of %d s, %d x %d; slides seen: ours %d, feh %d; djpeg %.1f ms a photo\n", rounds, secs, w, h, on, fn, d * 1000
  printf "  %-36s %14s %14s %10s  %s\n", "figure", "Glimmerhaven", "feh", "ours/feh", "goal"
  # The verdicts are worked out first: a ">" among the arguments of printf reads as a redirection.
  over = (op - 1) * 100; if (over < 0) over = -over
  drift = ""; if (over > 3) drift = "  over goal"
  cpu = ""; if (oc / d > 0.9) cpu = "  over goal"
  loop = ""; if (ol / fl > 0.5) loop = "  over goal"
  peak = ""; if (ok > fk) peak = "  over goal"
  printf "  %-36s %+13.1f%% %+13.1f%% %10s  within 3 %%%s\n", "slide period drift", (op - 1) * 100, (fp - 1) * 100, "", drift
  printf "  %-36s %13.2fx %13.2fx %9.2fx  at most 0.9x djpeg%s\n", "CPU per slide, as a multiple of djpeg", oc / d, fc / d, oc / fc, cpu
  printf "  %-36s %13.2fx %14s %10s  (djpeg at the scales the show decodes at)\n", "  of it libjpeg-turbo, at the least", fl0 / d, "", ""
  printf "  %-36s %9.3f core %9.3f core %9.2fx  at most 0.5x feh%s\n", "CPU of the looping show", ol, fl, ol / fl, loop
  printf "  %-36s %11.1f MB %11.1f MB %9.2fx  at most 1x feh (stretch 0.75x)%s\n", "peak RSS", ok / 1024, fk / 1024, ok / fk, peak
  xr = "n/a"; if (fx > 0) xr = sprintf("%.2fx", ox / fx)
  printf "  %-36s %11.1f MB %11.1f MB %10s  (what the windows and pictures cost the X server)\n", "  X server'"'"'s rise while it runs", ox / 1024, fx / 1024, xr
}'

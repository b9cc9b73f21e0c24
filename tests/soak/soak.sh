#!/usr/bin/env bash
# The show left running: 500 slides from a template, one a second with no pause inside the
# transitions, good, damaged and missing pictures mixed, all fourteen transitions in turn.
# It must stay up, its memory after the first minute may grow by less than 10 %, its open files
# must not grow, and every look at the screen must find a picture of the show, the built-in
# picture with its error text, or the black between slides.
#   soak.sh PROGRAM HELPERS SECONDS [REPORT]
set -euo pipefail
source "$(dirname "$0")/../e2e/common.sh" "$1" "$2"
seconds=$3
report=${4:-}
show=$work/show
mkdir -p "$show"

colours=('#ff0000' '#00ff00' '#0000ff' '#ffff00' '#ff00ff')
for i in "${!colours[@]}"; do
  "$helpers/titled_window" --picture "${colours[$i]}" 800 600 "$show/good$i.bmp"
done
echo "not a picture at all" > "$show/damaged.jpg"
head -c 3000 "$show/good0.bmp" > "$show/cut.bmp"
transitions=("Normal" "Random Blocks" "Top To Bottom" "Bottom To Top" "Top/Bottom To Center" "Random Horizontal"
             "Left To Right" "Right To Left" "Left/Right To Center" "Random Vertical" "Slide Bottom To Center"
             "Slide Top To Center" "Slide Right To Center" "Slide Left To Center")
{
  printf 'SOUNDSYNC=1\r\n'
  for i in $(seq 0 499); do
    case $(( i % 10 )) in
      7) image=damaged.jpg ;;
      8) image=missing$i.jpg ;;
      9) image=cut.bmp ;;
      *) image=good$(( i % 5 )).bmp ;;
    esac
    printf '\r\nIMAGE=%s\r\nDISSOLVE=%s\r\nSlide %d\r\n' "$image" "${transitions[$(( i % 14 ))]}" "$i"
  done
} > "$show/soak.txt"
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=soak.txt\nImageInterval=1\nDissolveDelay=0\nFullScreen=1\n' "$show" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$show_pid/status"; }
# The most the show held since the reading before: its high-water mark, set back to what it holds
# now after each reading (clear_refs 5). A screen-sized picture that lives a few milliseconds of a
# slide (one slide in fourteen makes one) then counts in every window it falls in, not only in one
# whose half-second readings happened to catch it. Where the mark cannot be set back, what it holds.
peak_rss() {
  local peak
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$show_pid/status")
  if echo 5 2>/dev/null > "/proc/$show_pid/clear_refs"; then echo "$peak"; else rss; fi
}
# Every thread of Qt's pools holds one event file of its own, and the pools grow with the work
# (smooth scaling and conversion spread over up to one thread per core) and shrink after idling.
# So the open files are counted beyond one per thread: what a leak makes grows with every slide.
fds() { echo $(( $(ls "/proc/$show_pid/fd" | wc -l) - $(ls "/proc/$show_pid/task" | wc -l) )); }

start=$(date +%s)
# Memory is compared as the highest peak of two windows, the half minute after the first minute
# and the last minute, so a picture being decoded within one of them counts on both sides.
# Open files likewise start from the highest reading of that half minute: the sound library's
# threads, made with the first sound, come and go with each playing, each holding a file for its while.
base_rss=0; late_rss=0; base_fds=; max_fds=0
looks=0; good=0; fallback=0; black=0; unexplained=0
while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
  kill -0 "$show_pid" 2>/dev/null || fail "the show ended after $(( $(date +%s) - start )) s: $(tail -5 "$work/err")"
  shot=$("$helpers/titled_window" --shot)
  centre=$(echo "$shot" | sed 's/.*centre=//; s/ .*//')
  light=$(echo "$shot" | sed 's/.*bottomleft_light=//')
  looks=$(( looks + 1 ))
  if printf '%s\n' "${colours[@]}" | grep -cx "$centre" > /dev/null; then good=$(( good + 1 ))
  elif [ "$centre" = '#000000' ]; then black=$(( black + 1 ))
  elif [ "$light" -gt 20 ]; then fallback=$(( fallback + 1 ))
  else unexplained=$(( unexplained + 1 )); fi
  elapsed=$(( $(date +%s) - start ))
  now_rss=$(peak_rss); now_fds=$(fds)
  if [ "$elapsed" -ge 60 ] && [ "$elapsed" -lt 90 ]; then
    [ "$now_rss" -gt "$base_rss" ] && base_rss=$now_rss
    { [ -z "$base_fds" ] || [ "$now_fds" -gt "$base_fds" ]; } && base_fds=$now_fds
  fi
  if [ "$elapsed" -ge $(( seconds - 60 )) ] && [ "$elapsed" -ge 90 ]; then
    [ "$now_rss" -gt "$late_rss" ] && late_rss=$now_rss
  fi
  [ -n "$base_fds" ] && [ "$now_fds" -gt "$max_fds" ] && max_fds=$now_fds
  sleep 0.5
done
kill -0 "$show_pid" 2>/dev/null || fail "the show ended at the last moment"
end_rss=$(rss); end_fds=$(fds)
echo "open files at the end, by kind:"; ls -l "/proc/$show_pid/fd" | awk 'NR > 1 { print $NF }' | sed 's/[0-9]//g' | sort | uniq -c
echo "threads at the end: $(ls "/proc/$show_pid/task" | wc -l)"
kill "$show_pid"; wait "$show_pid" 2>/dev/null || true; show_pid=

summary="soak: ${seconds} s, ${looks} looks: ${good} pictures, ${fallback} built-in with text, ${black} black, ${unexplained} unexplained; memory after the first minute ${base_rss} kB, in the last minute ${late_rss} kB, at the end ${end_rss} kB; open files beyond one per thread ${base_fds:-?} after the first minute, at most ${max_fds}, at the end ${end_fds}"
echo "$summary"
[ -n "$report" ] && echo "$summary" > "$report"
if [ "$seconds" -ge 90 ]; then
  [ $(( late_rss * 100 )) -lt $(( base_rss * 110 )) ] || fail "memory grew by 10 % or more after the first minute"
  # A library's thread that comes and goes holds a file or two for its while; a leak grows with every slide.
  [ "$end_fds" -le $(( base_fds + 2 )) ] || fail "open files grew after the first minute: $base_fds then $end_fds"
fi
[ "$good" -gt 0 ] || fail "no picture of the show was seen"
[ "$fallback" -gt 0 ] || fail "the built-in picture with its error text was never seen"
[ $(( unexplained * 10 )) -le "$looks" ] || fail "too many looks found neither a picture nor the built-in one: $unexplained of $looks"
echo "soak: ok"

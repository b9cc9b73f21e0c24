#!/usr/bin/env bash
# Every screen its own show (Screens=1, the default), on one wide X screen cut into monitors: two
# monitors each show their own slide (in order, screen k shows the slide k after the first screen's,
# so it starts at slide k) while the lock holds the keyboard; a monitor plugged in during the show
# gets slides of its own, and one taken away leaves the others going; a click on another screen ends
# the show; shuffled on three monitors no two show the same picture. Then one show across all three
# (Screens=2). The shuffled three are left as a screenshot in the folder given as the third
# argument, if any.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
xrandr --setmonitor left 1280/338x1024/270+0+0 screen > /dev/null
xrandr --setmonitor middle 1280/338x1024/270+1280+0 none > /dev/null
mkdir -p "$work/show" "$work/across"
colours=('#ff0000' '#00ff00' '#0000ff' '#ffff00' '#00ffff' '#ff00ff')
for i in "${!colours[@]}"; do
  "$helpers/titled_window" --picture "${colours[$i]}" 640 512 "$work/show/$i.bmp"
done
conf=$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf
settings() {  # EXTRA LINES: a folder show of the six colours, stretched, plain cuts
  printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=2\nFullScreen=1\nKeepProportions=0\nDissolveType=Normal\n%s' \
    "$work/show" "$1" > "$conf"
}
at() { "$helpers/titled_window" --at "$1" 512; }
screens() {  # the colours at the middle of each monitor that is set
  local out="" x
  for x in "$@"; do out="$out $(at "$x")"; done
  echo "${out# }"
}
shows() { [ "$(screens 640 1920)" = "$1" ]; }
keyboard_held() { grep -c '^keyboard=AlreadyGrabbed ' <<< "$("$helpers/grab_input" --try)" > /dev/null; }

# In order on two monitors: red | green, then green | blue.
settings ''
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
poll 15 shows '#ff0000 #00ff00' || fail "two monitors: $(screens 640 1920) (red and green expected)"
keyboard_held || fail "the keyboard is not held while the show runs on two screens"
poll 10 shows '#00ff00 #0000ff' || fail "after a tick: $(screens 640 1920) (green and blue expected)"
"$helpers/titled_window" --shot "$work/two.png" > /dev/null
# A third monitor plugged in during the show shows a slide of its own, not black, not a neighbour's.
own_third() {
  local s
  read -r -a s <<< "$(screens 640 1920 3200)"
  [ "${s[2]}" != '#000000' ] && [ "${s[2]}" != '#336699' ] && [ "${s[2]}" != "${s[0]}" ] && [ "${s[2]}" != "${s[1]}" ] &&
    [ "${s[0]}" != "${s[1]}" ]
}
xrandr --setmonitor right 1280/338x1024/270+2560+0 none > /dev/null
poll 15 own_third || fail "a monitor plugged in got no slides of its own: $(screens 640 1920 3200)"
# A monitor taken away: its window goes, the show goes on with its slides on the other two.
xrandr --delmonitor right > /dev/null
two_pictures() {
  local s
  read -r -a s <<< "$(screens 640 1920)"
  [[ " ${colours[*]} " == *" ${s[0]} "* ]] && [[ " ${colours[*]} " == *" ${s[1]} "* ]] && [ "${s[0]}" != "${s[1]}" ]
}
sleep 2.5
poll 10 two_pictures || fail "after a monitor went: $(screens 640 1920)"
kill -0 "$show_pid" 2>/dev/null || fail "the show ended when a monitor went"
xrandr --setmonitor right 1280/338x1024/270+2560+0 none > /dev/null
poll 15 own_third || fail "a monitor plugged in again got no slides of its own: $(screens 640 1920 3200)"
xdotool mousemove 3000 500 click 1
ended "$show_pid" 5 || fail "a click on the third screen did not end the show"
show_pid=

# Shuffled on three monitors: every look shows three different pictures, and they change.
settings 'ImageOrderRandom=1
ImageInterval=1
'
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
three_pictures() {
  local s
  read -r -a s <<< "$(screens 640 1920 3200)"
  for c in "${s[@]}"; do [[ " ${colours[*]} " == *" $c "* ]] || return 1; done
}
poll 15 three_pictures || fail "shuffled: $(screens 640 1920 3200) (three pictures expected)"
seen=""
for _ in $(seq 1 30); do
  read -r -a s <<< "$(screens 640 1920 3200)"
  if [ "${s[0]}" = "${s[1]}" ] || [ "${s[1]}" = "${s[2]}" ] || [ "${s[0]}" = "${s[2]}" ]; then
    fail "two screens show the same picture: ${s[*]}"
  fi
  seen="$seen ${s[*]}"
  sleep 0.2
done
[ "$(tr ' ' '\n' <<< "$seen" | sort -u | grep -c '#')" -ge 4 ] || fail "the shuffled screens did not change: $seen"
"$helpers/titled_window" --shot-all "$work/three.png" > /dev/null
if [ -n "${3:-}" ]; then mkdir -p "$3"; cp "$work/three.png" "$3/every-screen.png"; fi
kill "$show_pid"; wait "$show_pid" 2>/dev/null || true
show_pid=

# One show across all three: a picture as wide as all of them, red, green and blue thirds.
python3 - "$work/across/a.bmp" <<'PY'
import struct, sys
w, h = 3840, 1024
row = b''.join(bytes((b, g, r)) for x in range(w) for (r, g, b) in [((255, 0, 0), (0, 255, 0), (0, 0, 255))[x * 3 // w]])
with open(sys.argv[1], 'wb') as f:
    f.write(b'BM' + struct.pack('<IHHI', 54 + len(row) * h, 0, 0, 54))
    f.write(struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(row) * h, 2835, 2835, 0, 0))
    f.write(row * h)
PY
printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nFullScreen=1\nKeepProportions=0\nDissolveType=Normal\nScreens=2\n' \
  "$work/across" > "$conf"
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
across() { [ "$(screens 640 1920 3200)" = '#ff0000 #00ff00 #0000ff' ]; }
poll 15 across || fail "one show across the screens: $(screens 640 1920 3200) (red, green, blue expected)"
keyboard_held || fail "the keyboard is not held while the show runs across the screens"
kill "$show_pid"; wait "$show_pid" 2>/dev/null || true
show_pid=
echo "every screen: ok"

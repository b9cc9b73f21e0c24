#!/usr/bin/env bash
# Files that keep open() waiting, in a Folder Mode show: a FIFO named like a picture (open() waits
# for a writer for ever) and a picture another user holds a write lease on (open() waits up to the
# 45 s the lease takes to break), and the same two as slides' sounds. The show goes on past them
# (the pictures with their messages) and obeys a key within 1 s each time; the picture beside them
# still shows.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
command -v setpriv > /dev/null && [ -x /usr/bin/python3 ] || fail "setpriv (util-linux) and /usr/bin/python3 are needed to hold a lease as another user"
# The leased file belongs to nobody, in a folder nobody can enter.
shared=$(mktemp -d /tmp/glimmerhaven-lease-XXXXXX)
chmod 755 "$shared"
lease_pid=
trap 'cleanup; [ -n "$lease_pid" ] && kill "$lease_pid" 2>/dev/null; rm -rf "$shared"' EXIT

"$helpers/titled_window" --picture '#00ff00' 400 300 "$shared/a-good.png"
mkfifo "$shared/b-fifo.jpg"
cp "$(dirname "$0")/../data/pictures/formats/quarters.png" "$shared/c-leased.png"
# Sounds of a template, outside the folder's pictures: one leased, one a FIFO.
mkdir "$shared/sounds"
cp "$(dirname "$0")/../data/sounds/tone-1500ms.wav" "$shared/sounds/leased.wav"
cp "$(dirname "$0")/../data/sounds/tone-3s.mp3" "$shared/sounds/leased.mp3"
mkfifo "$shared/sounds/fifo.mp3"
mkfifo "$shared/sounds/fifo.wav"
chown nobody "$shared/c-leased.png" "$shared/sounds/leased.wav" "$shared/sounds/leased.mp3"
# The lease holder ignores the break signal, so the lease holds for the whole break time.
setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/python3 -c '
import fcntl, signal, sys, time
signal.signal(signal.SIGIO, signal.SIG_IGN)
held = [open(name, "r+b") for name in sys.argv[1:]]
for f in held:
    fcntl.fcntl(f.fileno(), fcntl.F_SETLEASE, fcntl.F_WRLCK)
print("leased", flush=True)
time.sleep(120)' "$shared/c-leased.png" "$shared/sounds/leased.wav" "$shared/sounds/leased.mp3" > "$work/lease.out" 2> "$work/lease.err" &
lease_pid=$!
poll 10 grep -q leased "$work/lease.out" || fail "no lease was taken: $(cat "$work/lease.err")"

printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nDissolveType=Normal\nIgnoreMouse=1\n' "$shared" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
for round in 1 2 3; do
  "$program" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  wait_for "Screen Saver Main Form"
  # The good picture still shows between the two that cannot be opened.
  [ $round -eq 1 ] && { wait_colour 10 $((width / 2)) $((height / 2)) '#00ff00' || fail "the good picture was not seen"; }
  # Into the slides past the first: each round ends at another point of the list.
  sleep $((round + 1))
  kill -0 $show_pid 2>/dev/null || fail "round $round: the show ended by itself: $(cat "$work/err")"
  start=$(date +%s%N)
  xdotool key space
  ended $show_pid 1 || fail "round $round: the show did not end within 1 s of a key"
  end=$(date +%s%N)
  show_pid=
  echo "round $round: ended $(( (end - start) / 1000000 )) ms after the key"
done
# A template whose slides' sounds are the leased file and the FIFO: the sound system would open
# them on the show's thread.
: > "$work/sounds.txt"
printf 'SOUNDSYNC=1\r\n' >> "$work/sounds.txt"
for sound in leased.wav fifo.wav leased.mp3 fifo.mp3; do
  printf '\r\nIMAGE=%s/a-good.png\r\nSOUND=%s/sounds/%s\r\n' "$shared" "$shared" $sound >> "$work/sounds.txt"
done
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=sounds.txt\nImageInterval=1\nDissolveType=Normal\nIgnoreMouse=1\n' "$work" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
"$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
wait_for "Screen Saver Main Form"
sleep 5
kill -0 $show_pid 2>/dev/null || fail "sounds: the show ended by itself: $(cat "$work/err")"
start=$(date +%s%N)
xdotool key space
ended $show_pid 1 || fail "sounds: the show did not end within 1 s of a key"
end=$(date +%s%N)
show_pid=
echo "sounds: ended $(( (end - start) / 1000000 )) ms after the key"
kill -0 $lease_pid 2>/dev/null || fail "the lease holder was gone before the end: the lease did not hold"
echo "blocking_files: ok"

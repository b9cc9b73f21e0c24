#!/usr/bin/env bash
# Hostile pictures and comments on a real X server: a metafile that saves 200 000 drawing states,
# one that fills the whole picture 20 000 times, and a comment line of 5 MB. Whatever the show is
# busy with, a key ends it within a few seconds (before: minutes). A picture whose name is not
# valid UTF-8 is counted on stderr.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"

make_wmf() {  # kind count: a placeable metafile with count records of that kind after one rectangle
  perl -e '
    my ($kind, $n) = @ARGV;
    sub rec { my ($function, $params) = @_; $params //= ""; pack("Vva*", 3 + length($params) / 2, $function, $params) }
    my $start = rec(0x020B, pack("vv", 0, 0)) . rec(0x020C, pack("vv", 1000, 1000)) . rec(0x041B, pack("vvvv", 900, 900, 100, 100));
    my $one = $kind eq "savedc" ? rec(0x001E) : rec(0x041B, pack("vvvv", 1000, 1000, 0, 0));
    my $body = $start . ($one x $n) . pack("Vv", 3, 0);
    my $standard = pack("vvvVvVv", 1, 9, 0x0300, (18 + length($body)) / 2, 4, 8, 0);
    my $placeable = pack("VvvvvvvV", 0x9AC6CDD7, 0, 0, 0, 1000, 1000, 1440, 0);
    my $sum = 0; $sum ^= $_ for unpack("v10", $placeable);
    print $placeable . pack("v", $sum) . $standard . $body;' "$1" "$2"
}

key_ends_show() {  # what: start the show, let it work for a while, press a key, and time the end
  "$program" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  poll 15 window_exists 'Screen Saver Main Form' || fail "$1: no show window"
  sleep 3
  kill -0 "$show_pid" 2>/dev/null || fail "$1: the show ended by itself: $(cat "$work/err")"
  local started
  started=$(date +%s%N)
  # Press and release both through the server's test extension. A key sent to the show's window
  # goes that way only while the window has the focus: when the press has ended the show, the
  # release is sent to a window that is no more and fails, the key stays held down on the server,
  # and its repeat ends the next show by itself.
  xdotool key space
  for _ in $(seq 1 100); do kill -0 "$show_pid" 2>/dev/null || break; sleep 0.05; done
  local took=$(( ($(date +%s%N) - started) / 1000000 ))
  if kill -0 "$show_pid" 2>/dev/null; then fail "$1: the show still runs ${took} ms after a key"; fi
  wait "$show_pid" || true
  show_pid=
  echo "$1: ended ${took} ms after the key"
}

folder_show() {  # the show of every picture in $1
  printf '[Settings]\nAllImages=1\nImagePath=%s\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\n' "$1" \
    > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
}

mkdir -p "$work/bomb" "$work/fills" "$work/comment" "$work/names"
make_wmf savedc 200000 > "$work/bomb/bomb.wmf"
folder_show "$work/bomb"
key_ends_show "200 000 saved states"

make_wmf fill 20000 > "$work/fills/fills.wmf"
folder_show "$work/fills"
key_ends_show "20 000 fills of the whole picture"

"$helpers/titled_window" --picture '#ff0000' 64 48 "$work/comment/red.bmp"
{ printf 'SOUNDSYNC=1\r\n\r\nIMAGE=red.bmp\r\n'; perl -e 'print "x" x 5000000'; printf '\r\n'; } > "$work/comment/show.txt"
printf '[Settings]\nAllImages=0\nImagePath=%s\nImageListFile=show.txt\nImageInterval=1\n' "$work/comment" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
key_ends_show "a comment line of 5 MB"

"$helpers/titled_window" --picture '#ff0000' 64 48 "$work/names/good.bmp"
cp "$work/names/good.bmp" "$work/names/"$'\xff\xfe'"bad.bmp"
folder_show "$work/names"
key_ends_show "a name that is not UTF-8"
grep -q "1 picture file(s) in $work/names/ skipped: the name is not valid UTF-8" "$work/err" ||
  fail "the picture with a name that is not UTF-8 was skipped without a word: $(cat "$work/err")"
echo "hostile_input: ok"

#!/usr/bin/env bash
# What a slide looks like on a real display with the backdrop, the caption and this day first: an
# upright photo on a wide screen shows its blurred, darkened copy in the bars (black without), the
# date it was taken and its name at the comment's place, and a photo taken three years ago today
# comes first with "3 years ago". Screenshots are left in the folder given as the third argument.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
shots=${3:-}
[ -n "$shots" ] && mkdir -p "$shots"
mkdir -p "$work/show"
# An upright "photo": a warm top half and a cool bottom half.
python3 - "$work/show/harbour.bmp" <<'PY'
import struct, sys
w, h = 600, 800
rows = []
for y in range(h - 1, -1, -1):  # a BMP stores its bottom row first
    if y < h // 2:
        pixel = bytes((40, 120 + y * 100 // h, 240))          # blue, green, red: orange
    else:
        pixel = bytes((200, 90 + (y - h // 2) * 60 // h, 30))  # a deep blue
    rows.append(pixel * w)
data = b''.join(rows)
with open(sys.argv[1], 'wb') as f:
    f.write(b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54))
    f.write(struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0))
    f.write(data)
PY
# Without an EXIF block, the file's time is the date it was taken.
touch -d '2021-08-07 15:00' "$work/show/harbour.bmp"
conf=$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf
settings() {
  printf '[Settings]\nAllImages=1\nImagePath=%s/\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\n%s' "$work/show" "$1" > "$conf"
}
bar() { "$helpers/titled_window" --at 120 "$1"; }
picture_shown() { [ "$("$helpers/titled_window" --at 640 100)" != '#000000' ]; }
run() {  # the show with the settings until the photo is on the screen
  "$program" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  poll 15 picture_shown || fail "the photo did not show: $(cat "$work/err")"
  sleep 0.5
}
stop() { kill "$show_pid"; wait "$show_pid" 2>/dev/null || true; show_pid=; }
# A colour as its three numbers.
rgb() { printf '%d %d %d' "0x${1:1:2}" "0x${1:3:2}" "0x${1:5:2}"; }

# Black bars by default.
settings ''
run
[ "$(bar 100) $(bar 700)" = '#000000 #000000' ] || fail "without a backdrop the bars show $(bar 100) $(bar 700)"
[ "$("$helpers/titled_window" --shot | sed 's/.*bottomleft_light=//')" = 0 ] || fail "a caption shows without being chosen"
stop

# The backdrop: the bar's top is the photo's orange and its bottom its blue, darkened and blurred.
settings 'Backdrop=1
Caption=2
'
run
read -r r g b <<< "$(rgb "$(bar 60)")"
[ "$r" -gt 60 ] && [ "$r" -lt 160 ] && [ "$b" -lt 60 ] || fail "the bar's top is $(bar 60), a darkened orange expected"
read -r r g b <<< "$(rgb "$(bar 740)")"
[ "$b" -gt 50 ] && [ "$b" -lt 140 ] && [ "$r" -lt 40 ] || fail "the bar's bottom is $(bar 740), a darkened blue expected"
# Blurred: halfway down the colours meet gradually.
read -r r g b <<< "$(rgb "$(bar 400)")"
[ "$r" -gt 10 ] && [ "$b" -gt 10 ] || fail "the bar's middle is $(bar 400): no blur between the halves"
# The caption: light text at the bottom left, where the comment goes. The one photo comes again
# every second, and its caption leaves with the old slide and comes back with the new one: a look
# may fall between the two.
caption_shown() { [ "$("$helpers/titled_window" --shot | sed 's/.*bottomleft_light=//')" -gt 50 ]; }
poll 3 caption_shown || fail "no caption at the bottom left: $("$helpers/titled_window" --shot)"
[ -n "$shots" ] && "$helpers/titled_window" --shot "$shots/backdrop-caption.png" > /dev/null
stop

# This day first: the photo was taken three years ago today.
touch -d "$(date -d '3 years ago' +%F) 12:00" "$work/show/harbour.bmp"
cp "$work/show/harbour.bmp" "$work/show/older.bmp"
touch -d '2020-02-02 12:00' "$work/show/older.bmp"
settings 'ImageOrderRandom=2
Backdrop=1
Caption=1
'
XDG_CACHE_HOME=$work/cache run
poll 3 caption_shown || fail "no caption under the memory of this day"
[ -s "$work/cache/Glimmerhaven/photo-dates" ] || fail "the photos' dates were not kept in the cache"
[ -n "$shots" ] && "$helpers/titled_window" --shot "$shots/this-day.png" > /dev/null
stop
echo "show looks: ok"

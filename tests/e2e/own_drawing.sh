#!/usr/bin/env bash
# The show window draws itself on an X server: with a comment and the hold mark over the picture it
# holds one shared picture of the screen's size (Picture1's) and no store of Qt's for the window
# beside it, and what it shows is right (the picture, the comment at the bottom left, the mark).
# Once the password prompt has been up the window is painted through Qt, and still shows the same.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
pam_wrapper=$(cd "$(dirname "$0")/../../scripts" && pwd)/with-pam-wrapper
mkdir -p "$work/show"
"$helpers/titled_window" --picture '#00ff00' 640 480 "$work/show/green.bmp"
printf 'IMAGE=green.bmp\r\nA comment^on two lines\r\n' > "$work/show/show.txt"
printf '[Settings]\nAllImages=0\nImagePath=%s/\nImageListFile=show.txt\nImageInterval=1\nDissolveType=Normal\n' "$work/show" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"
printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n' > "$XDG_CONFIG_HOME/Glimmerhaven/desktop.conf"
read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2]; exit }')
screen_kb=$(( width * height * 4 / 1024 ))

"$pam_wrapper" "$program" /S > "$work/out" 2> "$work/err" &
show_pid=$!
shot() { "$helpers/titled_window" --shot; }
comment_shown() { local s; s=$(shot); [[ $s == *centre=#00ff00* ]] && [ "$(sed 's/.*bottomleft_light=//' <<< "$s")" -gt 20 ]; }
poll 15 comment_shown || fail "the picture and its comment were not seen: $(shot)"
xdotool key Pause
marked() { [ "$("$helpers/titled_window" --at $(( width - 42 )) 36)" = '#ffffff' ]; }
poll 3 marked || fail "no hold mark after Pause"
# The show itself, under the PAM wrapper's shell.
program_pid() {
  local pid=$1 child
  [ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$program")" ] && { echo "$pid"; return; }
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do program_pid "$child"; done
}
pid=$(program_pid "$show_pid" | head -n 1)
[ -n "$pid" ] || fail "the show's process was not found"
# Mappings as large as the screen, shared with the X server: Picture1's image, and Qt's store if
# the window were painted through Qt.
screen_sized() {
  awk -v kb="$screen_kb" '/^[0-9a-f]+-[0-9a-f]+ / { name = $6 } /^Size:/ { if ($2 >= kb && name ~ /^\/(SYSV|memfd)/) print name }' \
    "/proc/$pid/smaps"
}
shared=$(screen_sized)
[ "$(grep -c . <<< "$shared")" -eq 1 ] || fail "the show holds other than one shared picture of the screen: $(tr '\n' ' ' <<< "$shared")"
[[ $shared == /SYSV* ]] || fail "the one shared picture is not Picture1's shared image: $shared"
"$helpers/titled_window" --shot "$work/before.png" > /dev/null

# The prompt is Qt's: it comes and goes, and the screen shows what it showed before, pixel for pixel.
xdotool key Escape
prompt_up() { [ "$("$helpers/titled_window" --at $(( width / 2 )) $(( height / 2 )))" = '#202028' ]; }
poll 5 prompt_up || fail "no password prompt"
xdotool key Escape
same() { [ "$("$helpers/titled_window" --compare "$work/before.png" 0 0)" = 0 ]; }
poll 5 same || fail "after the prompt the screen differs in $("$helpers/titled_window" --compare "$work/before.png" 0 0) pixels"
echo "own_drawing: ok"

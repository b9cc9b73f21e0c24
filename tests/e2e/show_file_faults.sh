#!/usr/bin/env bash
# A show file on a real X server, as its recipient meets it:
# - cut short (a download that stopped), it says on the screen and on stderr that the show file is
#   damaged, naming it, instead of running as the recipient's own settings;
# - with XDG_RUNTIME_DIR unset and the usual private folder in the temporary folder taken by
#   another user, the folder of a random name it uses instead goes with it, whether the show ends
#   on a key or on a signal.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
make_two_slide_show_file
printf '[Settings]\nImageInterval=1\nFullScreen=1\nDissolveType=Normal\nIgnoreMouse=1\nAllImages=1\nImagePath=%s/\n' "$HOME" \
  > "$XDG_CONFIG_HOME/Glimmerhaven/Glimmerhaven.conf"

# --- cut short ---
size=$(stat -c %s "$work/show.scr")
head -c $((size - 30000)) "$work/show.scr" > "$work/cut.scr"
chmod +x "$work/cut.scr"
"$work/cut.scr" /S > "$work/out" 2> "$work/err" &
show_pid=$!
wait_for "Screen Saver Main Form"
# The window can be up a moment before the line reaches stderr (a sanitized build is slower).
names_damage() { grep -q "^glimmerhaven: This show file is damaged: $work/cut.scr (its end is missing" "$work/err"; }
poll 10 names_damage || fail "stderr does not name the damaged show file: $(cat "$work/err")"
said=0
for _ in $(seq 1 50); do
  shot=$("$helpers/titled_window" --shot)
  light=$(echo "$shot" | sed 's/.*bottomleft_light=//')
  if ! grep -q 'centre=#000000' <<< "$shot" && [ "$light" -gt 20 ]; then said=1; break; fi
  sleep 0.1
done
[ $said -eq 1 ] || fail "the damaged show file showed no built-in picture with its text ($shot)"
xdotool key space
ended $show_pid 2 || fail "the damaged show did not end on a key"
show_pid=
echo "cut short: said so on the screen and on stderr"

# --- the fallback private folder ---
unset XDG_RUNTIME_DIR
export TMPDIR=$work/tmp
mkdir -p -m 1777 "$TMPDIR"
usual=$TMPDIR/glimmerhaven-$(id -u)
mkdir -m 755 "$usual"
chown nobody "$usual"
files_written() { ls -d "$usual"-*/Glimmerhaven.pic > /dev/null 2>&1; }
for ending in key TERM INT; do
  "$work/show.scr" /S > "$work/out" 2> "$work/err" &
  show_pid=$!
  poll 15 files_written || fail "$ending: the show wrote no temporary picture: $(cat "$work/err")"
  grep -q "cannot be used (it belongs to another user)" "$work/err" || fail "$ending: stderr does not say why: $(cat "$work/err")"
  if [ $ending = key ]; then xdotool key space; else kill -s $ending $show_pid; fi
  ended $show_pid 5 || fail "$ending: the show did not end"
  show_pid=
  left=$(ls -d "$usual"-* 2>/dev/null || true)
  [ -z "$left" ] || fail "$ending: the private folder was left behind: $left"
  echo "$ending: the private folder went with the show"
done
[ -d "$usual" ] || fail "the other user's folder was removed"
echo "show_file_faults: ok"

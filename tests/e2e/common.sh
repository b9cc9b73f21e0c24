# The start every test on a real X server shares: the program and the helpers from the command line,
# a scratch folder with private settings and runtime folders, and clean-up of what a test started.
# Sourced by the tests: source "$(dirname "$0")/common.sh" "$@"
program=$1
helpers=$2
work=$(mktemp -d)
show_pid=
helper_pid=
cleanup() {
  [ -n "$show_pid" ] && kill $show_pid 2>/dev/null
  [ -n "$helper_pid" ] && kill "$helper_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config
# The place in a shuffle is kept there: the test's own, never the user's.
export XDG_STATE_HOME=$work/state
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Glimmerhaven"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Under pipefail "producer | grep -q" fails whenever grep stops reading before the producer has
# written everything (the producer dies of SIGPIPE): the scripts count with grep -c, or give grep a
# here-string, instead.
# Waiting for what the test can see instead of sleeping: each helper looks every 50 ms and gives up
# after its SECONDS (10 unless told; fractions allowed). Waits that are the behaviour itself (a show
# that must still run after a while, a delay the product keeps) stay plain sleeps in the tests.
poll() {  # SECONDS CMD [ARGS...]: true as soon as CMD succeeds, false once SECONDS have passed
  local deadline
  # In milliseconds, printed as a float: mawk's "%d" stops at 2^31, which would cut every wait
  # to 2.1 s.
  deadline=$(( $(date +%s%3N) + $(awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000 }') ))
  shift
  while :; do
    "$@" && return 0
    [ "$(date +%s%3N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
window_exists() { xdotool search --name "^$1\$" > /dev/null 2>&1; }  # a window with exactly this title
window_missing() { ! window_exists "$1"; }
wait_for() {  # TITLE [SECONDS]: a window with exactly this title appears, else the test fails
  poll "${2:-10}" window_exists "$1" || fail "no window \"$1\""
}
gone() {  # TITLE [SECONDS]: the window with this title closes, else the test fails
  poll "${2:-10}" window_missing "$1" || fail "the window \"$1\" did not close"
}
window_of() {  # TITLE [SECONDS]: prints the id of the window with this title once it is there
  wait_for "$1" "${2:-10}"
  xdotool search --name "^$1\$" 2>/dev/null | head -n 1
}
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -c 'Map State: IsViewable' > /dev/null; }
wait_viewable() {  # ID [SECONDS]: the window is mapped and on the screen, else the test fails
  [ -n "$1" ] || fail "no window to wait for"
  poll "${2:-10}" is_viewable "$1" || fail "the window $1 was not mapped"
}
is_gone() { ! kill -0 "$1" 2>/dev/null; }
ended() { poll "${2:-10}" is_gone "$1"; }  # PID [SECONDS]: true once the process has ended
ends_with_zero() {  # SECONDS WHAT: the show ends within SECONDS, with status 0
  ended "$show_pid" "$1" || fail "$2 did not end the show"
  set +e; wait "$show_pid"; rc=$?; set -e
  show_pid=
  [ $rc -eq 0 ] || fail "the show ended with status $rc"
}
colour_at() { "$helpers/titled_window" --at "$1" "$2"; }  # X Y: the colour of the screen there
colour_is() {  # X Y COLOUR...: the screen shows one of the colours at X, Y
  local seen
  seen=$(colour_at "$1" "$2")
  shift 2
  local colour
  for colour in "$@"; do [ "$seen" = "$colour" ] && return 0; done
  return 1
}
wait_colour() { local s=$1; shift; poll "$s" colour_is "$@"; }  # SECONDS X Y COLOUR...: true once it shows
wait_file() { poll "${2:-10}" test -e "$1"; }  # PATH [SECONDS]: true once the file is there
# A window manager is running once it has named its check window on the root.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -c 'window id' > /dev/null; }
start_wm() {  # NAME: starts that window manager (its process in helper_pid) and waits until it runs
  "$1" > "$work/wm.log" 2>&1 &
  helper_pid=$!
  poll 10 wm_ready || fail "$1 did not start: $(cat "$work/wm.log")"
}
# The window manager's active window, as it tells the other clients.
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
wait_active() {  # ID [SECONDS]: the window manager has given the window the focus, else the test fails
  poll "${2:-10}" is_active "$1" || fail "the window $1 did not get the focus (the active one: $(xdotool getactivewindow 2>/dev/null))"
}
# A show file of two slides, red then blue, each with a sound, made by glimmerhaven-pack from this
# build: $work/show.scr (its sources in $work/show).
make_two_slide_show_file() {
  mkdir -p "$work/show"
  "$helpers/titled_window" --picture '#ff0000' 640 480 "$work/show/red.bmp"
  "$helpers/titled_window" --picture '#0000ff' 640 480 "$work/show/blue.bmp"
  head -c 20000 /dev/urandom > "$work/show/noise.wav"
  printf 'SOUNDSYNC=1\r\n\r\nIMAGE=red.bmp\r\nSOUND=noise.wav\r\n\r\nIMAGE=blue.bmp\r\nSOUND=noise.wav\r\n' > "$work/show/show.txt"
  "$(dirname "$program")/glimmerhaven-pack" pack "$work/show/show.txt" "$work/show.scr" --program "$program" > /dev/null
}
# The locked show's window: a lock draws in the Composite overlay window, whose windows no search
# from the root finds (xdotool's neither). Prints its id; fails while there is none.
locked_show() { "$helpers/lock_attack" --find 'Screen Saver Main Form' 2>/dev/null; }

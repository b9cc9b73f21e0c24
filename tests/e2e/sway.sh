# The start every test on headless sway shares: a plain user (sway refuses to run as root), a
# private runtime folder, settings and a copy of the program the user can run, sway on one
# 1280x800 output, and helpers that run a command as that user on that compositor.
# Sourced by the tests: source "$(dirname "$0")/sway.sh" PROGRAM HELPERS
program_built=$1
helpers=$2
work=$(mktemp -d)
chmod 755 "$work"
sway_pid=
show_pid=
cleanup() {
  [ -n "$show_pid" ] && kill "$show_pid" 2>/dev/null
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
  rm -rf "$work"
}
# A test stopped from outside (a time limit) leaves no compositor behind either.
trap cleanup EXIT
trap 'exit 143' TERM INT
fail() { echo "FAIL: $*" >&2; [ -s "$work/sway.log" ] && tail -n 5 "$work/sway.log" >&2; exit 1; }
checks=0
pass() { checks=$((checks + 1)); echo "ok: $*"; }
# A test that checked nothing has not passed.
finish() { [ "$checks" -gt 0 ] || fail "no check ran"; echo "$1: $checks checks ok"; }

# As root the compositor and the show run as a user of their own, made once; otherwise as ourselves.
if [ "$(id -u)" -eq 0 ]; then
  test_user=glimmerhaven-wl
  id "$test_user" > /dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin "$test_user" || fail "cannot make the test user"
  as_user_prefix=(setpriv --reuid="$(id -u "$test_user")" --regid="$(id -g "$test_user")" --clear-groups)
else
  test_user=$(id -un)
  as_user_prefix=()
fi
mkdir -p "$work/runtime" "$work/config/Glimmerhaven" "$work/home" "$work/show"
chmod 700 "$work/runtime"
program=$work/glimmerhaven
cp "$program_built" "$program"
chmod 755 "$program"

cat > "$work/sway.conf" <<'CONF'
output * background #3f3f3f solid_color
output HEADLESS-1 resolution 1280x800 position 0 0
output HEADLESS-2 resolution 640x480 position 1280 0
xwayland disable
CONF

user_env=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
  XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8)
# The sanitizers' settings reach the program too; a suppressions file is copied where the user can
# read it.
for var in ASAN_OPTIONS UBSAN_OPTIONS; do
  [ -n "${!var:-}" ] && user_env+=("$var=${!var}")
done
if [ -n "${LSAN_OPTIONS:-}" ]; then
  suppressions=$(echo "$LSAN_OPTIONS" | sed -n 's/.*suppressions=\([^:]*\).*/\1/p')
  if [ -n "$suppressions" ] && [ -r "$suppressions" ]; then
    cp "$suppressions" "$work/lsan.supp"
    chmod 644 "$work/lsan.supp"
    user_env+=("LSAN_OPTIONS=${LSAN_OPTIONS//$suppressions/$work/lsan.supp}")
  else
    user_env+=("LSAN_OPTIONS=$LSAN_OPTIONS")
  fi
fi
# Runs a command as the test user with the compositor's variables (once it is up). For a command
# in the background, "${as_user_cmd[@]}" CMD & makes $! the command's own process.
as_user() { "${as_user_cmd[@]}" "$@"; }

start_sway() {
  [ "${#as_user_prefix[@]}" -eq 0 ] || chown -R "$test_user" "$work/runtime" "$work/config" "$work/home"
  "${as_user_prefix[@]}" "${user_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.conf" > "$work/sway.log" 2>&1 &
  sway_pid=$!
  wayland_display=
  for _ in $(seq 1 100); do
    for socket in "$work"/runtime/wayland-*; do
      [ -S "$socket" ] && wayland_display=$(basename "$socket")
    done
    swaysock=$(ls "$work"/runtime/sway-ipc.*.sock 2>/dev/null | head -n 1 || true)
    as_user_cmd=("${as_user_prefix[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$wayland_display" SWAYSOCK="$swaysock"
      QT_QPA_PLATFORM=wayland)
    [ -n "$wayland_display" ] && [ -n "$swaysock" ] && as_user swaymsg -t get_outputs > /dev/null 2>&1 && return 0
    kill -0 "$sway_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "sway did not start"
}

# The colour of the screen at X, Y as six hex digits, from a screenshot.
pixel() { as_user grim -g "$1,$2 1x1" -t ppm - | tail -c 3 | od -An -tx1 | tr -d ' \n'; }

# Waits up to 15 s (a busy machine) for the screen at X, Y to show COLOUR.
wait_pixel() {
  local colour
  for _ in $(seq 1 150); do
    colour=$(pixel "$1" "$2")
    [ "$colour" = "$3" ] && return 0
    sleep 0.1
  done
  echo "screen at $1,$2 is $colour, not $3" >&2
  return 1
}

# Waits up to SECONDS for process PID to end.
wait_gone() {
  for _ in $(seq 1 $(($2 * 20))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  return 1
}

# A one-colour picture the test user can read.
picture() { XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen "$helpers/titled_window" --picture "$1" 640 480 "$2" && chmod 644 "$2"; }

# Keys through a virtual keyboard (wtype). The seat has no keyboard until wtype makes one, and a
# client binds the new keyboard only after the seat says it has one: wtype waits first. Nothing
# outside the client tells when it has bound the keyboard, so the wait is a generous second: a
# busy machine may take its time to schedule the client.
keys() { as_user wtype -s 1000 "$@"; }

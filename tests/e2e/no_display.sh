#!/usr/bin/env bash
# No display to open (:1999 lies outside the numbers scripts/with-xvfb takes), in every mode: one line that says so, and status 1, instead of Qt's abort
# (status 134) and its advice to reinstall.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*" >&2; exit 1; }
check() {  # EXPECTED-LINE, then the command
  local expected=$1 status=0
  shift
  "$@" > "$work/out" 2> "$work/err" || status=$?
  [ $status -eq 1 ] || fail "$*: status $status: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "$expected" ] || fail "$*: said: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$*: wrote to stdout: $(cat "$work/out")"
}
for mode in /S /C "/P 1234" /A ""; do
  # shellcheck disable=SC2086
  check "glimmerhaven: cannot open the display :1999" env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:1999 "$program" $mode
  # shellcheck disable=SC2086
  check "glimmerhaven: cannot open the display (neither DISPLAY nor WAYLAND_DISPLAY is set)" \
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DISPLAY "$program" $mode
  echo "mode '${mode}': one line, status 1"
done
echo "no_display: ok"

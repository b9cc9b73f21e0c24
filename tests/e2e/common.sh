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
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Glimmerhaven"
fail() { echo "FAIL: $*" >&2; exit 1; }

#!/usr/bin/env bash
# Runs one fuzz target for a while from its seed corpus; what it finds goes to a scratch folder,
# never into the corpus. Fails on any crash, leak, hang over 10 s or growth over 2 GB. The margin
# is for a machine busy with other work, where one unit once stalled 2 s in the kernel's open.
# FUZZ_SECONDS in the environment overrides SECONDS (make fuzz sets it).
#   run-fuzz.sh TARGET SECONDS CORPUS...
set -euo pipefail
target=$(realpath "$1"); seconds=${FUZZ_SECONDS:-$2}; shift 2
corpora=()
for c in "$@"; do corpora+=("$(realpath "$c")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir found
set +e
LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan.supp:${LSAN_OPTIONS:-}" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 found "${corpora[@]}" > log 2>&1
rc=$?
set -e
tail -n 25 log
if [ $rc -ne 0 ]; then
  for f in crash-* leak-* timeout-* oom-*; do
    [ -e "$f" ] && { echo "input that failed ($f), base64:"; base64 "$f"; }
  done
fi
exit $rc

#!/usr/bin/env bash
# The manual pages as man shows them: groff renders them without a warning, and the example of
# desktop.conf reads, typed as printed, as the key the show looks up (one backslash, as the README).
# The README's first screen says in three steps what a new user does first, and its quick start is
# the two commands.
#   manual.sh SOURCE
set -euo pipefail
source=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
for page in "$source"/docs/man/*.1; do
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $(basename "$page"): $warnings"
done
shown=$(LC_ALL=C.UTF-8 MANWIDTH=100 groff -man -Tutf8 -P -cbou "$source/docs/man/glimmerhaven.1" 2>/dev/null | tr -s " ")
line=$(grep -o '\[Control Panel[^]]*\]' <<< "$shown") || fail "the page shows no [Control Panel...] key"
[ "$line" = '[Control Panel\Desktop]' ] || fail "the page shows the key as $line"
# The README gives the same key.
grep -qF '[Control Panel\Desktop]' "$source/README.md" || fail "the README gives another key"
top=$(head -n 24 "$source/README.md")
steps=$(sed -n '/^## First steps$/,/^## /p' <<< "$top" | grep -c '^[123]\. ') || true
[ "$steps" -eq 3 ] || fail "the README's first screen does not give the three first steps"
[ "$(sed -n '/^## Quick start$/,/^make test$/p' "$source/README.md" | grep -v '^$' | tr '\n' '|')" = '## Quick start|```|make demo|make test|' ] ||
  fail "the README's quick start is not exactly make demo and make test"
echo "manual: ok ($line; the README's first steps and quick start)"

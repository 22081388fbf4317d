#!/usr/bin/env bash
# Writes the "Found before running" section of docs/traps.md from the trap
# fixtures (tests/traps): for each, the program, what --check writes, and
# the program put right. With --compare, checks that the section in the
# file is exactly that instead.
# Usage: traps_doc.sh [--compare] TARVEL FIXTURE_DIR [DOC]
set -u
compare=0
if [[ "${1:-}" == --compare ]]; then compare=1; shift; fi
tarvel="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
fixtures="$2"
doc="${3:-}"

section() {
  echo "## Found before running"
  echo
  echo "\`tarvel --check script.tvs\` reads a script without running it and writes these"
  echo "warnings to standard error, as FILE:LINE: warning: ...; the console output of"
  echo "the script is never changed. Each program below is a test of the interpreter."
  (cd "$fixtures" && for trap in *.tvs; do
    [[ "$trap" == *.fixed.tvs ]] && continue
    name="${trap%.tvs}"
    echo
    echo "### $(head -1 "$trap" | sed "s/^' //")"
    echo
    echo '```basic'
    cat "$trap"
    echo '```'
    echo
    echo "\`tarvel --check $trap\` writes:"
    echo
    echo '```text'
    "$tarvel" --check "$trap" 2>&1 >/dev/null
    echo '```'
    echo
    echo "The fix:"
    echo
    echo '```basic'
    cat "$name.fixed.tvs"
    echo '```'
  done)
}

if [[ $compare -eq 0 ]]; then
  section
  exit 0
fi
# The section runs from its heading to the next "## " heading or the end.
if ! diff -u -B <(section) <(awk '/^## Found before running$/ { on = 1 } on && /^## / && !/^## Found before running$/ { on = 0 } on' "$doc"); then
  echo "$doc: the section \"Found before running\" differs from the fixtures; rewrite it with scripts/traps_doc.sh"
  exit 1
fi
echo "the section matches the fixtures"

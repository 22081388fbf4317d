#!/usr/bin/env bash
# The traps that --check explains: every tests/traps/NAME.tvs is a small
# program that falls into one, NAME.warnings is exactly what --check writes
# to standard error about it, and NAME.fixed.tvs is the same program put
# right, which must get no warning at all and no syntax error.
# Prints one line per failing fixture and a closing count.
set -u
tarvel="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
folder="$2"
cd "$folder" || exit 2
passed=0
failed=0
fail() { echo "$1"; failed=$((failed + 1)); }
for trap in *.tvs; do
  [[ "$trap" == *.fixed.tvs ]] && continue
  name="${trap%.tvs}"
  if ! diff -u "$name.warnings" <("$tarvel" --check "$trap" 2>&1 >/dev/null); then
    fail "$name: the warnings differ from $name.warnings"
    continue
  fi
  fixed_says="$("$tarvel" --check "$name.fixed.tvs" 2>&1 >/dev/null)"
  if [[ "$fixed_says" != "$name.fixed.tvs: 0 syntax error(s), 0 warning(s)" ]]; then
    fail "$name.fixed.tvs: expected no warning, got: $fixed_says"
    continue
  fi
  passed=$((passed + 1))
done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 && $passed -gt 0 ]]

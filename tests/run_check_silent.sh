#!/usr/bin/env bash
# Correct, ordinary programs get no warning from --check: the examples, the
# benchmarks, every ```tvs example of the guide, and every script test
# except those listed in the allowlist (tests that exercise a trap on
# purpose, one path a line, relative to the tests folder; a line
# "guide: CODE" exempts the guide's examples that contain the line CODE).
# Usage: run_check_silent.sh TARVEL SOURCE_DIR
set -u
tarvel="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
root="$2"
allow="$root/tests/traps/deliberate.txt"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The guide's examples, one file each.
awk -v dir="$scratch" '
  /^```tvs$/ { n++; state = 1; printf "" > (dir "/guide" n ".tvs"); next }
  state && /^```$/ { state = 0; next }
  state { print > (dir "/guide" n ".tvs") }
' "$root/docs/language.md"

programs=("$root"/examples/*.tvs "$root"/bench/*.tvs)
for example in "$scratch"/guide*.tvs; do
  exempt=0
  while IFS= read -r code; do
    grep -qxF "$code" "$example" && exempt=1
  done < <(sed -n 's/^guide: //p' "$allow")
  [[ $exempt -eq 0 ]] && programs+=("$example")
done
while IFS= read -r script; do
  relative="${script#"$root"/tests/}"
  grep -qxF "$relative" "$allow" || programs+=("$script")
done < <(find "$root/tests/scripts" -name '*.tvs' | sort)

status=0
for script in "${programs[@]}"; do
  warnings="$(cd "$(dirname "$script")" && "$tarvel" --check "$(basename "$script")" 2>&1 >/dev/null |
              grep ': warning: ')"
  if [[ -n "$warnings" ]]; then
    echo "$warnings" | head -5
    status=1
  fi
done
[[ $status -eq 0 ]] && echo "${#programs[@]} programs, no warnings"
exit $status

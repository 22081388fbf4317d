#!/usr/bin/env bash
# Runs correct programs (the examples, the benchmarks, the fixed twins of
# the note fixtures) in batch mode, each in a scratch copy of its folder,
# and fails when one of them gets a note or a warning on standard error.
# Usage: run_no_remarks.sh TARVEL SCRIPT...
set -u
tarvel="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for script in "$@"; do
  work="$scratch/$(basename "$(dirname "$script")")-$(basename "$script" .tvs)"
  mkdir -p "$work"
  cp -r "$(dirname "$script")"/. "$work"/
  (cd "$work" && timeout 120 "$tarvel" --batch "$(basename "$script")" < /dev/null > /dev/null 2> .stderr)
  if grep -E ': (note|warning): |^(note|warning): ' "$work/.stderr" > "$work/.remarks"; then
    echo "$script:"
    head -5 "$work/.remarks"
    status=1
  fi
done
[[ $status -eq 0 ]] && echo "$# programs, no notes or warnings"
exit $status

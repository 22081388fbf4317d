#!/usr/bin/env bash
# Checks the "Found while running" section of the traps guide against the
# note fixtures: every ```tvs block of the section is, byte for byte, a
# fixture NAME.tvs of the fixture folder; a ```stderr block right after it
# (blank lines between are allowed) is exactly what `tarvel --batch NAME.tvs`
# writes to standard error, and a block without one must run without a
# note or warning. Every fixture with a corrected twin (NAME_fixed.tvs) is
# shown, and so is the twin.
# Usage: run_traps_doc.sh TARVEL GUIDE FIXTURE_DIR
set -u
tarvel="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
guide="$2"
fixtures="$(cd "$3" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Split the section into scratch/N.tvs and, when shown, scratch/N.stderr.
awk -v dir="$scratch" '
  /^## / { inside = ($0 == "## Found while running"); next }
  !inside { next }
  state == "code" && /^```$/ { state = "after"; next }
  state == "code" { print > (dir "/" n ".tvs"); next }
  state == "stderr" && /^```$/ { state = ""; next }
  state == "stderr" { print > (dir "/" n ".stderr"); next }
  state == "after" && /^$/ { next }
  state == "after" && /^```stderr$/ { state = "stderr"; printf "" > (dir "/" n ".stderr"); next }
  state == "after" { state = "" }
  /^```tvs$/ { n++; state = "code"; printf "" > (dir "/" n ".tvs"); next }
' "$guide"

status=0
shown=()
for block in "$scratch"/*.tvs; do
  [[ -e "$block" ]] || { echo "no examples in the section of $guide"; exit 1; }
  fixture=""
  for f in "$fixtures"/*.tvs; do
    if cmp -s "$block" "$f"; then fixture="$f"; break; fi
  done
  n="$(basename "$block" .tvs)"
  if [[ -z "$fixture" ]]; then
    echo "example $n of $guide is no fixture of $fixtures:"; head -3 "$block"
    status=1
    continue
  fi
  name="$(basename "$fixture")"
  shown+=("$name")
  work="$scratch/run$n"
  mkdir "$work"
  cp "$fixture" "$work/"
  (cd "$work" && timeout 30 "$tarvel" --batch "$name" < /dev/null > /dev/null 2> .stderr)
  if [[ -f "$scratch/$n.stderr" ]]; then
    if ! cmp -s "$scratch/$n.stderr" "$work/.stderr"; then
      echo "standard error of $name differs from $guide:"
      diff -u "$scratch/$n.stderr" "$work/.stderr" | head -20
      status=1
    fi
  elif grep -qE '(note|warning): ' "$work/.stderr"; then
    echo "$name is shown as a fix but gets:"; head -3 "$work/.stderr"
    status=1
  fi
done
for fixed in "$fixtures"/*_fixed.tvs; do
  for name in "$(basename "$fixed" _fixed.tvs).tvs" "$(basename "$fixed")"; do
    if ! printf '%s\n' "${shown[@]}" | grep -qx "$name"; then
      echo "$name is not shown in $guide"
      status=1
    fi
  done
done
[[ $status -eq 0 ]] && echo "${#shown[@]} examples match their fixtures"
exit $status

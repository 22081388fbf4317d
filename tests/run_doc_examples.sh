#!/usr/bin/env bash
# Runs the examples of a Markdown guide: every ```tvs block is a script,
# and the ```output block right after it (blank lines between are allowed)
# is its exact standard output under `tarvel --batch`. Blocks marked
# ```basic are shown only. Each example runs in an empty folder of its own.
# Prints one line per failing example and a closing count.
set -u
tarvel="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"  # examples run in other folders
guide="$2"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Split the guide into scratch/N.tvs, scratch/N.expected and scratch/N.line.
awk -v dir="$scratch" '
  function fail(msg) { print "line " NR ": " msg > "/dev/stderr"; bad = 1 }
  state == "code" && /^```$/ { state = "after"; next }
  state == "code" { print > (dir "/" n ".tvs"); next }
  state == "output" && /^```$/ { state = ""; next }
  state == "output" { print > (dir "/" n ".expected"); next }
  state == "after" && /^$/ { next }
  state == "after" && /^```output$/ { state = "output"; printf "" > (dir "/" n ".expected"); next }
  state == "after" { fail("a ```tvs block without its ```output block"); state = "" }
  /^```tvs$/ { n++; state = "code"; print NR > (dir "/" n ".line"); printf "" > (dir "/" n ".tvs"); next }
  END { if (state != "") fail("the guide ends inside a block"); exit bad }
' "$guide" || exit 1

passed=0
failed=0
for script in "$scratch"/*.tvs; do
  n="$(basename "$script" .tvs)"
  work="$scratch/run$n"
  mkdir "$work"
  cp "$script" "$work/example.tvs"
  (cd "$work" && timeout 30 "$tarvel" --batch example.tvs < /dev/null > actual 2> /dev/null)
  if cmp -s "$scratch/$n.expected" "$work/actual"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "example at line $(cat "$scratch/$n.line") of $guide: output differs"
    diff -u "$scratch/$n.expected" "$work/actual" | head -30
  fi
done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]

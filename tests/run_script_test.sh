#!/usr/bin/env bash
# Runs one script test: tarvel --batch NAME.tvs in a scratch copy of the
# script's folder, and compares standard output byte for byte with
# NAME.expected.
#
# Optional files beside NAME.tvs:
#   NAME.args      arguments used instead of "--batch NAME.tvs" (one line,
#                  split on blanks; write the script name where it belongs)
#   NAME.stdin     fed to standard input (otherwise it is empty)
#   NAME.exitcode  the expected exit code (otherwise 0)
#   NAME.check     a bash snippet run in the scratch folder after the run;
#                  it fails the test by exiting non-zero (for files on disk)
set -u
tarvel="$1"
script="$2"
dir="$(dirname "$script")"
name="$(basename "$script" .tvs)"
base="$dir/$name"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$dir"/. "$scratch"/
cd "$scratch" || exit 2

if [[ -f "$name.args" ]]; then
  read -r -a args < "$name.args"
else
  args=(--batch "$name.tvs")
fi
stdin_file=/dev/null
[[ -f "$name.stdin" ]] && stdin_file="$name.stdin"

timeout 30 "$tarvel" "${args[@]}" < "$stdin_file" > "$scratch/.actual" 2> "$scratch/.stderr"
code=$?

status=0
expected_code=0
[[ -f "$name.exitcode" ]] && expected_code="$(tr -d '[:space:]' < "$name.exitcode")"
if [[ "$code" != "$expected_code" ]]; then
  echo "exit code $code, expected $expected_code"
  status=1
fi
if ! cmp -s "$name.expected" "$scratch/.actual"; then
  echo "standard output differs from $base.expected:"
  diff -u "$name.expected" "$scratch/.actual" | cat -A | head -60
  status=1
fi
if [[ -f "$name.check" ]]; then
  if ! bash "$name.check"; then
    echo "$name.check failed"
    status=1
  fi
fi
if [[ $status -ne 0 && -s "$scratch/.stderr" ]]; then
  echo "standard error:"; head -20 "$scratch/.stderr"
fi
exit $status

#!/usr/bin/env bash
# Runs one bundled example: tarvel --batch NAME.tvs in a scratch copy of
# examples/, compares standard output byte for byte with the expected file,
# and requires an empty standard error (an example must not hit an error:
# every error message is also told there with its location).
set -u
tarvel="$1"
example="$2"
expected="$3"
name="$(basename "$example")"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$(dirname "$example")"/. "$scratch"/
cd "$scratch" || exit 2

timeout 30 "$tarvel" --batch "$name" < /dev/null > .actual 2> .stderr
code=$?
status=0
if [[ $code -ne 0 ]]; then
  echo "exit code $code"
  status=1
fi
if ! cmp -s "$expected" .actual; then
  echo "standard output differs from $expected:"
  diff -u "$expected" .actual | cat -A | head -60
  status=1
fi
if [[ -s .stderr ]]; then
  echo "standard error is not empty:"
  head -20 .stderr
  status=1
fi
exit $status

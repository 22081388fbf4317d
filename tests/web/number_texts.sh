#!/usr/bin/env bash
# Compares the number texts and conversions of the WebAssembly build with
# those of the native build (tests/web/number_texts.cpp prints them for
# about 400 000 cases): they must be the same bytes.
#   tests/web/number_texts.sh [WEB_BUILD_DIR] [NATIVE_BUILD_DIR]   (build-web, build)
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="${1:-$root/build-web}"
native="${2:-$root/build}"
[[ -f "$native/libtarvel_core.a" ]] || { echo "no $native/libtarvel_core.a: build the native interpreter first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -I"$root/src" "$root/tests/web/number_texts.cpp" "$native/libtarvel_core.a" \
  -lreadline -o "$work/native" || exit 2
"$work/native" > "$work/native.txt"
node "$web/number_texts.js" > "$work/web.txt" 2> "$work/web.err" || { echo "number texts: the WebAssembly run failed:"; tail -5 "$work/web.err" | cut -c1-300; exit 1; }
lines=$(wc -l < "$work/native.txt")
if cmp -s "$work/native.txt" "$work/web.txt"; then
  echo "number texts: $lines cases, the same in both builds"
else
  echo "number texts differ ($lines cases):"
  diff "$work/native.txt" "$work/web.txt" | head -20
  exit 1
fi

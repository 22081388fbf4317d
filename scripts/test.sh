#!/usr/bin/env bash
# Builds Tarvel twice (a normal build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build) and runs every unit and script test in
# each; then the WebAssembly build and the playground site
# (scripts/test-web.sh).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc 2>/dev/null || echo 2)"

run_suite() {
  local dir="$1"; shift
  scripts/configure.sh "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" < /dev/null)
}

echo "== normal build =="
run_suite build
echo "== sanitizer build =="
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DTARVEL_SANITIZE=ON
echo "== WebAssembly build and playground =="
scripts/test-web.sh

#!/usr/bin/env bash
# The WebAssembly build and the playground site, tested (scripts/test.sh
# runs this after the native builds):
#   1. scripts/web.sh builds the interpreter with Emscripten and the site
#   2. tests/web/run_suite.sh: every script test and example under Node,
#      byte for byte as the native build, and the number texts of both
#   3. tests/web/site_test.sh: the site in headless Chromium
# Needs the native build in build/ (or NATIVE=path/to/tarvel). As root on
# Debian it installs what is missing (emscripten, libfast-float-dev,
# nodejs, npm, chromium, python3); otherwise it names the packages and
# fails. Nothing is skipped: a missing tool is a failure.
set -eu
cd "$(dirname "$0")/.."
native="${NATIVE:-build/tarvel}"
jobs="$(nproc 2>/dev/null || echo 2)"
[[ $jobs -gt 4 ]] && jobs=4

needed=(emscripten libfast-float-dev cmake chromium python3)
command -v node >/dev/null || needed+=(nodejs)
command -v npm >/dev/null || needed+=(npm)
scripts/install-deps.sh "${needed[@]}" || { echo "test-web: the web build cannot be tested without them" >&2; exit 1; }
[[ -x "$native" ]] || { echo "test-web: no native interpreter $native (build it first)" >&2; exit 1; }

start=$SECONDS
echo "== WebAssembly build and site =="
JOBS="$jobs" scripts/web.sh
built=$SECONDS
echo "== script tests under Node =="
JOBS="$jobs" tests/web/run_suite.sh build-web
suite=$SECONDS
echo "== the site in headless Chromium =="
tests/web/site_test.sh build-web "$native"
echo "web timings: build $((built - start)) s, script tests $((suite - built)) s, site $((SECONDS - suite)) s"

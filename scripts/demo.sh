#!/usr/bin/env bash
# Builds Tarvel and runs the bundled tour script.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh build
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target tarvel
exec build/tarvel examples/tour.tvs

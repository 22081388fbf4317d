#!/usr/bin/env bash
# Builds Tarvel and runs the bundled tour script.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target tarvel
exec build/tarvel examples/tour.tvs

#!/usr/bin/env bash
# Configures a build folder: configure.sh DIR [cmake options...]. Uses Ninja
# when it is installed and Makefiles otherwise; a folder keeps the
# generator it was first configured with.
set -eu
dir="$1"; shift
generator=()
if [[ ! -f "$dir/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null

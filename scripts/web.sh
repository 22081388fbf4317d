#!/usr/bin/env bash
# Builds the WebAssembly interpreter into build-web/ with Debian's
# Emscripten:
#   build-web/tarvel.js, tarvel.wasm   the interpreter for Node
#   build-web/tarvel                   runs it like the native one:
#                                      build-web/tarvel --batch x.tvs
# As root on Debian it first installs what is missing (emscripten,
# libfast-float-dev, nodejs); otherwise it names them.
# Environment: JOBS (parallel compiles, default 2), BUILD_DIR (build-web).
set -eu
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build-web}"

needed=(emscripten libfast-float-dev cmake)
command -v node >/dev/null || needed+=(nodejs)
missing=()
if command -v dpkg-query >/dev/null; then
  for pkg in "${needed[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ "$(id -u)" -eq 0 ]] && command -v apt-get >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Please install: ${missing[*]}" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

# Debian's Emscripten runs its JavaScript tools with the Node modules of
# Debian's packages (acorn); a Node from elsewhere does not look there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

generator=()
if [[ ! -f "$build_dir/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
emcmake cmake -S web -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j "${JOBS:-2}"

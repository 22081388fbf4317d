#!/usr/bin/env bash
# Builds the WebAssembly interpreter into build-web/ with Debian's
# Emscripten, and the playground site:
#   build-web/tarvel.js, tarvel.wasm   the interpreter for Node
#   build-web/tarvel                   runs it like the native one:
#                                      build-web/tarvel --batch x.tvs
#   build-web/site/                    the static site (any web host)
#   scripts/web.sh --serve             builds, then serves the site on
#                                      http://127.0.0.1:8080/
# As root on Debian it first installs what is missing (emscripten,
# libfast-float-dev, nodejs, npm); otherwise it names them. The site's
# JavaScript packages (web/site/package.json) come from npm.
# Environment: JOBS (parallel compiles, default 2), BUILD_DIR (build-web).
set -eu
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build-web}"

serve=false
[[ "${1:-}" == --serve ]] && serve=true

needed=(emscripten libfast-float-dev cmake)
command -v node >/dev/null || needed+=(nodejs)
command -v npm >/dev/null || needed+=(npm)
scripts/install-deps.sh "${needed[@]}"

# Debian's Emscripten runs its JavaScript tools with the Node modules of
# Debian's packages (acorn); a Node from elsewhere does not look there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

generator=()
if [[ ! -f "$build_dir/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
emcmake cmake -S web -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j "${JOBS:-2}"

# The site: the page (its JavaScript bundled with esbuild: CodeMirror,
# xterm.js), the worker that runs the browser interpreter, the examples.
npm_dir="$build_dir/npm"
mkdir -p "$npm_dir"
if ! cmp -s web/site/package-lock.json "$npm_dir/package-lock.json" || [[ ! -d "$npm_dir/node_modules" ]]; then
  cp web/site/package.json web/site/package-lock.json "$npm_dir"/
  (cd "$npm_dir" && npm ci --silent --no-audit --no-fund)
fi
site="$build_dir/site"
rm -rf "$site"
mkdir -p "$site"
cp web/site/index.html web/site/worker.js web/site/playground.css "$site"/
cp "$build_dir"/tarvel-web.js "$build_dir"/tarvel-web.wasm "$site"/
cp "$npm_dir"/node_modules/@xterm/xterm/css/xterm.css "$site"/
NODE_PATH="$(cd "$npm_dir" && pwd)/node_modules" "$npm_dir"/node_modules/.bin/esbuild web/site/src/main.js \
  --bundle --minify --format=iife --target=es2020 --log-level=warning --outfile="$site/playground.js"
node -e '
  const fs = require("fs"), path = require("path");
  const dir = process.argv[1];
  const examples = fs.readdirSync(dir).filter((f) => f.endsWith(".tvs")).sort()
    .map((f) => ({ name: f, text: fs.readFileSync(path.join(dir, f), "utf8") }));
  fs.writeFileSync(process.argv[2], JSON.stringify(examples));
' examples "$site/examples.json"
echo "site: $site"

if $serve; then
  echo "serving $site on http://127.0.0.1:8080/ (Ctrl+C ends)"
  exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$site"
fi

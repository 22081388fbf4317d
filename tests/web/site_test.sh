#!/usr/bin/env bash
# Serves build-web/site on a local port and checks it in headless Chromium
# (Debian's chromium, driven by puppeteer-core from npm; no browser
# download): tests/web/site_test.js. The screenshot is saved as
# build-web/site-test.png.
#   tests/web/site_test.sh [BUILD_DIR] [NATIVE_TARVEL]    (build-web, build/tarvel)
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build-web}" && pwd)"
native="${2:-$root/build/tarvel}"
[[ -f "$build/site/index.html" ]] || { echo "no $build/site: run scripts/web.sh first" >&2; exit 2; }
[[ -x "$native" ]] || { echo "no native interpreter $native" >&2; exit 2; }
native="$(cd "$(dirname "$native")" && pwd)/$(basename "$native")"
if ! command -v chromium >/dev/null; then
  if [[ "$(id -u)" -eq 0 ]] && command -v apt-get >/dev/null; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium || exit 2
  else
    echo "Please install chromium (sudo apt-get install chromium)" >&2
    exit 2
  fi
fi
npm_dir="$build/npm-test"
mkdir -p "$npm_dir"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir"/
(cd "$npm_dir" && npm ci --silent --no-audit --no-fund) || exit 2

work="$(mktemp -d)"
server=""
cleanup() { [[ -n "$server" ]] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site" > "$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

# The native interpreter's run of each example and of the sample, each
# run as tests/run_example_test.sh runs it (--batch in a copy of
# examples/): NAME.txt is its standard output in a pipe, NAME.screen what a
# terminal of 80x25 was sent (the page draws both to compare).
native_dir="$work/native"
mkdir -p "$native_dir" "$work/examples"
cp -r "$root/examples"/. "$work/examples"/
cp "$root/tests/web/site_sample.tvs" "$work/examples"/
for example in "$work"/examples/*.tvs; do
  name="$(basename "$example" .tvs)"
  (cd "$work/examples" && timeout 60 "$native" --batch "$name.tvs" < /dev/null > "$native_dir/$name.txt" &&
   timeout 60 python3 "$root/tests/web/pty_run.py" "$native_dir/$name.screen" "$native" --batch "$name.tvs") \
    || { echo "the native interpreter failed on $name.tvs" >&2; exit 1; }
done
# The files site_files.tvs leaves in an empty folder: files/.
mkdir -p "$native_dir/files"
(cd "$native_dir/files" && timeout 60 "$native" --batch "$root/tests/web/site_files.tvs" > /dev/null) \
  || { echo "the native interpreter failed on site_files.tvs" >&2; exit 1; }
NODE_PATH="$npm_dir/node_modules" timeout 600 node "$root/tests/web/site_test.js" "http://127.0.0.1:$port/" \
  "$native_dir" "$build/site-test.png"

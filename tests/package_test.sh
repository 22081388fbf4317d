#!/usr/bin/env bash
# Builds the Debian package with cpack from a build folder and inspects it:
# its file list, its control data, and the installed files themselves (a
# stripped binary that finds its guide, the examples, the editor files).
# Usage: package_test.sh BUILD_DIR
set -u
build="$(realpath "$1")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$scratch" > "$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log"; exit 1; }
deb="$(ls "$scratch"/tarvel_*.deb 2>/dev/null | head -1)"
[[ -n "$deb" ]] || { echo "no package built"; cat "$scratch/cpack.log"; exit 1; }

# Files the package must hold, where the tools that use them look.
dpkg-deb -c "$deb" | awk '{print $NF}' > "$scratch/files"
for path in ./usr/bin/tarvel ./usr/share/man/man1/tarvel.1 \
    ./usr/share/doc/tarvel/copyright ./usr/share/doc/tarvel/language.md \
    ./usr/share/doc/tarvel/README.md ./usr/share/doc/tarvel/traps.md \
    ./usr/share/doc/tarvel/examples/tour.tvs \
    ./usr/share/vim/vimfiles/syntax/tvs.vim ./usr/share/vim/vimfiles/ftdetect/tvs.vim \
    ./usr/share/tarvel/vscode/tarvel-basic/package.json; do
  grep -qxF "$path" "$scratch/files" || fail "package lacks $path"
done
grep -v -e '^\./usr/' -e '^\./$' "$scratch/files" | grep . && fail "files outside /usr"

# Control data: field, a pattern its value must match.
control_cases=(
  "Package|^tarvel$"
  "Version|^[0-9]+\.[0-9]+\.[0-9]+"
  "Architecture|^[a-z0-9]+$"
  "Depends|libc6"
  "Maintainer|."
  "Description|BASIC"
)
for row in "${control_cases[@]}"; do
  IFS='|' read -r field pattern <<<"$row"
  value="$(dpkg-deb -f "$deb" "$field")"
  [[ "$value" =~ $pattern ]] || fail "control field $field is '$value'"
done

# The installed binary: stripped, finds the guide beside it, runs a
# bundled example.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
# Every page the installed guides link to is installed beside them.
docs="$root/usr/share/doc/tarvel"
for page in "$docs"/*.md; do
  for target in $(grep -o '](\([^)#:]*\.md\)' "$page" | sed 's/^](//'); do
    [[ -f "$docs/$target" ]] || fail "$(basename "$page") links to $target, which is not installed"
  done
done
binary="$root/usr/bin/tarvel"
readelf -S "$binary" | grep -q '\.debug_info' && fail "binary not stripped"
size="$(stat -c %s "$binary")"
(( size < 8 * 1024 * 1024 )) || fail "binary is $size bytes"
"$binary" --help | grep -qF "$root/usr/share/doc/tarvel/language.md" ||
  fail "--help does not name the installed guide: $("$binary" --help | tail -2)"
(cd "$root/usr/share/doc/tarvel/examples" && "$binary" -b tour.tvs > /dev/null 2>&1) ||
  fail "the installed tour example does not run cleanly"

[[ $failures -eq 0 ]] || exit 1
echo "package $(basename "$deb") is complete"

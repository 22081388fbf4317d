#!/usr/bin/env bash
# Rebuilds the kept corpus (tests/fuzz/corpus) from a fuzzing session:
#   update_corpus.sh FUZZ_RUN TARVEL FOUND_DIR...
# FUZZ_RUN is the whole-run fuzz target of a fuzz build, TARVEL a normal
# build of the interpreter, FOUND_DIR the folders the fuzzer wrote to.
# The kept corpus and the found inputs are merged to a coverage-minimal set
# (libFuzzer's set-cover merge); then inputs that would reach outside the
# run (see fuzz_common.h) or that do not end by themselves within a few
# seconds are left out, since the replay runs them without a statement
# budget.
set -eu
fuzz_run="$(realpath "$1")"
tarvel="$(realpath "$2")"
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
corpus="$here/corpus"
limit_s=3

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/merged" "$work/scratch"
found=()
for dir in "$@"; do found+=("$(realpath "$dir")"); done
(cd "$work/scratch" &&
 "$fuzz_run" -set_cover_merge=1 -rss_limit_mb=4000 -malloc_limit_mb=2200 -timeout=60 \
   "$work/merged" "$corpus" "${found[@]}" > "$work/merge.log" 2>&1) ||
  { tail -5 "$work/merge.log"; exit 1; }

python3 - "$work/merged" <<'EOF'
import os, re, sys
words = ["system", "shell", "playsound", "kill", "name", "sleep", "sound", "beep", "alert"]
texts = ['"/', '"\\', '..', '"~']
def word_char(c):
    return c.isdigit() or 'a' <= c <= 'z' or c in '_$.'
def refused(text):
    if any(t in text for t in texts):
        return True
    for w in words:
        for m in re.finditer(re.escape(w), text):
            a, e = m.start(), m.end()
            if (a == 0 or not word_char(text[a - 1])) and (e == len(text) or not word_char(text[e])):
                return True
    return False
folder = sys.argv[1]
for name in os.listdir(folder):
    path = os.path.join(folder, name)
    data = open(path, 'rb').read()
    if len(data) > 16384 or refused(data.decode('latin1').lower()):
        os.remove(path)
EOF

for file in "$work/merged"/*; do
  cp "$file" "$work/scratch/input.tvs"
  code=0
  (cd "$work/scratch" && timeout "$limit_s" "$tarvel" --batch input.tvs < /dev/null > /dev/null 2>&1) || code=$?
  [[ $code -eq 124 ]] && rm -f "$file"
  find "$work/scratch" -mindepth 1 -delete
done

rm -f "$corpus"/*
cp "$work/merged"/* "$corpus"/
echo "corpus: $(ls "$corpus" | wc -l) files"

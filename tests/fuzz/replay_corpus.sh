#!/usr/bin/env bash
# Replays the fuzzing corpus through a sanitizer build:
#   replay_corpus.sh TARVEL CORPUS_DIR
# Each file runs as `tarvel --batch FILE` in a scratch folder with a time
# limit. A script's own errors are fine; the test fails on a sanitizer
# report, a crash signal or a time-out. The corpus holds only scripts that
# end by themselves (the fuzzer stops endless ones with a statement budget;
# those are left out of the corpus).
set -u
tarvel="$1"
corpus="$2"
limit_s=20
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

failed=0
count=0
for file in "$corpus"/*; do
  [[ -f "$file" ]] || continue
  count=$((count + 1))
  cp "$file" "$scratch/input.tvs"
  (cd "$scratch" && timeout "$limit_s" "$tarvel" --batch input.tvs < /dev/null > out.txt 2> err.txt)
  code=$?
  if [[ $code -eq 124 ]]; then
    echo "TIME-OUT: $(basename "$file")"; failed=1
  elif [[ $code -ge 128 ]]; then
    echo "SIGNAL $((code - 128)): $(basename "$file")"; failed=1
  fi
  if grep -q "Sanitizer\|runtime error:" "$scratch/err.txt"; then
    echo "SANITIZER REPORT: $(basename "$file")"; head -30 "$scratch/err.txt"; failed=1
  fi
  rm -f "$scratch"/*
done
echo "replayed $count corpus files"
[[ $count -gt 0 ]] || exit 1
exit $failed

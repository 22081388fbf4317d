#!/usr/bin/env bash
# What parsing a large script costs: peak resident memory and time for
# scripts of 10^5 and 10^6 lines of `x = x + 1` (1 MB and 10 MB of text),
# run in batch mode, with the bytes of peak memory per statement beyond a
# one-line script.
#
#   bench/parse_size.sh [TARVEL]
#
# TARVEL defaults to build-release/tarvel, else build/tarvel. It only
# reports: the exit status is 0 whatever the numbers are.
set -u

ROOT=$(cd "$(dirname "$0")/.." && pwd)
TARVEL=${1:-}
if [ -z "$TARVEL" ]; then
  TARVEL="$ROOT/build-release/tarvel"
  [ -x "$TARVEL" ] || TARVEL="$ROOT/build/tarvel"
fi
if [ ! -x /usr/bin/time ]; then
  echo "bench: /usr/bin/time is missing (Debian package 'time')" >&2
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # script -> "KB seconds"
  /usr/bin/time -f "%M %e" -o "$work/time" "$TARVEL" --batch "$1" >/dev/null 2>&1
  cat "$work/time"
}

printf 'x = x + 1\n' > "$work/one.tvs"
read -r base_kb _ <<<"$(measure "$work/one.tvs")"
printf '%10s %12s %10s %14s\n' lines "peak KB" seconds "bytes/stmt"
for n in 100000 1000000; do
  yes 'x = x + 1' | head -n "$n" > "$work/s.tvs"
  read -r kb secs <<<"$(measure "$work/s.tvs")"
  printf '%10d %12d %10s %14d\n' "$n" "$kb" "$secs" $(( (kb - base_kb) * 1024 / n ))
done

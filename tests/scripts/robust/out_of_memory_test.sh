#!/usr/bin/env bash
# Memory that runs out during a run is a runtime error like any other: the
# message on standard output, and FILE:LINE of the statement that was
# running on standard error.
#
# Runs out_of_memory.tvs under a virtual memory limit of 300 MB (not in the
# sanitizer build, whose shadow memory needs far more address space).
#
# Usage: out_of_memory_test.sh TARVEL
set -u
tarvel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/out_of_memory.tvs" "$work/"
cd "$work" || exit 2
(ulimit -v 300000; exec "$tarvel" --batch out_of_memory.tvs) > out.txt 2> err.txt
status=0
if [[ "$(cat out.txt)" != "Out of memory" ]]; then
  echo "standard output:"; cat out.txt; status=1
fi
if [[ "$(cat err.txt)" != "out_of_memory.tvs:5: Out of memory" ]]; then
  echo "standard error:"; cat err.txt; status=1
fi
exit $status

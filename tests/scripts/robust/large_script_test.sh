#!/usr/bin/env bash
# A script larger than the interpreter reads whole is told as too large,
# not as unreadable; an unreadable one keeps "Could not read file: ".
# The large files are sparse: they take no room on disk.
#
# Usage: large_script_test.sh TARVEL
set -u
tarvel="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
truncate -s 257M huge.tvs
printf 'import "huge.tvs"\nPRINT "after"\n' > imports_huge.tvs

status=0
# script | expected standard output | expected exit status
while IFS='|' read -r script want_out want_status; do
  out="$("$tarvel" --batch "$script" 2>/dev/null)"
  code=$?
  if [[ "$out" != "$(printf '%b' "$want_out")" || "$code" != "$want_status" ]]; then
    echo "$script: standard output '$out', status $code; expected '$want_out', status $want_status"
    status=1
  fi
done <<'END'
huge.tvs|Script too large (over 256 MB): huge.tvs|2
imports_huge.tvs|Import error: Script too large (over 256 MB) "huge.tvs"\nafter|1
missing.tvs|Could not read file: missing.tvs|2
END
exit $status

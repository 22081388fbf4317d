#!/usr/bin/env bash
# What the shell sees of tarvel: a script run as a program through its "#!"
# line, and an error told once when standard output and standard error are
# the same file or pipe. Usage: command_line_test.sh TARVEL
set -u
tarvel="$(realpath "$1")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir bin && ln -s "$tarvel" bin/tarvel
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# "#!" lines: name, first line, what standard output must hold, what
# standard error must hold ("" for nothing).
shebang_cases=(
  "env|#!/usr/bin/env tarvel|Loading \"./env.tvs\"...|"
  "env_batch|#!/usr/bin/env -S tarvel -b|ran|"
  "direct_options|#!$scratch/bin/tarvel -b --trace|ran|./direct_options.tvs:2"
)
for row in "${shebang_cases[@]}"; do
  IFS='|' read -r name first want_out want_err <<<"$row"
  printf '%s\nPRINT "ran"\n' "$first" > "$name.tvs"
  chmod +x "$name.tvs"
  PATH="$scratch/bin:$PATH" "./$name.tvs" < /dev/null > "$name.out" 2> "$name.err"
  code=$?
  [[ $code -eq 0 ]] || fail "$name: exit status $code"
  grep -qxF "$want_out" "$name.out" || fail "$name: standard output lacks '$want_out': $(cat "$name.out")"
  if [[ "$first" == *-b* ]]; then
    grep -q "Tarvel v" "$name.out" && fail "$name: banner shown in batch mode"
  fi
  if [[ -n "$want_err" ]]; then
    grep -qxF "$want_err" "$name.err" || fail "$name: standard error lacks '$want_err': $(cat "$name.err")"
  else
    [[ -s "$name.err" ]] && fail "$name: standard error not empty: $(cat "$name.err")"
  fi
done

# One stream for both: the language's message keeps its line on standard
# output and the location joins it, instead of a second line.
printf 'PRINT "before"\nPRINT "half of " + 1\n' > err.tvs
expected=$'before\nType mismatch: cannot mix number and string with \'+\'  (err.tvs:2)\n0'
"$tarvel" -b err.tvs > merged.txt 2>&1
[[ $? -eq 1 ]] || fail "2>&1 into a file: exit status not 1"
[[ "$(cat merged.txt)" == "$expected" ]] || fail "2>&1 into a file gave: $(cat -A merged.txt)"
piped="$("$tarvel" -b err.tvs 2>&1 | cat)"
[[ "$piped" == "$expected" ]] || fail "2>&1 into a pipe gave: $(printf '%s' "$piped" | cat -A)"
# A syntax error that names a token by its number is told in words: with
# one stream for both the words join the location on the message's line.
printf 'x = (1\nPRINT x\n' > token.tvs
expected_token=$'Expected token:  5 (got \'\\n\')  (token.tvs:1: expected \')\' to close the \'(\' at column 5, got the end of the line)\nExecution aborted due to  1 syntax error(s).'
"$tarvel" -b token.tvs > token.txt 2>&1
[[ "$(cat token.txt)" == "$expected_token" ]] || fail "2>&1 lost the words of a token error: $(cat -A token.txt)"
# Apart, standard error keeps its FILE:LINE: MESSAGE line.
"$tarvel" -b err.tvs > apart.out 2> apart.err
[[ "$(cat apart.err)" == "err.tvs:2: Type mismatch: cannot mix number and string with '+'" ]] ||
  fail "separate standard error gave: $(cat apart.err)"

[[ $failures -eq 0 ]] || exit 1
echo "all cases passed"

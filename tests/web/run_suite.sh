#!/usr/bin/env bash
# Runs the script tests and the bundled examples with the WebAssembly
# interpreter under Node, each exactly as the native suite runs it
# (tests/run_script_test.sh, tests/run_example_test.sh): the same standard
# output byte for byte, exit code and files. Then compares the number texts
# of the two builds (tests/web/number_texts.sh).
#
#   tests/web/run_suite.sh [BUILD_DIR]      (default build-web; scripts/web.sh builds it)
#
# Tests that need what a browser or Node does not give (a terminal, signals,
# other processes) are listed with the reason in tests/web/not_applicable.txt
# and skipped. Environment: JOBS (tests run at once, default 2).
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build-web}" && pwd)"
tarvel="$build/tarvel"
[[ -x "$tarvel" ]] || { echo "no $tarvel: run scripts/web.sh first" >&2; exit 2; }

# Names (relative to tests/scripts, without .tvs) of the tests not run here.
skipped="$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$root/tests/web/not_applicable.txt")"

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

run_one() {  # KIND NAME: runs one test, leaving NAME's result in $results
  local kind="$1" name="$2" log
  log="$results/$(echo "$name" | tr / _)"
  if [[ "$kind" == script ]]; then
    bash "$root/tests/run_script_test.sh" "$tarvel" "$root/tests/scripts/$name.tvs" > "$log.out" 2>&1
  else
    bash "$root/tests/run_example_test.sh" "$tarvel" "$root/examples/$name.tvs" \
      "$root/tests/examples/$name.expected" > "$log.out" 2>&1
  fi
  if [[ $? -eq 0 ]]; then mv "$log.out" "$log.pass"; else mv "$log.out" "$log.fail"; fi
}
export -f run_one
export root tarvel results

list="$results/list"
: > "$list"
not_applicable=0
while IFS= read -r script; do
  name="${script#"$root/tests/scripts/"}"
  name="${name%.tvs}"
  [[ -f "$root/tests/scripts/$name.expected" ]] || continue  # a fixture
  if grep -qxF "$name" <<< "$skipped"; then
    not_applicable=$((not_applicable + 1))
    continue
  fi
  echo "script $name" >> "$list"
done < <(find "$root/tests/scripts" -name '*.tvs' | sort)
for example in "$root"/examples/*.tvs; do
  echo "example $(basename "$example" .tvs)" >> "$list"
done

start=$SECONDS
xargs -P "${JOBS:-2}" -L 1 bash -c 'run_one "$0" "$1"' < "$list"

failed=0
for log in "$results"/*.fail; do
  [[ -e "$log" ]] || continue
  failed=$((failed + 1))
  echo "---- FAILED: $(basename "$log" .fail)"
  head -40 "$log"
done
passed=$(find "$results" -name '*.pass' | wc -l)
echo "web suite: $passed passed, $failed failed, $not_applicable not applicable ($((SECONDS - start)) s)"

numbers=0
bash "$root/tests/web/number_texts.sh" "$build" || numbers=1
[[ $failed -eq 0 && $numbers -eq 0 ]]

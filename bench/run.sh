#!/usr/bin/env bash
# Benchmark Tarvel against other interpreters on the same small programs.
#
#   bench/run.sh [-n RUNS] [WORKLOAD...]
#
# Builds tarvel in Release (build-release/), runs each workload RUNS times
# (default 5) with tarvel and with every peer that is installed (yabasic,
# brandy, lua5.4, python3: its programs are written inside functions, as a
# careful learner would), the interpreters taking turns so that a drift in the
# machine's speed touches them alike, checks each program's output against
# bench/NAME.expected, and prints the median CPU time (user + system), the
# peak resident memory and the ratio tarvel/peer per workload, with the
# geometric mean of the ratios.
# It only reports: the exit status is 0 whatever the timings are.
set -u

BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$BENCH_DIR/.." && pwd)
RUNS=5
while getopts "n:h" opt; do
  case $opt in
    n) RUNS=$OPTARG ;;
    *) sed -n '2,14p' "$0"; exit 0 ;;
  esac
done
shift $((OPTIND - 1))

if [ ! -x /usr/bin/time ]; then
  echo "bench: /usr/bin/time is missing (Debian package 'time')" >&2
  exit 0
fi

# Build the interpreter with optimisation, apart from the debug build.
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if ! { cmake -S "$ROOT" -B "$ROOT/build-release" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
       cmake --build "$ROOT/build-release" --target tarvel -j2 >/dev/null; }; then
  echo "bench: the Release build failed" >&2
  exit 0
fi
TARVEL="$ROOT/build-release/tarvel"

if [ $# -gt 0 ]; then
  WORKLOADS=("$@")
else
  WORKLOADS=()
  for f in "$BENCH_DIR"/*.tvs; do WORKLOADS+=("$(basename "$f" .tvs)"); done
fi

# Interpreters: name, program file extension, command (empty when absent).
PEERS=()
command -v yabasic >/dev/null && PEERS+=(yabasic)
command -v brandy >/dev/null && PEERS+=(brandy)
command -v lua5.4 >/dev/null && PEERS+=(lua)
command -v python3 >/dev/null && PEERS+=(python)
INTERPS=(tarvel "${PEERS[@]}")

program_for() {  # interpreter workload -> program path
  case $1 in
    tarvel) echo "$BENCH_DIR/$2.tvs" ;;
    yabasic) echo "$BENCH_DIR/peers/yabasic/$2.yab" ;;
    brandy) echo "$BENCH_DIR/peers/brandy/$2.bbc" ;;
    lua) echo "$BENCH_DIR/peers/lua/$2.lua" ;;
    python) echo "$BENCH_DIR/peers/python/$2.py" ;;
  esac
}

MEASURE="$ROOT/build-release/measure"
c++ -O2 -o "$MEASURE" "$BENCH_DIR/measure.cpp" 2>/dev/null || MEASURE=

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# run_once interpreter program: runs in $WORK, leaves the program's output in
# $WORK/out and "seconds kbytes" of the run in $WORK/stat. The CPU time is
# read to the microsecond by bench/measure.cpp; without a C++ compiler GNU
# time's hundredths have to do.
measure() {  # command... (streams as the caller set them)
  if [ -n "$MEASURE" ]; then
    "$MEASURE" "$WORK/stat" "$@"
  else
    /usr/bin/time -v -o "$WORK/time" "$@"
    awk -F': ' '
      /User time \(seconds\)/ { s += $2 }
      /System time \(seconds\)/ { s += $2 }
      /Maximum resident set size/ { kb = $2 }
      END { printf "%.3f %d\n", s, kb }' "$WORK/time" >"$WORK/stat"
  fi
}

run_once() {
  local interp=$1 prog=$2
  rm -f "$WORK/out" "$WORK/bbc.out"
  case $interp in
    tarvel) (cd "$WORK" && measure "$TARVEL" --batch "$prog" >"$WORK/out" 2>&1 </dev/null) ;;
    yabasic) (cd "$WORK" && measure yabasic "$prog" >"$WORK/out" 2>&1 </dev/null) ;;
    lua) (cd "$WORK" && measure lua5.4 "$prog" >"$WORK/out" 2>&1 </dev/null) ;;
    python) (cd "$WORK" && measure python3 "$prog" >"$WORK/out" 2>&1 </dev/null) ;;
    brandy)
      # Debian's brandy draws into an SDL window; the program copies its
      # output to bbc.out with *SPOOL instead.
      (cd "$WORK" && SDL_VIDEODRIVER=dummy measure brandy -quit "$prog" >/dev/null 2>&1 </dev/null)
      [ -f "$WORK/bbc.out" ] && mv "$WORK/bbc.out" "$WORK/out" || : >"$WORK/out" ;;
  esac
}

# Output compared line by line, ignoring CRs and trailing blanks.
normalise() { tr -d '\r' <"$1" | sed 's/[[:space:]]*$//'; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.6f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

RESULTS="$WORK/results"   # lines: workload interpreter seconds kbytes ok
: >"$RESULTS"
for w in "${WORKLOADS[@]}"; do
  present=()
  for interp in "${INTERPS[@]}"; do
    [ -f "$(program_for "$interp" "$w")" ] || continue
    present+=("$interp")
    : >"$WORK/times.$interp"; : >"$WORK/mems.$interp"; echo yes >"$WORK/ok.$interp"
  done
  for ((r = 1; r <= RUNS; r++)); do
    for interp in "${present[@]}"; do
      run_once "$interp" "$(program_for "$interp" "$w")"
      read -r secs kb <"$WORK/stat"
      echo "$secs" >>"$WORK/times.$interp"; echo "$kb" >>"$WORK/mems.$interp"
      if [ $r -eq 1 ] && ! diff -q <(normalise "$WORK/out") <(normalise "$BENCH_DIR/$w.expected") >/dev/null; then
        echo no >"$WORK/ok.$interp"
        echo "bench: $interp $w: output differs from $w.expected" >&2
      fi
    done
  done
  for interp in "${present[@]}"; do
    echo "$w $interp $(median <"$WORK/times.$interp") $(median <"$WORK/mems.$interp") $(cat "$WORK/ok.$interp")" >>"$RESULTS"
  done
  echo "bench: $w done" >&2
done

# Table: per interpreter the median seconds and peak MB; per peer the ratio
# tarvel/peer. A "!" marks output that differed from the expected text.
awk -v interps="${INTERPS[*]}" -v runs="$RUNS" '
  BEGIN { ni = split(interps, I, " ") }
  { if (!($1 in seen)) { seen[$1] = 1; W[++nw] = $1 }
    t[$1, $2] = $3; m[$1, $2] = $4; ok[$1, $2] = $5 }
  END {
    printf "Median CPU time of %d runs (s), peak RSS (MB), ratio tarvel/peer\n\n", runs
    printf "%-9s", "workload"
    for (i = 1; i <= ni; i++) printf " %16s", I[i]
    for (i = 2; i <= ni; i++) printf " %10s", "t/" I[i]
    printf "\n"
    for (k = 1; k <= nw; k++) {
      w = W[k]; printf "%-9s", w
      for (i = 1; i <= ni; i++) {
        if ((w, I[i]) in t)
          printf " %7.3fs %5.1fM%s", t[w, I[i]], m[w, I[i]] / 1024, ok[w, I[i]] == "yes" ? " " : "!"
        else printf " %16s", "-"
      }
      for (i = 2; i <= ni; i++) {
        p = I[i]
        if ((w, p) in t && (w, "tarvel") in t && t[w, p] > 0 && t[w, "tarvel"] > 0) {
          r = t[w, "tarvel"] / t[w, p]; printf " %10.2f", r
          lsum[p] += log(r); cnt[p]++
        } else printf " %10s", "-"
      }
      printf "\n"
    }
    printf "%-9s", "geomean"
    for (i = 1; i <= ni; i++) printf " %16s", ""
    for (i = 2; i <= ni; i++) {
      p = I[i]
      if (cnt[p] > 0) printf " %10.2f", exp(lsum[p] / cnt[p]); else printf " %10s", "-"
    }
    printf "\n"
  }' "$RESULTS"
exit 0

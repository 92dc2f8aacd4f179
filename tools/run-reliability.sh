#!/usr/bin/env bash
# The long-running reliability parts that CI runs after the test suites: every fuzz target for
# FUZZ_SECONDS (default 60) under ASan + UBSan with its corpus and dictionary, printing executions per
# second. The kill test and the monkey are CTest entries (label "reliability") of both test builds.
# With --long it also runs the long monkey (125,000 events for each of 10 seeds) in the plain build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)
started=$(date +%s)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGS_FUZZ=ON \
  -DGS_SANITIZE=ON >/dev/null
targets=(property_list saved_board host_answer script_line text_format)
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d "${TMPDIR:-/tmp}/gs-fuzz-XXXXXX")
failed=0
run_one() {
  local name=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/crashes"
  cp fuzz/corpus/"$name"/* "$dir/corpus/"
  if build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -dict=fuzz/dict/"$name".dict \
      -artifact_prefix="$dir/crashes/" "$dir/corpus" >"$dir/log" 2>&1; then
    echo "fuzz $name: clean, $(grep -o 'exec/s: [0-9]*' "$dir/log" | tail -1), $(grep -o '^Done [0-9]* runs' "$dir/log")"
  else
    echo "fuzz $name: FOUND A CRASH (inputs in $dir/crashes; add them to fuzz/crashes/$name and a test)"
    tail -40 "$dir/log"
    return 1
  fi
}
# Two at a time: CI has two cores.
pids=()
for name in "${targets[@]}"; do
  run_one "$name" &
  pids+=($!)
  if (( ${#pids[@]} >= 2 )); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
echo "fuzzing took $(( $(date +%s) - started )) s"

# Each fuzzer must keep up 1,000 executions a second.
for name in "${targets[@]}"; do
  rate=$(grep -o 'exec/s: [0-9]*' "$work/$name/log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  if (( rate < 1000 )); then
    echo "fuzz $name: only $rate executions a second"
    failed=1
  fi
done
(( failed == 0 )) && rm -rf "$work"

if [[ "${1:-}" == "--long" ]]; then
  long_started=$(date +%s)
  cmake --preset ci >/dev/null
  cmake --build --preset ci --target monkey
  build-ci/tools/monkey/monkey --events 125000 --seeds 10 --jobs "$jobs" --require-all-screens || failed=1
  echo "the long monkey took $(( $(date +%s) - long_started )) s"
fi
exit "$failed"

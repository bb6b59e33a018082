#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer (build/fuzz) and runs each
# for the given number of seconds (default 60) over its seed corpus, all at
# once, one process each:
#   scripts/fuzz.sh [SECONDS] [workbook xml unzip feedback]
# New inputs go to build/fuzz/corpus/<target>; a crash, a sanitizer report or
# an input that takes more than 5 s is saved to fuzz/crashes/<target>/, which
# `make test` replays. Each target's log is build/fuzz/fuzz-<target>.log.
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-workbook xml unzip feedback}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBREVIK_FUZZ=ON -DBREVIK_WERROR=OFF >/dev/null
programs=""
for target in $targets; do programs="$programs fuzz_$target"; done
cmake --build "$build" --target Hollin $programs -j "${JOBS:-4}"

# The runtime of the sanitizers is shared with the plug-ins the targets load;
# full stacks let the suppressions of the system's libraries match.
export ASAN_OPTIONS=verify_asan_link_order=0:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$root/cmake/lsan.supp
export BREVIK_STAGE_DIR=$build/stage
pids=""
for target in $targets; do
  corpus=$build/corpus/$target
  crashes=$root/fuzz/crashes/$target
  mkdir -p "$corpus" "$crashes" "$build/data/$target"
  seeds=$root/fuzz/corpus/$target
  [ "$target" = workbook ] && seeds="$seeds $root/Host/Excel/tests/fixtures"
  # shellcheck disable=SC2086
  BREVIK_DATA_ROOT=$build/data/$target "$build/stage/fuzz_$target" -max_total_time="$seconds" -timeout=5 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" $seeds \
    >"$build/fuzz-$target.log" 2>&1 &
  pids="$pids $!"
done

failed=0
set -- $pids
for target in $targets; do
  if wait "$1"; then result=passed; else result=FAILED; failed=1; fi
  shift
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$target.log" | tail -n 1)
  echo "$target: $result, ${runs:-?} executions in ${seconds} s (log: $build/fuzz-$target.log)"
done
exit $failed

#!/usr/bin/env bash
# Builds and runs the whole test suite twice: a normal build, then an ASan+UBSan build with leak detection
# (scripts/lsan.supp names the only leaks let through: the graphics driver's own). First, when clang is
# installed, each libFuzzer target runs for a minute (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/check-format.sh
# As many compile jobs as cores, but no more than the memory holds (a sanitizer build needs ~1.5 GB a job).
jobs=$(nproc)
mem_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
mem_jobs=$(( mem_kb / 1500000 ))
[ "$mem_jobs" -ge 1 ] && [ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}
if command -v clang++ >/dev/null; then
  FUZZ_JOBS=$jobs bash scripts/fuzz.sh 60
else
  echo "fuzz: clang++ is not installed; the fuzz targets were not run"
fi
run build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
  run build-asan -DCMAKE_BUILD_TYPE=Debug -DFARSHOT_SANITIZE=ON -DFARSHOT_BENCH=OFF

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60), side by side, seeded from
# the shipped content (every scene and resource file) and the end-to-end scripts. A crash, a leak or a
# sanitizer report fails the run; its input is kept in build-fuzz/ (crash-*, leak-*...) to become a test.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; skipped (apt-get install clang)"
  exit 0
fi
cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "${FUZZ_JOBS:-4}"

seed() {  # seed CORPUS FILES...: copies the seed files in under names of their own
  local corpus=$1; shift
  mkdir -p "$corpus"
  for f in "$@"; do cp "$f" "$corpus/seed-$(echo "$f" | tr '/' '_')"; done
}
seed build-fuzz/corpus-data_loader $(find content -name '*.json')
seed build-fuzz/corpus-script tests/fuzz/seeds/script/*

run() {  # run NAME: one target for the time given; its log in build-fuzz/NAME.log
  (cd build-fuzz && ASAN_OPTIONS=detect_leaks=1 ./"$1" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 "corpus-${1#fuzz_}" >"$1.log" 2>&1)
}
status=0
run fuzz_data_loader & loader=$!
run fuzz_script & script=$!
for name in fuzz_data_loader fuzz_script; do
  pid=$loader
  [ "$name" = fuzz_script ] && pid=$script
  if wait "$pid"; then
    echo "fuzz: $name: $(grep -E 'stat::number_of_executed_units' "build-fuzz/$name.log" | awk '{print $2}') runs" \
      "in ${seconds}s, no crash"
  else
    status=1
    echo "fuzz: $name FAILED; the end of build-fuzz/$name.log:"
    tail -40 "build-fuzz/$name.log"
  fi
done
exit $status

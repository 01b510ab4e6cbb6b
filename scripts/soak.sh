#!/usr/bin/env bash
# Plays N levels with the bot under the sanitizer build (ASan + UBSan, leaks on), across seeds and skills,
# and prints how many runs ended, crashed, hung or had a sanitizer report. Not part of CI.
#   bash scripts/soak.sh N            (SOAK_JOBS=4 runs side by side; SOAK_TIMEOUT=300 s a level)
# Each worker keeps one data folder, so its progress carries on and later runs play later levels.
# Logs of the runs that went wrong stay in build-asan/soak/.
set -uo pipefail
cd "$(dirname "$0")/.."
n=${1:?usage: soak.sh N}
jobs=${SOAK_JOBS:-4}
limit=${SOAK_TIMEOUT:-300}
exe=build-asan/app/farshot
if [ ! -x "$exe" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFARSHOT_SANITIZE=ON -DFARSHOT_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs" --target farshot || exit 1
fi
out=build-asan/soak
rm -rf "$out"
mkdir -p "$out"
skills=(1 0.8 0.6 0.4 0.2 0)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp ALSOFT_DRIVERS=null

worker() {  # worker W: plays runs W, W+jobs, ... and writes one result line a run
  local w=$1 data="$out/data-$1"
  for ((i = w; i < n; i += jobs)); do
    local seed=$((1000 + i)) skill=${skills[$((i % ${#skills[@]}))]} log="$out/run-$i.log"
    timeout "$limit" "$exe" --headless --bot --seed "$seed" --bot-skill "$skill" --data-dir "$data" >"$log" 2>&1
    local st=$? kind=ok
    if [ $st -eq 124 ]; then
      kind=hang
    elif grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log"; then
      kind=report
    elif [ $st -ne 0 ]; then
      kind=crash
    fi
    echo "$i seed=$seed skill=$skill status=$st $kind" >>"$out/results-$w.txt"
    [ $kind = ok ] && rm -f "$log"
  done
}
for ((w = 0; w < jobs && w < n; ++w)); do worker "$w" & done
wait
cat "$out"/results-*.txt | sort -n >"$out/results.txt"
count() { grep -c " $1\$" "$out/results.txt"; }
echo "soak: runs $(wc -l <"$out/results.txt"), crashes $(count crash), reports $(count report), hangs $(count hang)" \
  "(won or lost normally: $(count ok))"
grep -v " ok$" "$out/results.txt" | sed 's/^/soak: /'
[ "$(count ok)" -eq "$n" ]

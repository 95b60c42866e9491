#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 60 by default) under ASan + UBSan, as many at once as there
# are cores. Any crash fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
  -DTESSALOOM_FUZZ=ON -DTESSALOOM_TESTS=OFF -DTESSALOOM_GUI=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"

# One target: its log goes to build-fuzz/<name>.log, its status is its exit code.
fuzz_one() {
  local target=$1 name corpus
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  local seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/$name-" "$corpus" "${seeds[@]}" >"build-fuzz/$name.log" 2>&1
}

shopt -s nullglob
targets=()
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] && targets+=("$target")
done

failed=()
running=()
names=()
finish_one() {
  local pid=${running[0]} name=${names[0]}
  running=("${running[@]:1}")
  names=("${names[@]:1}")
  if wait "$pid"; then status=0; else status=$?; fi
  echo "fuzzed $name for ${seconds}s"
  tail -n 12 "build-fuzz/$name.log"
  [ "$status" -eq 0 ] || failed+=("$name")
}
for target in "${targets[@]}"; do
  [ "${#running[@]}" -lt "$jobs" ] || finish_one
  fuzz_one "$target" &
  running+=("$!")
  names+=("$(basename "$target")")
done
while [ "${#running[@]}" -gt 0 ]; do finish_one; done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz targets failed: ${failed[*]}" >&2
  exit 1
fi

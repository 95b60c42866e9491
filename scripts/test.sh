#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test:
# the unit tests, the same tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# the fuzz targets for a bounded time, and the end-to-end tests of the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(nproc)

echo "== unit tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALOOM_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== unit tests under ASan + UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALOOM_SANITIZE=ON -DTESSALOOM_GUI=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== fuzz targets"
bash scripts/fuzz.sh

if [ -f tests/e2e/run.sh ]; then
  echo "== end-to-end tests"
  bash tests/e2e/run.sh build/main/tessaloom
fi

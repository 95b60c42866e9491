#!/usr/bin/env bash
# Installs what the tests need, checks the C++ format, builds everything and runs every test:
# the unit tests, the same tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# the threaded parts' tests under ThreadSanitizer, the fuzz targets for a bounded time, and the end-to-end tests of the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(nproc)

echo "== format"
bash scripts/format.sh --check

echo "== unit tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALOOM_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== unit tests under ASan + UBSan (the window's code included, on a display of their own)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALOOM_SANITIZE=ON -DTESSALOOM_GUI=ON >/dev/null
cmake --build build-asan -j"$jobs"
# Xvfb picks a free display and writes its number once it accepts clients.
xvfb_log=$(mktemp)
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x900x24 -nolisten tcp >"$xvfb_log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$xvfb_log"' EXIT
display=""
read -r -t 30 -u "$display_fd" display || true
exec {display_fd}<&-
[ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$xvfb_log" >&2; exit 1; }
# GLib's slice allocator would hide leaked GLib blocks inside its own slabs.
export G_SLICE=always-malloc
DISPLAY=":$display" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^WebWindowTest\.'
# The real window's tests: the GTK and WebKit libraries keep some blocks for
# the whole process, which the suppressions name; their stacks are only whole
# (and so matched) when unwound without frame pointers, which is slower.
DISPLAY=":$display" ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS="suppressions=$PWD/tests/shell/lsan.supp:print_suppressions=0" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs" -R '^WebWindowTest\.'
unset G_SLICE
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
trap - EXIT
rm -f "$xvfb_log"

echo "== threaded parts under ThreadSanitizer"
# Only the tests of code that runs on more than one thread: the daemon
# channel and task, the stderr drain, process waits, interpreter discovery,
# and the worker pool with the manual scheduler.
tsan_targets=(tests/ipc/ipc_daemon_link_test tests/ipc/ipc_daemon_task_test tests/ipc/ipc_link_test
              tests/ipc/ipc_stderr_drain_test tests/platform/platform_process_test
              tests/settings/settings_discovery_test tests/ui/ui_scheduler_test)
tsan_tests='^(DaemonLinkChannel|DaemonTask|Handshake|StderrTail|StderrDrain|Replies|SpawnProcess|WaitProcessFor|WriteAll|ResolvePython|PythonIsUsable|ThreadPool|ManualScheduler)\.'
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALOOM_GUI=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build build-tsan -j"$jobs" --target "${tsan_targets[@]}"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build-tsan --output-on-failure --no-tests=error -j"$jobs" -R "$tsan_tests"

echo "== fuzz targets"
bash scripts/fuzz.sh

if [ -f tests/e2e/run.sh ]; then
  echo "== end-to-end tests"
  bash tests/e2e/run.sh build/main/tessaloom
fi

#!/usr/bin/env bash
# End-to-end tests of the real window: starts its own Xvfb, runs the node test
# suite (WebKitWebDriver + xdotool) against the given tessaloom binary, and
# cleans up every process it started.
#   bash tests/e2e/run.sh build/main/tessaloom [test files...]
# With test files given, only those run (paths relative to where it is called).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:?usage: run.sh <path-to-tessaloom> [test files...]}")
shift
targets=("$here/tests/")
if [ "$#" -gt 0 ]; then
  targets=()
  for f in "$@"; do targets+=("$(realpath "$f")"); done
fi
[ -x "$binary" ] || { echo "e2e: no executable at $binary" >&2; exit 1; }
for tool in Xvfb WebKitWebDriver xdotool node; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done
[ -d "$here/node_modules/selenium-webdriver" ] || (cd "$here" && npm install --no-audit --no-fund --silent)

# Generous for a loaded machine, but bounded: one test, and the whole suite
# (its process group is ended when time is up).
test_timeout_ms=${TESSALOOM_E2E_TEST_TIMEOUT_MS:-180000}
suite_timeout_s=${TESSALOOM_E2E_SUITE_TIMEOUT_S:-900}

work=$(mktemp -d /tmp/tessaloom-e2e.XXXXXX)
xvfb_pid=""
suite_pid=""
cleanup() {
  # The suite runs in its own process group: the driver, the program and the
  # web processes it spawned go with it.
  if [ -n "$suite_pid" ]; then kill -TERM -- "-$suite_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display itself and writes its number to us once it
# accepts connections, so parallel runs never share or race for one.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 30 -u "$display_fd" display || true
exec {display_fd}<&-
[ -n "$display" ] || { echo "e2e: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

mkdir -p "$here/out" "$work/home"
set +e
# A fresh home keeps the run away from the user's settings and lessons.
DISPLAY=":$display" HOME="$work/home" TESSALOOM_E2E_BINARY="$binary" TESSALOOM_E2E_OUT="$here/out" \
  setsid timeout --kill-after=30 "$suite_timeout_s" \
  node --test --test-concurrency=1 --test-timeout="$test_timeout_ms" "${targets[@]}" </dev/null &
suite_pid=$!
wait "$suite_pid"
status=$?
[ "$status" -ne 124 ] || echo "e2e: the suite took longer than ${suite_timeout_s} s" >&2
set -e
exit "$status"

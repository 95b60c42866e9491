#!/usr/bin/env bash
# End-to-end tests of the real window: starts its own Xvfb, runs the node test
# suite (WebKitWebDriver + xdotool) against the given tessaloom binary, and
# cleans up every process it started.
#   bash tests/e2e/run.sh build/main/tessaloom
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:?usage: run.sh <path-to-tessaloom>}")
[ -x "$binary" ] || { echo "e2e: no executable at $binary" >&2; exit 1; }
for tool in Xvfb WebKitWebDriver xdotool node; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done
[ -d "$here/node_modules/selenium-webdriver" ] || (cd "$here" && npm install --no-audit --no-fund --silent)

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

# A display number nobody uses.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "e2e: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

mkdir -p "$here/out" "$work/home"
set +e
# A fresh home keeps the run away from the user's settings and lessons.
DISPLAY=":$display" HOME="$work/home" TESSALOOM_E2E_BINARY="$binary" TESSALOOM_E2E_OUT="$here/out" \
  setsid node --test --test-concurrency=1 "$here/tests/" </dev/null &
suite_pid=$!
wait "$suite_pid"
status=$?
set -e
exit "$status"

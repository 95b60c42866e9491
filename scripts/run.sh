#!/usr/bin/env bash
# Installs what the build needs, builds the program, prepares the Python
# interpreter of the lesson-generation daemon (.venv) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALOOM_TESTS=OFF
cmake --build build-app
# The window is useful without the daemon, so a failure here is reported and
# the program starts anyway (it shows the daemon's start failure itself).
bash scripts/prepare-python.sh || echo "Tessaloom: lesson generation will not work; bash scripts/check-python.sh says why." >&2
if [ ! -x build-app/main/tessaloom ]; then
  echo "Tessaloom: the application has no window yet; the libraries are built." >&2
  exit 0
fi
exec build-app/main/tessaloom

#!/usr/bin/env bash
# Installs what the build needs, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALOOM_TESTS=OFF
cmake --build build-app
if [ ! -x build-app/main/tessaloom ]; then
  echo "Tessaloom: the application has no window yet; the libraries are built." >&2
  exit 0
fi
exec build-app/main/tessaloom

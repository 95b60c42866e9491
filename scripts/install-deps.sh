#!/usr/bin/env bash
# Installs the Debian packages (and, for the tests, the npm packages) that the
# build or the tests need. Safe to run again: only what is missing is installed.
#   scripts/install-deps.sh build   what building and running the program needs
#   scripts/install-deps.sh test    the above, plus what every test needs
set -euo pipefail
what=${1:-build}
cd "$(dirname "$0")/.."

build_pkgs=(g++ cmake ninja-build pkg-config python3 python3-venv libgtk-3-dev libwebkit2gtk-4.1-dev libicu-dev)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev clang-19 libclang-rt-19-dev clang-format-19
           xvfb xauth xdotool webkit2gtk-driver fonts-noto-color-emoji)

pkgs=("${build_pkgs[@]}")
if [ "$what" = test ]; then
  pkgs+=("${test_pkgs[@]}")
  command -v npm >/dev/null 2>&1 || pkgs+=(nodejs npm)
fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ "$what" = test ] && [ -f tests/e2e/package.json ]; then
  (cd tests/e2e && { [ -d node_modules ] && npm ls --silent >/dev/null 2>&1 || npm install --no-audit --no-fund --silent; })
fi

#!/usr/bin/env bash
# Prepares the interpreter that runs the lesson-generation daemon: a virtual
# environment in .venv at the top of this tree, where the program looks for
# one (after the settings' python_path and PYTHON, before the program path).
# It is made once from Debian's python3 with its venv module (package
# python3-venv) and reused afterwards. Nothing is downloaded: the bundled
# stand-in daemon needs only the standard library of Python 3.11 or later.
# Exit status 1 when no interpreter for the daemon could be prepared.
set -euo pipefail
cd "$(dirname "$0")/.."
venv=.venv

if [ -n "${PYTHON:-}" ] && [ -n "${PYTHON//[[:space:]]/}" ]; then
  echo "Tessaloom: PYTHON is set, so the daemon runs on $PYTHON; .venv is not needed."
  exit 0
fi

# An existing environment is left as it is, whoever made it, as long as its
# interpreter runs: it may be one the user made with a newer Python.
for py in "$venv/bin/python3" "$venv/bin/python"; do
  if [ -f "$py" ] && [ -x "$py" ] && "$py" -c 'import sys' >/dev/null 2>&1; then
    exit 0
  fi
done
if [ -e "$venv" ] || [ -L "$venv" ]; then
  echo "Tessaloom: $PWD/$venv exists but holds no working python3;" \
       "remove it (rm -rf $venv) and run this again to have it made anew." >&2
  exit 1
fi

base=/usr/bin/python3
[ -x "$base" ] || base=$(command -v python3 || true)
if [ -z "$base" ]; then
  echo "Tessaloom: no python3 found; install it with: sudo apt-get install python3 python3-venv" >&2
  exit 1
fi
if ! "$base" -c 'import sys; sys.exit(0 if sys.version_info >= (3, 11) else 1)'; then
  echo "Tessaloom: $base is older than Python 3.11, which the bundled daemon needs;" \
       "point the program at a newer one (bash scripts/check-python.sh tells how)." >&2
  exit 1
fi

echo "Tessaloom: making $venv from $base ($("$base" -c 'import platform; print(platform.python_version())')) for the daemon"
if ! "$base" -m venv "$venv"; then
  # Leave nothing half-made behind, so the next run tries again.
  rm -rf "$venv"
  echo "Tessaloom: could not make $venv; install Debian's venv module with: sudo apt-get install python3-venv" >&2
  exit 1
fi

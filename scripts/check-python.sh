#!/usr/bin/env bash
# Checks that a Python interpreter can run the lesson-generation daemon and
# says what to install when none can. The program names this script when the
# daemon fails to start.
set -u
cd "$(dirname "$0")/.."

probe='import sys; sys.exit(0 if sys.version_info >= (3, 12) else 1)'
found=""
for candidate in "${PYTHON:-}" .venv/bin/python3 python3 python; do
  [ -n "$candidate" ] || continue
  if command -v "$candidate" >/dev/null 2>&1; then
    version=$("$candidate" -c 'import sys; print("%d.%d.%d" % sys.version_info[:3])' 2>/dev/null) || continue
    if "$candidate" -c "$probe" 2>/dev/null; then
      echo "ok: $candidate is Python $version"
      found="$candidate"
      break
    fi
    echo "note: $candidate is Python $version; the pipeline wants 3.12 or later"
  fi
done

if [ ! -f python/pipeline/pipeline/daemon.py ]; then
  echo "missing: python/pipeline/pipeline/daemon.py (set TESSALOOM_ROOT to the folder that holds python/pipeline)"
  exit 1
fi

if [ -z "$found" ]; then
  cat <<'MSG'
No Python 3.12 or later was found.
Install one, for example:
  Debian/Ubuntu:  sudo apt-get install python3        (Debian 13 / Ubuntu 24.04 ship 3.12+)
  any system:     pyenv install 3.12 && pyenv local 3.12
Then point the program at it with the PYTHON environment variable or the
"python_path" field of ~/.tessaloom/settings.json, or create .venv here:
  python3.12 -m venv .venv
MSG
  exit 1
fi

if PYTHONPATH="python/pipeline${PYTHONPATH:+:$PYTHONPATH}" "$found" -c 'import pipeline.daemon' 2>/dev/null; then
  echo "ok: the daemon module pipeline.daemon imports"
else
  echo "problem: $found cannot import pipeline.daemon from python/pipeline"
  exit 1
fi

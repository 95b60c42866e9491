#!/usr/bin/env bash
# Tells which Python interpreter the program starts the lesson-generation
# daemon with, whether that interpreter can run it, and how to choose
# another. The program names this script when the daemon fails to start.
# Exit status 0 when the interpreter can run the bundled daemon.
set -u
cd "$(dirname "$0")/.." || exit 1

trim() {
  local s=$1
  s="${s#"${s%%[![:space:]]*}"}"
  s="${s%"${s##*[![:space:]]}"}"
  printf '%s' "$s"
}

reader=/usr/bin/python3
[ -x "$reader" ] || reader=$(command -v python3 || true)

# The interpreter, in the order the program chooses it.
chosen="" how=""
settings="${HOME:-.}/.tessaloom/settings.json"
# -f: only a regular file is read, as the program does (a pipe would block).
if [ -f "$settings" ] && [ -n "$reader" ]; then
  # The program ignores the whole file when base_url, api_key or model is
  # missing or not a string.
  from_settings=$("$reader" -c '
import json, sys
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        s = json.load(f)
    if isinstance(s, list):
        s = dict(zip(["base_url", "api_key", "model", "python_path"], s))
    if all(isinstance(s.get(k), str) for k in ("base_url", "api_key", "model")) and isinstance(s.get("python_path"), str):
        print(s["python_path"])
except Exception:
    pass' "$settings" 2>/dev/null)
  from_settings=$(trim "$from_settings")
  [ -n "$from_settings" ] && chosen=$from_settings how="\"python_path\" in $settings"
fi
if [ -z "$chosen" ] && [ -n "$(trim "${PYTHON:-}")" ]; then
  chosen=$(trim "$PYTHON") how="the PYTHON environment variable"
fi
if [ -z "$chosen" ]; then
  for py in .venv/bin/python3 .venv/bin/python; do
    if [ -f "$py" ]; then chosen="$PWD/$py" how="the virtual environment $PWD/.venv"; break; fi
  done
fi
if [ -z "$chosen" ]; then
  probe='import sys; sys.exit(0 if sys.version_info >= (3, 12) else 1)'
  IFS=: read -r -a dirs <<<"${PATH:-}"
  for name in python python3; do
    for d in "${dirs[@]}"; do
      case "$d" in /*) ;; *) continue ;; esac
      if [ -f "$d/$name" ] && [ -x "$d/$name" ] && "$d/$name" -c "$probe" >/dev/null 2>&1; then
        chosen="$d/$name" how="PATH (the first python or python3 of version 3.12 or later)"
        break 2
      fi
    done
  done
fi
if [ -z "$chosen" ]; then
  chosen=python how="the last resort, since nothing else was found"
fi

echo "The daemon starts with: $chosen"
echo "  chosen by $how"
status=1
if version=$("$chosen" -c 'import sys; print("%d.%d.%d" % sys.version_info[:3])' 2>/dev/null); then
  if ! "$chosen" -c 'import sys; sys.exit(0 if sys.version_info >= (3, 11) else 1)'; then
    echo "problem: it is Python $version; the bundled stand-in daemon needs 3.11 or later"
  elif ! PYTHONPATH="python/pipeline${PYTHONPATH:+:$PYTHONPATH}" "$chosen" -c 'import pipeline.daemon' 2>/dev/null; then
    echo "problem: it is Python $version but cannot import pipeline.daemon from python/pipeline"
  else
    echo "ok: it is Python $version and runs the bundled stand-in daemon"
    if ! "$chosen" -c 'import sys; sys.exit(0 if sys.version_info >= (3, 12) else 1)'; then
      echo "note: the real pipeline (quenfold-pipeline) wants Python 3.12 or later"
    fi
    status=0
  fi
else
  echo "problem: it does not run (no such program, or not a Python interpreter)"
fi

cat <<'MSG'

Which Python the daemon needs:
  - the bundled stand-in daemon (python/pipeline) runs on Python 3.11 or later,
    such as Debian 12's python3: bash scripts/run.sh (or bash
    scripts/prepare-python.sh) makes .venv from it with Debian's python3-venv
    package; nothing is downloaded;
  - the real pipeline (quenfold-pipeline) wants Python 3.12 or later
    (Debian 13 and Ubuntu 24.04 ship one; Debian 12 does not).
How to point the program at an interpreter (the first that is set wins; it
is read when the program starts):
  1. "python_path" in ~/.tessaloom/settings.json (the Python path field of
     the model setup form, saved);
  2. the PYTHON environment variable, e.g. PYTHON=/usr/local/bin/python3.12;
  3. a virtual environment .venv at the top of this tree (or beside or above
     the program), e.g. python3.12 -m venv .venv after removing the old one;
  4. otherwise a python or python3 of version 3.12 or later on PATH, and
     last the command "python".
MSG
exit "$status"

#!/usr/bin/env bash
# Builds Palimor with its tests and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PALIMOR_BUILD_DIR:-"$root/build"}
"$root/tools/setup.sh" "$build"

# Tests that need a real X server (label x11) get a private Xvfb; the rest run offscreen.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if command -v Xvfb >/dev/null; then
  for n in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export PALIMOR_TEST_DISPLAY=":$n"
    break
  done
fi

cd "$build"
ctest --output-on-failure -j "${PALIMOR_JOBS:-$(nproc)}" --timeout 600 "$@"

# CI (and PALIMOR_FUZZ_RUNS=n) also runs the fuzz harnesses of the file readers
# on their corpora plus a fixed number of new inputs (tools/fuzz.sh).
if [ -n "${CI:-}" ] || [ -n "${PALIMOR_FUZZ_RUNS:-}" ]; then
  PALIMOR_FUZZ_DIR=${PALIMOR_FUZZ_DIR:-"$build-fuzz"} "$root/tools/fuzz.sh" "${PALIMOR_FUZZ_RUNS:-2000}"
fi

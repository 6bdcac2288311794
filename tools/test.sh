#!/usr/bin/env bash
# Builds Palimor with its tests and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PALIMOR_BUILD_DIR:-"$root/build"}
"$root/tools/setup.sh" "$build"

# Tests that need a real X server (label x11) get private Xvfb servers, one
# test per server at a time (CTest resource "x11"); the rest run offscreen.
xvfb_pids=()
fuzz_build_pid=""
cleanup() {
  [ ${#xvfb_pids[@]} -gt 0 ] && kill "${xvfb_pids[@]}" 2>/dev/null
  [ -n "$fuzz_build_pid" ] && kill -- "-$fuzz_build_pid" 2>/dev/null
  true
}
trap cleanup EXIT
servers=()
if command -v Xvfb >/dev/null; then
  for n in $(seq 91 120); do
    [ ${#servers[@]} -ge "${PALIMOR_X_SERVERS:-2}" ] && break
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -noreset -nolisten tcp +extension GLX >/dev/null 2>&1 &
    xvfb_pids+=($!)
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X$n" ] && servers+=("$n")
  done
fi
resources=()
if [ ${#servers[@]} -gt 0 ]; then
  export PALIMOR_TEST_DISPLAY=":${servers[0]}"
  servers_file="$build/x11-servers.json"
  entries=$(printf '{"id": "%s", "slots": 1},' "${servers[@]}")
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"x11": [%s]}]}\n' "${entries%,}" >"$servers_file"
  resources=(--resource-spec-file "$servers_file")
fi

# CI (and PALIMOR_FUZZ_RUNS=n) also runs the fuzz harnesses of the file readers
# on their corpora plus a fixed number of new inputs (tools/fuzz.sh). Their
# sanitizer build runs beside the tests, which mostly wait on timers and servers.
fuzz=""
if [ -n "${CI:-}" ] || [ -n "${PALIMOR_FUZZ_RUNS:-}" ]; then
  fuzz=${PALIMOR_FUZZ_DIR:-"$build-fuzz"}
  mkdir -p "$fuzz"
  PALIMOR_FUZZ_DIR="$fuzz" PALIMOR_FUZZ_BUILD_ONLY=1 setsid nice "$root/tools/fuzz.sh" >"$fuzz/build.log" 2>&1 &
  fuzz_build_pid=$!
fi

# Every library of the program depends only on those below it (checked in
# plain builds: the sanitizers add type-information references of their own).
if ! grep -q '^PALIMOR_SANITIZE:STRING=.' "$build/CMakeCache.txt"; then
  python3 "$root/tools/check-layers.py" "$build"
fi

cd "$build"
# A fresh build starts the longest tests first, as later runs do from their
# own timings: the recorded times of tools/test-times.txt seed CTest's.
if [ ! -s Testing/Temporary/CTestCostData.txt ] && [ -f "$root/tools/test-times.txt" ]; then
  mkdir -p Testing/Temporary
  cp "$root/tools/test-times.txt" Testing/Temporary/CTestCostData.txt
fi
ctest --output-on-failure -j "${PALIMOR_TEST_JOBS:-${PALIMOR_JOBS:-$(nproc)}}" --timeout 600 "${resources[@]}" "$@"

if [ -n "$fuzz" ]; then
  if ! wait "$fuzz_build_pid"; then
    fuzz_build_pid=""
    tail -n 80 "$fuzz/build.log"
    echo "The fuzz harnesses did not build (log: $fuzz/build.log)"
    exit 1
  fi
  fuzz_build_pid=""
  PALIMOR_FUZZ_DIR="$fuzz" "$root/tools/fuzz.sh" "${PALIMOR_FUZZ_RUNS:-2000}"
fi

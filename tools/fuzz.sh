#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz (clang, address and undefined
# sanitizers, coverage) into build-fuzz/ and runs each on its seed corpus plus
# a fixed number of new inputs from a fixed seed, so that a reader that breaks
# fails reproducibly. Usage: tools/fuzz.sh [new inputs per harness] [harness...]
# PALIMOR_FUZZ_DIR names another build folder; PALIMOR_JOBS as for the build;
# PALIMOR_FUZZ_BUILD_ONLY=1 stops after the build.
# Crashing inputs land in <build>/fuzz-artifacts/, new corpus inputs in
# <build>/fuzz-corpus/<harness>/ (the seeds in tests/fuzz/corpus stay as they are).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PALIMOR_FUZZ_DIR:-"$root/build-fuzz"}
runs=${1:-2000}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(fuzz_cxf3 fuzz_icc fuzz_images fuzz_cgats fuzz_documents fuzz_device_json)

# Unoptimised with line tables: under half the build time of -O1 (the short runs take as long),
# assertions on, stack traces with lines.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O0 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O0 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPALIMOR_FUZZ=ON -DPALIMOR_BUILD_TESTS=OFF -DPALIMOR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "${PALIMOR_JOBS:-$(nproc)}" --target "${harnesses[@]}"
[ -z "${PALIMOR_FUZZ_BUILD_ONLY:-}" ] || exit 0

# Qt's hash seed is random per process; fixed, the runs repeat exactly.
export QT_HASH_SEED=0 QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
mkdir -p "$build/fuzz-artifacts"
for harness in "${harnesses[@]}"; do
  seeds="$root/tests/fuzz/corpus/${harness#fuzz_}"
  found="$build/fuzz-corpus/$harness"
  rm -rf "$found"
  mkdir -p "$found"
  count=$(find "$seeds" -type f | wc -l)
  echo "== $harness: $count seeds, $runs new inputs"
  log="$build/fuzz-artifacts/$harness.log"
  status=0
  "$build/fuzz/$harness" -seed=1 -runs=$((count + runs)) -max_len=131072 -timeout=20 -rss_limit_mb=2560 \
    -artifact_prefix="$build/fuzz-artifacts/$harness-" -print_final_stats=1 "$found" "$seeds" >"$log" 2>&1 ||
    status=$?
  if [ $status -ne 0 ]; then
    tail -n 80 "$log"
    echo "$harness failed (status $status): the input is in $build/fuzz-artifacts/"
    exit 1
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$log" || true
done

#!/usr/bin/env bash
# Builds Palimor and starts it from the staged application tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PALIMOR_BUILD_DIR:-"$root/build"}
"$root/tools/setup.sh" "$build"
exec "$build/stage/bin/Palimor" "$@"

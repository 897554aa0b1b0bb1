#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR, relative to the source tree). Extra
# arguments go to CMake. CMake's warnings and notices are shown, its progress lines are not.
# DRILL_JOBS caps the parallel compile jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release --log-level=NOTICE "$@"
cmake --build "$build_dir" --parallel "${DRILL_JOBS:-$(nproc)}"

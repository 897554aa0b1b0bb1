#!/usr/bin/env bash
# Installs what is missing, builds into build/ (or $BUILD_DIR, relative to the source tree), and
# opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
DRILL_CMAKE_ARGS=(-DDRILL_BUILD_TESTS=OFF -DDRILL_BUILD_BENCH=OFF)
scripts/build.sh "${DRILL_CMAKE_ARGS[@]}"
exec "${BUILD_DIR:-build}/window/pythagoras-drill"

#!/usr/bin/env bash
# Builds the program and makes a Debian package of it in build-package/ (or $PACKAGE_BUILD_DIR,
# relative to the source tree).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
build_dir="${PACKAGE_BUILD_DIR:-build-package}"
BUILD_DIR="$build_dir" scripts/build.sh -DDRILL_BUILD_TESTS=OFF -DDRILL_BUILD_BENCH=OFF
cd "$build_dir"
cpack -G DEB
ls -1 ./*.deb

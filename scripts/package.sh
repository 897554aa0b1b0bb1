#!/usr/bin/env bash
# Builds the program and makes a Debian package of it in build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
BUILD_DIR=build-package scripts/build.sh -DDRILL_BUILD_TESTS=OFF -DDRILL_BUILD_BENCH=OFF
cd build-package
cpack -G DEB
ls -1 ./*.deb

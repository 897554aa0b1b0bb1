#!/usr/bin/env bash
# Builds and runs the benchmarks: drawing one problem against plain QPainter, and start-up time
# and peak memory against a minimal Qt Widgets program (on its own Xvfb). RUNS sets how many
# alternated runs the start-up benchmark makes of each program (default 15).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
BUILD_DIR=build scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=ON -DDRILL_SANITIZE=OFF

build/bench/figure_bench --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true

source scripts/xvfb.sh
start_xvfb 141 190
build/bench/startup_bench --runs "${RUNS:-15}" \
    build/window/pythagoras-drill build/bench/startup_baseline 2>/dev/null

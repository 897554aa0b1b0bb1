#!/usr/bin/env bash
# Builds the web edition: installs what is missing (emscripten and esbuild from Debian, Node),
# builds the core for WebAssembly (build-web/wasm), draws the banner and credit strip with the
# desktop's own artwork code (build-web/host), and puts everything into one self-contained page,
# build-web/pythagoras-drill.html (web/bundle.mjs). From that page and the desktop's icons it then makes the
# folder for a web server, build-web/site/ (web/site/make-site.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/install-deps.sh web
jobs="${DRILL_JOBS:-6}"
# Emscripten's own tools are Node scripts that look for their modules in Debian's folder.
export NODE_PATH=/usr/share/nodejs

emcmake cmake -S web -B build-web/wasm -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/wasm --parallel "$jobs" --target drill-module

# The artwork's tools come from a native build of this tree: the one $DRILL_HOST_BUILD_DIR names,
# already built (scripts/test.sh and scripts/test-web.sh hand over theirs), or else
# build-web/host, built here.
host="${DRILL_HOST_BUILD_DIR:-build-web/host}"
if [[ -z "${DRILL_HOST_BUILD_DIR:-}" ]]; then
    cmake -S . -B "$host" -DDRILL_BUILD_TESTS=OFF -DDRILL_BUILD_BENCH=OFF >/dev/null
    cmake --build "$host" --parallel "$jobs" --target make-artwork make-icons
fi
"$host/artwork/make-artwork" build-web/artwork

node web/bundle.mjs build-web/wasm/drill-module.js build-web/wasm/drill-module.wasm build-web/artwork \
    build-web/pythagoras-drill.html
echo "built build-web/pythagoras-drill.html ($(stat -c %s build-web/pythagoras-drill.html) bytes)"

# The site: the page with its manifest, the desktop's icon at the sizes that phones, tablets and
# Chrome ask for, and its service worker.
rm -rf build-web/icons build-web/site
"$host/desktop/make-icons" build-web/icons pythagoras-drill 180 192 512
node web/site/make-site.mjs build-web/pythagoras-drill.html build-web/icons build-web/site

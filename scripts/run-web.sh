#!/usr/bin/env bash
# Builds the web edition (scripts/build-web.sh) and opens build-web/pythagoras-drill.html in the
# machine's browser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
page="$(pwd)/build-web/pythagoras-drill.html"
if command -v xdg-open >/dev/null && [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    exec xdg-open "$page"
fi
for browser in chromium firefox google-chrome; do
    if command -v "$browser" >/dev/null; then
        exec "$browser" "file://$page"
    fi
done
echo "No browser found: open $page in one." >&2
exit 1

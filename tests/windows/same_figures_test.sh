#!/usr/bin/env bash
# Every figure the program can draw, drawn by the Windows build under Wine and by the build for
# this machine, must be the same to the last pixel.
# Usage: same_figures_test.sh HERE_GALLERY WINE_RUN WINDOWS_GALLERY.EXE PLATFORM
set -euo pipefail
work="$(mktemp -d -p "$(pwd)")"
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$1" --every "$work/here.ppm" 2>/dev/null
"$2" "$3" -platform "$4" --every "Z:$work/windows.ppm"
if ! cmp -s "$work/here.ppm" "$work/windows.ppm"; then
    echo "FAIL: $(cmp -l "$work/here.ppm" "$work/windows.ppm" | wc -l) bytes of the figures differ" >&2
    exit 1
fi
echo "PASS: all figures the same on Windows as here"

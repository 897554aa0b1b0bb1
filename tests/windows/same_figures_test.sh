#!/usr/bin/env bash
# Every figure the program can draw, drawn by the Windows build under Wine and by the build for
# this machine, must be the same to the last pixel: on Windows as it comes, and on a Japanese
# Windows (in a Wine prefix of its own).
# Usage: same_figures_test.sh HERE_GALLERY WINE_RUN WINDOWS_GALLERY.EXE PLATFORM LOCALE_DIR
set -euo pipefail
source "$(dirname "$0")/japanese-locale.sh"
work="$(mktemp -d -p "$(pwd)")"
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$1" --every "$work/here.ppm" 2>/dev/null
"$2" "$3" -platform "$4" --every "Z:$work/windows.ppm"
(
    japanese_locale "$5"
    export WINEPREFIX="$(dirname "$2")/wine-prefix-ja"
    "$2" "$3" -platform "$4" --every "Z:$work/japanese.ppm"
)
for drawn in windows japanese; do
    if ! cmp -s "$work/here.ppm" "$work/$drawn.ppm"; then
        echo "FAIL: $(cmp -l "$work/here.ppm" "$work/$drawn.ppm" | wc -l) bytes of the figures differ ($drawn)" >&2
        exit 1
    fi
done
echo "PASS: every figure the same on Windows, English and Japanese, as here"

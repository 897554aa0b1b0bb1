#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build, run and test packages is missing.
# Usage: scripts/install-deps.sh [run|package|test|windows|web]
#   run: what building and running needs; package: also what cpack -G DEB needs;
#   test: all of that and the test tools; windows: what the Windows build, its packages and
#   its tests under Wine need, beside what building here needs; web: what building the web
#   edition and testing it in a headless browser need.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-ipafont-gothic qt6-translations-l10n qt6-l10n-tools
)
mode="${1:-run}"
if [[ "$mode" == package || "$mode" == test ]]; then
    packages+=(dpkg-dev file)
fi
if [[ "$mode" == test ]]; then
    packages+=(libgtest-dev libbenchmark-dev libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev xvfb xauth xclip xdotool x11-utils strace
        desktop-file-utils appstream at-spi2-core python3 python3-pyatspi dbus poppler-utils time)
    # The fuzz targets (scripts/fuzz.sh): Debian's clang only recommends its libFuzzer.
    packages+=(clang libclang-rt-14-dev)
fi
if [[ "$mode" == web ]]; then
    # Beside IPA's faces, VL Gothic: the browser tests draw every figure in more than one face.
    packages+=(emscripten chromium poppler-utils fonts-ipafont-gothic fonts-vlgothic)
    # The page's scripts and styles are bundled and minified by esbuild.
    packages+=(esbuild)
    # The page is tested in three engines: Chromium, Firefox ESR, and WebKitGTK (its WebDriver
    # and MiniBrowser, on Xvfb, and its print operation from Python).
    packages+=(firefox-esr webkit2gtk-driver gir1.2-webkit2-4.1 python3-gi xvfb xauth)
    # A Node from elsewhere (with its own npm) will do; Debian's otherwise.
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        packages+=(nodejs npm)
    fi
fi
if [[ "$mode" == windows ]]; then
    packages+=(g++-mingw-w64-x86-64-posix ninja-build perl dpkg-dev xz-utils
        googletest wine wine64 fonts-wine libxrender1 libxrandr2 libxi6 libxfixes3 libxcursor1
        libxinerama1 libxcomposite1 libgl1 locales nsis zip unzip xvfb xauth xdotool xclip x11-utils imagemagick)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ "$(id -u)" -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

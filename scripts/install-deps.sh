#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build, run and test packages is missing.
# Usage: scripts/install-deps.sh [run|test]   (test also brings the test tools)
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-ipafont-gothic
)
if [[ "${1:-run}" == test ]]; then
    packages+=(libgtest-dev libbenchmark-dev xvfb xauth xclip desktop-file-utils appstream dpkg-dev strace)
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

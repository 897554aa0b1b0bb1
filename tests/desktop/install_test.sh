#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop gets: the program, a
# desktop entry and metainfo that the validators accept, and the icon at every hicolor size.
set -euo pipefail
build_dir="$1"
app_id=jp.varentoscalia.PythagorasDrill
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -x "$prefix/bin/pythagoras-drill" ]] || fail "bin/pythagoras-drill missing"
desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejected $metainfo"
grep -q '^Categories=Education;Math;$' "$desktop" || fail "categories"
grep -q '^Name=三平方の定理のドリル作成$' "$desktop" || fail "Japanese name"
grep -q '^Comment=.*ワープロ' "$desktop" || fail "Japanese comment"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo names no MIT licence"

# A PNG's width and height stand big-endian at bytes 16 to 23.
for size in 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [[ -f "$icon" ]] || fail "icon $size missing"
    read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [[ "$width" == "$size" && "$height" == "$size" ]] || fail "icon $size is ${width}x${height}"
done
echo "installed and validated"

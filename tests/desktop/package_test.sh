#!/usr/bin/env bash
# Makes the Debian package from the build and checks its control fields and contents.
set -euo pipefail
build_dir="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
(cd "$build_dir" && cpack -G DEB -B "$out" >/dev/null) || fail "cpack"
deb="$(ls "$out"/*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-ipafont-gothic qt6-translations-l10n libc6 libstdc++6; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/pythagoras-drill \
    ./usr/share/applications/jp.varentoscalia.PythagorasDrill.desktop \
    ./usr/share/metainfo/jp.varentoscalia.PythagorasDrill.metainfo.xml \
    ./usr/share/icons/hicolor/32x32/apps/jp.varentoscalia.PythagorasDrill.png \
    ./usr/share/pythagoras-drill/translations/pythagoras-drill_ja.qm; do
    grep -qF "$path" <<<"$contents" || fail "package lacks $path"
done
# The licence, where Debian expects it.
copyright="$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/pythagoras-drill/copyright)" \
    || fail "package lacks /usr/share/doc/pythagoras-drill/copyright"
grep -qx 'License: MIT' <<<"$copyright" || fail "the copyright file names no MIT licence"
# Nothing of the tests or benchmarks goes into it.
! grep -qE '_tests|_bench|make-icons|figure_gallery' <<<"$contents" || fail "package holds build tools"
echo "package $(basename "$deb") checked"

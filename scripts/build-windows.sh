#!/usr/bin/env bash
# Builds the program and its tests for 64-bit Windows, and packs the program as a portable ZIP
# and an installer, in build-windows/package/. Installs what is missing first. The build folder
# is build-windows/ or $WINDOWS_BUILD_DIR (relative to the source tree): the tools for this
# machine in host/ (or in the native build that $DRILL_HOST_BUILD_DIR names) and host-tools/, the
# Windows build in build/, the packages in package/.
#
# Qt for Windows is cross-built once from Debian's source package of the same Qt that the Linux
# build uses, and kept in a cache outside the tree ($DRILL_WINDOWS_CACHE, by default
# ~/.cache/pythagoras-drill-windows), under a key made of its version and its configuration:
# later runs, and other clones on the same machine, reuse it. Its source comes through apt-get
# source with a sources list of the cache's own: nothing under /etc/apt is written.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
scripts/install-deps.sh test
scripts/install-deps.sh windows

out="$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")"
cache="${DRILL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pythagoras-drill-windows}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs="${DRILL_JOBS:-$(nproc)}"

# --- Qt for Windows ------------------------------------------------------------------------

# The source package of the Linux Qt, so that both builds run the same Qt.
qt_source_version="$(dpkg-query -W -f='${source:Version}' libqt6core6)"
qt_version="${qt_source_version%%+*}"
qt_configuration=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    # Only the modules that the program and its tests link: Core, Gui, Widgets, PrintSupport and
    # Test. No databases, network, D-Bus, XML, Qt Concurrent, OpenGL or Vulkan.
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    # No image format plugins: the program reads and writes PNG only, which Qt Gui has built in,
    # and its folder carries none of them.
    -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_jpeg=OFF
    # The libraries Qt carries, built in: the program's folder needs nothing else.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    # Debian's sources leave out the Wintab headers; DirectWrite does not link with mingw-w64
    # here. Text is drawn through GDI, as Windows programs of this kind draw it.
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF
    -DFEATURE_directwrite3=OFF
)
# Downloads Qt's source package into the current folder. apt-get source needs deb-src entries:
# they go into a sources list of this script's own, in the cache folder, copied from the
# machine's deb entries, with package lists and caches of their own beside it, so that the
# machine's apt configuration and package lists stay as they are (apt.conf(5), Dir::*).
fetch_qt_source() {
    local apt_home="$cache/apt"
    mkdir -p "$apt_home/sources.list.d" "$apt_home/lists/partial" "$apt_home/cache/archives/partial"
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >"$apt_home/sources.list.d/debian-src.sources"
        : >"$apt_home/sources.list"
    else
        rm -f "$apt_home/sources.list.d/debian-src.sources"
        grep -hE '^deb\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            sed -E 's/^deb(\s)/deb-src\1/' >"$apt_home/sources.list"
    fi
    local apt_options=(
        -o Dir::Etc::SourceList="$apt_home/sources.list"
        -o Dir::Etc::SourceParts="$apt_home/sources.list.d"
        -o Dir::State::Lists="$apt_home/lists"
        -o Dir::Cache="$apt_home/cache"
        # The lists are this user's files: no download as apt's own unprivileged user.
        -o APT::Sandbox::User="$(id -un)"
    )
    apt-get "${apt_options[@]}" update -q
    apt-get "${apt_options[@]}" source -q --download-only "qt6-base=$qt_source_version"
}

build_qt() {
    echo "--- Qt $qt_version for Windows, into $qt_home (once)"
    local work="$qt_home.work"
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && fetch_qt_source && dpkg-source --no-check -x ./*.dsc src >/dev/null)
    cmake -S "$work/src" -B "$work/build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        -DCMAKE_INSTALL_PREFIX="$work/qt" "${qt_configuration[@]}" >"$work/configure.log"
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" ||
        { tail -50 "$work/build.log"; return 1; }
    cmake --install "$work/build" >/dev/null
    # What the program's folder and its licence notice need of the sources.
    mkdir -p "$work/keep"
    mv "$work/src/src/3rdparty" "$work/src/LICENSES" "$work/keep/"
    rm -rf "$qt_home"
    mkdir -p "$qt_home/src/src"
    mv "$work/qt" "$qt_prefix"
    mv "$work/keep/3rdparty" "$qt_src/src/"
    mv "$work/keep/LICENSES" "$qt_src/"
    rm -rf "$work"
}

# The cache's key: everything that makes the built Qt what it is. Its sources' version, its
# configuration, the toolchain and compilers, the CMake that builds it, and the recipe above
# (how the sources are fetched, configured, built and kept), so that a change to any of them
# builds Qt anew.
qt_key="$( {
    echo "qt6-base $qt_source_version"
    printf '%s\n' "${qt_configuration[@]}"
    grep -v '^#' "$toolchain"
    x86_64-w64-mingw32-g++-posix --version | head -1
    x86_64-w64-mingw32-gcc-posix --version | head -1
    cmake --version | head -1
    declare -f fetch_qt_source build_qt
} | sha256sum | cut -c1-12)"
qt_home="$cache/qt-$qt_version-$qt_key"
qt_prefix="$qt_home/qt"
qt_src="$qt_home/src"

# One run at a time builds Qt into the cache; another waits for it, then takes what it built.
mkdir -p "$cache"
exec 9>"$cache/qt-$qt_version-$qt_key.lock"
flock 9
if [[ ! -f "$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]]; then
    build_qt
else
    echo "--- Qt $qt_version for Windows from the cache: $qt_home"
fi
exec 9>&-

# --- the tools that draw the artwork, built for this machine --------------------------------

# The gallery drawn here is what the Windows figures are compared with. The tools come from the
# native build that $DRILL_HOST_BUILD_DIR names, already built with the tests (scripts/test.sh
# hands over its build/), or else from host/, built here.
echo "--- the build-time tools and the figure gallery, for this machine"
host="${DRILL_HOST_BUILD_DIR:-$out/host}"
if [[ -z "${DRILL_HOST_BUILD_DIR:-}" ]]; then
    cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DDRILL_BUILD_TESTS=ON \
        -DDRILL_BUILD_BENCH=OFF --log-level=NOTICE
    cmake --build "$host" --parallel "$jobs" --target make-artwork make-icons figure_gallery
fi
mkdir -p "$out/host-tools"
cp "$host/artwork/make-artwork" "$host/desktop/make-icons" \
    "$host/tests/drawing/figure_gallery" "$out/host-tools/"

# --- the program and its tests, for Windows -------------------------------------------------

echo "--- the program and its tests, for Windows"
cmake -S . -B "$out/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=ON \
    -DDRILL_HOST_TOOLS="$out/host-tools" -DDRILL_QT_SOURCE_DIR="$qt_src" \
    -DDRILL_PACKAGE_DIR="$out/package" --log-level=NOTICE
cmake --build "$out/build" --parallel "$jobs"

# --- the packages ---------------------------------------------------------------------------

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")"
name="pythagoras-drill-$version-win64"
package="$out/package"
rm -rf "$package"
mkdir -p "$package"
cmake --install "$out/build" --prefix "$package/$name" >/dev/null
# No debugging symbols in what teachers download.
find "$package/$name" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

echo "--- $name.zip"
(cd "$package" && zip -q -r -X "$name.zip" "$name")

echo "--- $name-setup.exe"
# What the uninstaller removes: the files of the folder, then its subfolders, deepest first.
files="$out/installed-files.nsh"
(
    cd "$package/$name"
    find . -type f | sort | sed -E 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed -E 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|'
) >"$files"
makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DSOURCE_DIR="$package/$name" -DOUTPUT="$package/$name-setup.exe" \
    -DFILES="$files" \
    -DICON="$out/build/desktop/pythagoras-drill.ico" \
    "$root/desktop/windows/installer.nsi"

ls -l "$package"

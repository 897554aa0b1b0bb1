#!/usr/bin/env bash
# What the kinds of problem cost the one file, in bytes: the page built with the core's kinds left
# out (today's features: the seed's triangles, the sheets, the practice, the big view), with the
# kinds' functions but none of the kinds beyond the seed's (the bridge), with every kind, and with
# every kind but one, for each kind beyond the seed's. Each build is of a copy of the tree, so the
# tree's own build-web/ is only read (its artwork: run scripts/build-web.sh first).
# Prints one line a build and then the figures tests/web/bundle_test.mjs states.
# Usage: bench/web_kind_bytes.sh   (DRILL_JOBS caps the parallel compile jobs)
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
jobs="${DRILL_JOBS:-4}"
[[ -f build-web/artwork/sizes.json ]] || { echo "no build-web/artwork: run scripts/build-web.sh" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# page_bytes NAME [KIND_TO_LEAVE_OUT|none|all] [CMAKE_ARGS...]: the one file's size from a copy.
page_bytes() {
    local name="$1" out="$2" tree="$scratch/$1"
    shift 2
    mkdir -p "$tree"
    mkdir -p "$tree/tests"
    cp -r problem figure sheet web "$tree/"
    cp -r tests/web "$tree/tests/"
    local leave=()
    if [[ "$out" == all ]]; then
        leave=("${beyond[@]#* }")
    elif [[ "$out" != none ]]; then
        leave=("$out")
    fi
    for kind in "${leave[@]}"; do
        sed -i "/modules::$kind(),/d" "$tree/problem/kinds.cpp"
        if grep -q "m::$kind," "$tree/figure/kinds/figures.cpp"; then
            sed -i "/{ m::$kind, /d" "$tree/figure/kinds/figures.cpp"
            local count
            count="$(grep -o 'std::array<Entry, [0-9]*>' "$tree/figure/kinds/figures.cpp" | grep -o '[0-9]*')"
            sed -i "s/std::array<Entry, $count>/std::array<Entry, $((count - 1))>/" "$tree/figure/kinds/figures.cpp"
        fi
    done
    emcmake cmake -S "$tree/web" -B "$tree/build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$tree/build" --parallel "$jobs" --target drill-module >/dev/null
    node web/bundle.mjs "$tree/build/drill-module.js" "$tree/build/drill-module.wasm" build-web/artwork "$tree/page.html" >&2
    stat -c %s "$tree/page.html"
    rm -rf "$tree"
}

# The kinds beyond the seed's, as the list names them: the name on the command line and its
# module's function ("isosceles-right isoscelesRightKind").
mapfile -t beyond < <(grep -o 'modules::[a-zA-Z]*Kind()' problem/kinds.cpp | sed 's/modules::\(.*\)Kind()/\1/' |
    tail -n +4 | while read -r f; do echo "$(sed 's/\([A-Z]\)/-\L\1/g' <<<"$f") ${f}Kind"; done)

today="$(page_bytes today none -DDRILL_WEB_KINDS=OFF)"
echo "today's features: $today bytes"
bridge="$(page_bytes bridge all)"
echo "the kinds' functions with the seed's kinds alone: $bridge bytes (+$((bridge - today)))"
every="$(page_bytes every none)"
echo "every kind: $every bytes"
declare -A costs=()
for entry in "${beyond[@]}"; do
    name="${entry% *}"
    without="$(page_bytes "$name" "${entry#* }")"
    costs[$name]=$((every - without))
    echo "every kind but $name: $without bytes ($name costs ${costs[$name]})"
done
# What the kinds share is the rest: what every kind adds to today's file beyond each one's own.
sum=0
for name in "${!costs[@]}"; do sum=$((sum + costs[$name])); done
echo "the figures for tests/web/bundle_test.mjs (today's features $today, every kind $every):"
for name in "${!costs[@]}"; do echo "    '$name': ${costs[$name]},"; done | sort
echo "const kindsShared = $((every - today - sum));"

#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ (or $FUZZ_BUILD_DIR, relative to the source tree), then runs each: first once
# over every input of its corpus (tests/fuzz/corpus/TARGET, which holds each finding so far),
# then FUZZ_RUNS (default 200000) inputs made from the corpus from a fixed seed, so that a run
# goes the same every time. Any report (a crash, a sanitizer's finding, a broken property, an
# input slower than FUZZ_TIMEOUT seconds, default 10) fails the command, with the input that
# made it left in the scratch folder it names. FUZZ_SEED picks another seed, for a longer search
# (see the README). The corpus itself is never written.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")"
runs="${FUZZ_RUNS:-200000}"
seed="${FUZZ_SEED:-1}"
timeout="${FUZZ_TIMEOUT:-10}"
targets=(utf8 marking checkcode title decode)

CXX=clang++ cmake -S tests/fuzz -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --parallel "${DRILL_JOBS:-$(nproc)}"

scratch="$(mktemp -d)"
failed=()
for target in "${targets[@]}"; do
    corpus="tests/fuzz/corpus/$target"
    mkdir -p "$scratch/$target"
    started=$SECONDS
    # Made inputs are kept to FUZZ_MAX_LEN bytes (default 4096); the corpus's own run whole.
    options=(-timeout="$timeout" -max_len="${FUZZ_MAX_LEN:-4096}" -artifact_prefix="$scratch/$target/"
        -print_final_stats=1)
    if ! "$build_dir/${target}_fuzz" "${options[@]}" "$corpus"/* >"$scratch/$target.corpus.log" 2>&1 \
        || ! "$build_dir/${target}_fuzz" "${options[@]}" -seed="$seed" -runs="$runs" \
            "$scratch/$target" "$corpus" >"$scratch/$target.log" 2>&1; then
        for log in "$scratch/$target.corpus.log" "$scratch/$target.log"; do
            [[ -f "$log" ]] && tail -30 "$log"
        done
        failed+=("$target")
        continue
    fi
    inputs="$(find "$corpus" -type f | wc -l)"
    done_runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target.log")"
    echo "${target}_fuzz: $inputs inputs of its corpus, then $done_runs runs from seed $seed" \
        "($((SECONDS - started)) s): no report"
done
if ((${#failed[@]})); then
    echo "fuzz targets with a report: ${failed[*]} (inputs and logs in $scratch)" >&2
    exit 1
fi
rm -rf "$scratch"

#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ (or $KESTA_FUZZ_DIR) and runs
# each for a bounded time:
#   scripts/fuzz.sh [seconds per target] [target name ...]
# Seeds are written by each target with the program's own writers; the corpus
# grows in build-fuzz/corpus/<target>/ from run to run, and any crashing
# input is kept in build-fuzz/artifacts/<target>/. Exits non-zero when a
# target found a crash, a hang or a leak. CI does not run this script.
set -euo pipefail

KESTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FUZZ_DIR=${KESTA_FUZZ_DIR:-$KESTA_ROOT/build-fuzz}
SECONDS_EACH=${1:-60}
shift || true

# clang 14 and its run-time libraries (libclang_rt.fuzzer comes with
# libclang-rt-14-dev), with the project's own packages.
source "$KESTA_ROOT/scripts/setup.sh"
KESTA_PACKAGES=(clang-14 libclang-rt-14-dev)
kesta_install_packages

CC=$(command -v clang-14 || command -v clang)
CXX=$(command -v clang++-14 || command -v clang++)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$FUZZ_DIR/CMakeCache.txt" ]; then
    CC=$CC CXX=$CXX cmake -S "$KESTA_ROOT" -B "$FUZZ_DIR" "${generator[@]}" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTA_BUILD_FUZZ=ON \
        -DKESTA_BUILD_TESTS=OFF -DKESTA_BUILD_BENCH=OFF
fi
cmake --build "$FUZZ_DIR" --target kesta_fuzz --parallel "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$FUZZ_DIR"/fuzz/fuzz_*; do
        [ -x "$program" ] && targets+=("$(basename "$program")")
    done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$KESTA_ROOT/scripts/lsan.supp:print_suppressions=0}
failed=()
for target in "${targets[@]}"; do
    program="$FUZZ_DIR/fuzz/$target"
    seeds="$FUZZ_DIR/seeds/$target"
    corpus="$FUZZ_DIR/corpus/$target"
    artifacts="$FUZZ_DIR/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    rm -rf "$seeds"
    "$program" --write-seeds="$seeds"
    echo "== $target: ${SECONDS_EACH}s"
    # One input may take a few seconds on a busy machine; anything near the
    # timeout is a hang. The memory limit catches unbounded allocation.
    if ! "$program" -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=2048 \
        -malloc_limit_mb=1024 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "$seeds"; then
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found problems in: ${failed[*]} (inputs in $FUZZ_DIR/artifacts/)"
    exit 1
fi
echo "Fuzzing: no crash in ${#targets[@]} target(s), ${SECONDS_EACH}s each"

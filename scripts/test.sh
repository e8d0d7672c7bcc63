#!/usr/bin/env bash
# Builds every test and runs it with CTest in both configurations: the sanitizer one (Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer, build/test), then Release (build/release-test),
# where optimisation shows what the sanitizers do not (uninitialised memory, use after delete).
#
#   scripts/test.sh [sanitize|release|both] [ctest arguments...]
#
# The configuration may also come from TALLYROW_TEST_CONFIG; both is the default. Both run even
# when the first fails; the exit status is non-zero when either did.
set -euo pipefail
cd "$(dirname "$0")/.."

config=${TALLYROW_TEST_CONFIG:-both}
case "${1:-}" in
sanitize | release | both)
    config=$1
    shift
    ;;
esac
case "$config" in
sanitize | release | both) ;;
*)
    echo "Unknown test configuration \"$config\" (sanitize, release or both)" >&2
    exit 2
    ;;
esac

scripts/setup.sh
export QT_QPA_PLATFORM=offscreen

# run <build folder> <cmake options...>
# Called in a condition, where errexit does not hold: each step stops the run itself.
run() {
    local dir=$1
    shift
    echo "== $dir"
    cmake -S . -B "$dir" -G Ninja -DTALLYROW_TESTS=ON "$@" >/dev/null || return
    cmake --build "$dir" || return
    (cd "$dir" && ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "${ctest_args[@]}")
}

ctest_args=("$@")
status=0
if [[ "$config" != release ]]; then
    run build/test -DCMAKE_BUILD_TYPE=Debug -DTALLYROW_SANITIZE=ON || status=1
fi
if [[ "$config" != sanitize ]]; then
    run build/release-test -DCMAKE_BUILD_TYPE=Release -DTALLYROW_SANITIZE=OFF || status=1
fi
exit "$status"

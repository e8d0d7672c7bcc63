#!/usr/bin/env bash
# Builds the application (Release) and starts it on the embedded store.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYROW_TESTS=OFF >/dev/null
cmake --build build/release --target quenvar-tallyrow
exec build/release/src/quenvar-tallyrow "$@"

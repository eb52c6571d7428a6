#!/usr/bin/env bash
# The test job: installs what is missing, builds with ASan and UBSan and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QBX_BUILD_DIR:-$root/build/test}

bash "$root/scripts/install-deps.sh"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
# The benchmarks are compiled too (not run), so that they keep up with the code they measure.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQBX_SANITIZE=ON -DQBX_WERROR=$werror -DQBX_BUILD_BENCH=ON
cmake --build "$build"

bash "$root/scripts/start-print-server.sh"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# The suites that run the program's own threads (the store's prefetch and packing threads, the PDF export's
# compressing thread, the CSV reader's parsing thread), built with ThreadSanitizer and run headless;
# fails on any data race it reports.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QBX_TSAN_BUILD_DIR:-$root/build/tsan}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
cmake --build "$build" --target engine_tests export_tests report_tests formats_tests

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"$build/bin/engine_tests"
"$build/bin/export_tests"
"$build/bin/report_tests" --gtest_filter='TqbxCSVDataSet.*'
"$build/bin/formats_tests" --gtest_filter='TqbxXMLDocument.*'

#!/usr/bin/env bash
# Builds the tests of the code that runs on several threads with ThreadSanitizer and runs them:
# the run machinery, the pages' computations, the page run controller and the command-line tool
# (whose progress line and Ctrl+C run beside the computation). Only those targets are built.
# Reports inside Qt, which is not instrumented, are suppressed in scripts/tsan.supp, each with its
# reason; nothing there covers the project's own code.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(runs_tests bessel_page_tests equations_page_tests fields_page_tests services_tests cli_tests trelok-cli)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Release -DTRELOK_SANITIZE_THREAD=ON -DTRELOK_BUILD_BENCH=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-tsan -j"$(nproc)" --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
# Every test of the programs built above (the programs not built are left out), except the save
# dialog's, whose only threads are those of Qt's file system model inside uninstrumented Qt.
ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" -E '_NOT_BUILT$|^FileSavePictureDialog\.'

#!/usr/bin/env bash
# Installs what is missing, builds everything with its tests under AddressSanitizer and UBSan, and runs
# the tests offscreen.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/setup-deps.sh"
build="$here/build/asan"
# Line tables, what the sanitizers' reports need. The C++ unoptimised: a sanitized library compiles in half the time
# of -O1 and the suite runs 8 % longer (its time is the toolkit's and the fake servers'); QuickJS (C) keeps -O1, as
# the import tests run scripts in it. The build type keeps Qt's release defines, as the shipped program has them.
PORLU_LIBRARY_COMPILE_MB=1536 PORLU_TEST_COMPILE_MB=1024 bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" -DPORLU_ASAN=ON -DPORLU_BUILD_TESTS=ON -DPORLU_BUILD_BENCH=ON -DPORLU_SHARED_LIBS=ON -DPORLU_WERROR=ON \
  -DPORLU_LEAN_TEST_CODE=ON -DPORLU_UBSAN_POINTER_CHECKS=OFF
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300

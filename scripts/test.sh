#!/usr/bin/env bash
# Installs what is missing, builds the program with every test as the run command builds it (its compiler and
# optimisation) and runs them all offscreen; then builds the libraries beneath the services under AddressSanitizer
# and UBSan and runs their tests there too (CONTRIBUTING.md, "Building and testing").
# With --build-only it stops once the trees are built.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/setup-deps.sh"
# The two trees build side by side, each counting on its share of the free memory, in about the proportion of their
# work (a cold shipped tree takes three times the compile time of the sanitizer tree's part), so that both end
# together; the sanitizer tree's compiles also fill the cores the shipped tree's first steps (its code generators)
# leave idle. The sanitizer tree's output follows the shipped tree's.
sanitizer_log=$(mktemp "${TMPDIR:-/tmp}/porlu-sanitizer.XXXXXX")
trap 'rm -f "$sanitizer_log"' EXIT
# The shipped build: the run command's own tree and options (scripts/run.sh), with the tests. The tests' own
# sources unoptimised, as in the sanitizer tree; the program's libraries as they ship.
shipped="$here/build/release"
build="$here/build/asan"
# Line tables, what the sanitizers' reports need. The C++ unoptimised: a sanitized library compiles in half the time
# of -O1 and the suite runs 8 % longer (its time is the toolkit's and the fake servers'); QuickJS (C) keeps -O1, as
# the import tests run scripts in it. The build type keeps Qt's release defines, as the shipped program has them.
# clang: a sanitized compile in three fifths of GCC's time and memory (the shipped program keeps GCC).
# No precompiled headers here: clang writes the checkout's paths into them, so a compile against one never hits the
# compiler cache from another clone; without them every clone shares the cache, and each source is checked to
# include what it uses.
compilers=()
if command -v clang++ >/dev/null && command -v clang >/dev/null; then
  compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
# Only the tests labelled "sanitizers" and what they need; the tree is configured whole, so any other test builds
# there by hand as ever.
PORLU_MEMORY_PERCENT=25 PORLU_BUILD_TARGET=porlu_sanitizer_tests PORLU_LIBRARY_COMPILE_MB=1536 PORLU_TEST_COMPILE_MB=1024 \
  bash "$here/scripts/build.sh" "$build" "${compilers[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" -DPORLU_ASAN=ON -DPORLU_BUILD_TESTS=ON -DPORLU_SHARED_LIBS=ON -DPORLU_WERROR=ON \
  -DPORLU_LEAN_TEST_CODE=ON -DPORLU_UBSAN_POINTER_CHECKS=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >"$sanitizer_log" 2>&1 &
sanitizer_build=$!
built=0
PORLU_MEMORY_PERCENT=75 PORLU_LIBRARY_COMPILE_MB=1536 PORLU_TEST_COMPILE_MB=1024 bash "$here/scripts/build.sh" "$shipped" \
  -DCMAKE_BUILD_TYPE=Release -DPORLU_BUILD_TESTS=ON -DPORLU_LEAN_TEST_CODE=ON || built=1
wait "$sanitizer_build" || built=1
echo "== the sanitizer tree's build ($build)"
cat "$sanitizer_log"
[ "$built" -eq 0 ] || exit 1
[ "${1:-}" != "--build-only" ] || exit 0
export QT_QPA_PLATFORM=offscreen
# Freed memory is overwritten in both trees, so an object read after it was freed fails there instead of reading
# as it was: glibc's perturbation in the shipped tree, the sanitizer's fill in its own (whose quarantine would keep
# the old bytes readable for uninstrumented code such as Qt's).
export MALLOC_PERTURB_="${MALLOC_PERTURB_:-165}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:max_free_fill_size=4096:free_fill_byte=165}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A test spends much of its time waiting (for a server's answer, a timer, the next event): three at once for each
# core keep the cores busy (on two cores the suite took 727 s at six, 792 s at four), as many as the memory holds at
# three quarters of a gigabyte each (thirty at once took 17 GB at their peak).
tests=$((3 * $(nproc)))
available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
if [ -n "$available_kb" ] && [ $((available_kb / 786432)) -lt "$tests" ]; then
  tests=$((available_kb / 786432))
  [ "$tests" -ge "$(nproc)" ] || tests=$(nproc)
fi
# A test's waits are limits for a machine running it alone: stretched by the tests each core runs at once.
export PORLU_TEST_PATIENCE="${PORLU_TEST_PATIENCE:-$(((tests + $(nproc) - 1) / $(nproc)))}"
# The two trees' tests run side by side too, a fifth of the places the sanitizer tree's (its few tests are long).
sanitizer_tests=$((tests / 5))
[ "$sanitizer_tests" -ge 1 ] || sanitizer_tests=1
shipped_tests=$((tests - sanitizer_tests))
[ "$shipped_tests" -ge 1 ] || shipped_tests=1
# CTest starts first the tests that took longest in the build tree's last run; a new tree starts from the times
# of a recent run (tests/test_costs.txt), or a long test defined late would start last and end the run alone.
for tree in "$shipped" "$build"; do
  costs="$tree/Testing/Temporary/CTestCostData.txt"
  if [ ! -f "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    cp "$here/tests/test_costs.txt" "$costs"
  fi
done
status=0
(cd "$build" && ctest -L sanitizers --output-on-failure --parallel "$sanitizer_tests" --timeout 300) >"$sanitizer_log" 2>&1 &
sanitizer_run=$!
echo "== every test on the shipped build (the run command's compiler and options, $shipped)"
(cd "$shipped" && ctest --output-on-failure --parallel "$shipped_tests" --timeout 300) || status=1
wait "$sanitizer_run" || status=1
echo "== the tests of the libraries beneath the services on the sanitizer build (ASan and UBSan, $build)"
cat "$sanitizer_log"
exit "$status"

#!/usr/bin/env bash
# Installs what is missing, builds the program with every test as the run command builds it (its compiler and
# optimisation) and runs them all offscreen; then builds the libraries beneath the services under AddressSanitizer
# and UBSan and runs their tests there too (CONTRIBUTING.md, "Building and testing").
# With --build-only it stops once the trees are built.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/setup-deps.sh"
# The two trees build side by side, each counting on its share of the free memory (a cold shipped tree takes
# about four times the compile time of the sanitizer tree's part); the sanitizer tree's compiles also fill the
# cores the shipped tree's first steps (its code generators) leave idle, and its tests run once it is built. Its
# output follows the shipped tree's.
sanitizer_log=$(mktemp "${TMPDIR:-/tmp}/porlu-sanitizer.XXXXXX")
trap 'rm -f "$sanitizer_log"' EXIT
build_only=0
[ "${1:-}" != "--build-only" ] || build_only=1
# The shipped build: the run command's own tree and options (scripts/run.sh), with the tests. The tests' own
# sources unoptimised, as in the sanitizer tree; the program's libraries as they ship.
shipped="$here/build/release"
build="$here/build/asan"
# CTest starts first the tests that took longest in the build tree's last run; a new tree starts from the times
# of a recent run (tests/test_costs.txt), or a long test defined late would start last and end the run alone.
for tree in "$shipped" "$build"; do
  costs="$tree/Testing/Temporary/CTestCostData.txt"
  if [ ! -f "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    cp "$here/tests/test_costs.txt" "$costs"
  fi
done
# How many tests run at once: a test spends most of its time waiting (for a server's answer, a timer, the next
# event), about a fifth of a core on average (on two cores, five at once kept the cores busy 45 % of the time and
# took 295 s, ten 77 % and 177 s), so six to a core, as many as the memory holds at $1 MB each.
test_slots() {
  local slots=$((6 * $(nproc)))
  local available_kb
  available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
  if [ -n "$available_kb" ] && [ $((available_kb / ($1 * 1024))) -lt "$slots" ]; then
    slots=$((available_kb / ($1 * 1024)))
    [ "$slots" -ge "$(nproc)" ] || slots=$(nproc)
  fi
  echo "$slots"
}
# A test's waits are limits for a machine running it alone: stretched by the work each core carries at once.
patience_for() {
  echo $((($1 + $(nproc) - 1) / $(nproc)))
}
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
# The sanitizer tree builds only the tests labelled "sanitizers" and what they need (it is configured whole, so any
# other test builds there by hand as ever), and runs them as soon as they are built: its part is about a quarter
# of the shipped tree's, so its tests run while the shipped tree still compiles, and their waits cost the run nothing.
# Freed memory is overwritten there by the sanitizer's fill (its quarantine would keep the old bytes readable for
# uninstrumented code such as Qt's).
sanitizer_tree() {
  PORLU_MEMORY_PERCENT=25 PORLU_BUILD_TARGET=porlu_sanitizer_tests PORLU_LIBRARY_COMPILE_MB=1536 PORLU_TEST_COMPILE_MB=1024 \
    bash "$here/scripts/build.sh" "$build" "${compilers[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" -DPORLU_ASAN=ON -DPORLU_BUILD_TESTS=ON -DPORLU_SHARED_LIBS=ON -DPORLU_WERROR=ON \
    -DPORLU_LEAN_TEST_CODE=ON -DPORLU_UBSAN_POINTER_CHECKS=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON || return 1
  [ "$build_only" -eq 0 ] || return 0
  # A third of the cores, beside the shipped tree's compiles: the waits stretched for both.
  local slots=$(($(nproc) / 3))
  [ "$slots" -ge 2 ] || slots=2
  echo "== the tests of the libraries beneath the services on the sanitizer build (ASan and UBSan, $build)"
  (cd "$build" && QT_QPA_PLATFORM=offscreen PORLU_TEST_PATIENCE="${PORLU_TEST_PATIENCE:-$(patience_for $(($(nproc) + slots)))}" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:max_free_fill_size=4096:free_fill_byte=165}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    ctest -L sanitizers --output-on-failure --parallel "$slots" --timeout 300)
}
sanitizer_tree >"$sanitizer_log" 2>&1 &
sanitizer=$!
status=0
if PORLU_MEMORY_PERCENT=75 PORLU_LIBRARY_COMPILE_MB=1536 PORLU_TEST_COMPILE_MB=1024 \
  bash "$here/scripts/build.sh" "$shipped" -DCMAKE_BUILD_TYPE=Release -DPORLU_BUILD_TESTS=ON -DPORLU_LEAN_TEST_CODE=ON; then
  if [ "$build_only" -eq 0 ]; then
    # A shipped test holds up to 210 MB (a journey's program beside its sandbox, each about that); 400 MB leaves
    # room for the sanitizer tree's last tests.
    slots=$(test_slots 400)
    echo "== every test on the shipped build (the run command's compiler and options, $shipped)"
    # Freed memory is overwritten (glibc's perturbation), so an object read after it was freed fails instead of
    # reading as it was.
    (cd "$shipped" && QT_QPA_PLATFORM=offscreen MALLOC_PERTURB_="${MALLOC_PERTURB_:-165}" \
      PORLU_TEST_PATIENCE="${PORLU_TEST_PATIENCE:-$(patience_for "$slots")}" \
      ctest --output-on-failure --parallel "$slots" --timeout 300) || status=1
  fi
else
  status=1
fi
wait "$sanitizer" || status=1
echo "== the sanitizer tree ($build)"
cat "$sanitizer_log"
exit "$status"

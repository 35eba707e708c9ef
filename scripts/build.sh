#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh <build-dir> [cmake options...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: build.sh <build-dir> [cmake options...]}
shift
# Paths relative to the checkout in the compiler cache, so every clone of the tree shares its entries;
# the sloppiness lets it cache the sources compiled against a precompiled header.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# As many compiles at once as the cores allow and the memory holds, so that a machine with many cores and little
# memory does not lose a compile to the out-of-memory killer. A library's compile (a batch of sources) takes up to
# PORLU_LIBRARY_COMPILE_MB (2 GB, what the largest GCC-optimised batch takes; the run and test commands say 1.5 GB,
# what most take); a test program's takes PORLU_TEST_COMPILE_MB (the test command says 1 GB), so the tests fill the
# cores the libraries leave; a batch of test sources, PORLU_TEST_BATCH_COMPILE_MB (3 GB where the batches hold
# forty-eight sources, 2 GB where they hold twenty-four).
# PORLU_MEMORY_PERCENT: the share of the free memory this build may count on, when another build runs beside it.
available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
if [ -n "$available_kb" ]; then
  available_kb=$((available_kb * ${PORLU_MEMORY_PERCENT:-100} / 100))
fi
fitting() {
  local count=$(nproc)
  if [ -n "$available_kb" ]; then
    local fit=$((available_kb / ($1 * 1024)))
    [ "$fit" -ge 1 ] || fit=1
    [ "$fit" -ge "$count" ] || count=$fit
  fi
  echo "$count"
}
library_mb=${PORLU_LIBRARY_COMPILE_MB:-2048}
library_jobs=$(fitting "$library_mb")
jobs=$(fitting "${PORLU_TEST_COMPILE_MB:-$library_mb}")
[ "$library_jobs" -le "$jobs" ] || library_jobs=$jobs
# A batch of test sources: the tree makes them of forty-eight where each core has 3 GB of memory or more (their
# compile takes up to 2.9 GB), else of twenty-four (up to 2).
memory_per_core_mb=$(($(awk '/^MemTotal:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0) / 1024 / $(nproc)))
batch_mb=2048
[ "$memory_per_core_mb" -lt 3072 ] || batch_mb=3072
test_batch_jobs=$(fitting "${PORLU_TEST_BATCH_COMPILE_MB:-$batch_mb}")
[ "$test_batch_jobs" -le "$jobs" ] || test_batch_jobs=$jobs
cmake -S "$here" -B "$build" -G Ninja "$@" "-DPORLU_LIBRARY_COMPILE_JOBS=$library_jobs" \
  "-DPORLU_TEST_BATCH_COMPILE_JOBS=$test_batch_jobs" >/dev/null
# PORLU_BUILD_TARGET: one target and what it needs instead of the whole tree.
cmake --build "$build" --parallel "$jobs" ${PORLU_BUILD_TARGET:+--target "$PORLU_BUILD_TARGET"}

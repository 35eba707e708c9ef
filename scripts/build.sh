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
cmake -S "$here" -B "$build" -G Ninja "$@" >/dev/null
# One compile of the sanitized build takes up to 2 GB, of the Release build up to 1.5 GB (PORLU_COMPILE_MEMORY_MB
# says which): as many at once as the cores allow and the memory holds, so that a machine with many cores and
# little memory does not lose a compile to the out-of-memory killer.
jobs=$(nproc)
per_compile_kb=$((${PORLU_COMPILE_MEMORY_MB:-2048} * 1024))
available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
if [ -n "$available_kb" ]; then
  fit=$((available_kb / per_compile_kb))
  [ "$fit" -ge 1 ] || fit=1
  [ "$fit" -ge "$jobs" ] || jobs=$fit
fi
cmake --build "$build" --parallel "$jobs"

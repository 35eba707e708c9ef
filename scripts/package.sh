#!/usr/bin/env bash
# Builds the program as it ships (the Release tree of scripts/run.sh, its libraries linked in) and its Debian
# package, build/release/porlu-market_<version>_<architecture>.deb; install that with
#   sudo apt install ./build/release/porlu-market_*.deb
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/setup-deps.sh"
build="$here/build/release"
PORLU_LIBRARY_COMPILE_MB=1536 bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DPORLU_BUILD_TESTS=OFF
(cd "$build" && cpack -G DEB)
ls "$build"/porlu-market_*.deb

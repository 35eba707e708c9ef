#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Extra arguments go to the program
# (for example --api-base-url http://127.0.0.1:8080/api).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/setup-deps.sh"
bash "$here/scripts/build.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DPORLU_BUILD_TESTS=OFF
exec "$here/build/release/app/porlu-market" "$@"

#!/bin/sh
# Checks recorded REST exchanges against the OpenAPI documents with the pinned ajv (npm ci here installs it).
#   check-traffic.sh DOCUMENTS_DIR exchanges.jsonl...
#   check-traffic.sh --fixture DOCUMENTS_DIR cases.jsonl     (the check's own test: check-traffic-fixture.mjs)
# Exits 77, which the test counts as skipped, only where Node.js is not installed.
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null 2>&1; then
    echo "api_traffic: skipped: Node.js is not installed, so the recorded traffic was not checked"
    exit 77
fi
for module in ajv ajv-formats yaml; do
    if [ ! -f "$here/node_modules/$module/package.json" ]; then
        echo "api_traffic: $here/node_modules/$module is missing: run 'npm ci --ignore-scripts' in tools/api-lint (scripts/setup-deps.sh does)" >&2
        exit 1
    fi
done
script=check-traffic.mjs
if [ "$1" = "--fixture" ]; then
    script=check-traffic-fixture.mjs
    shift
fi
documents=$1
shift
exec node "$here/$script" --documents "$documents" "$@"

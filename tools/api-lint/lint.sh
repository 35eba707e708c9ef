#!/bin/sh
# Lints the OpenAPI documents given as arguments with the pinned Redocly CLI (npm ci here installs it).
# Exits 77, which the test counts as skipped, only where Node.js is not installed.
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null 2>&1; then
    echo "api_docs_lint: skipped: Node.js is not installed, so the API documents were not linted"
    exit 77
fi
cli="$here/node_modules/@redocly/cli/bin/cli.js"
if [ ! -f "$cli" ]; then
    echo "api_docs_lint: $cli is missing: run 'npm ci --ignore-scripts' in tools/api-lint (scripts/setup-deps.sh does)" >&2
    exit 1
fi
# No usage report and no update check: the lint needs nothing from the network.
export REDOCLY_TELEMETRY=off REDOCLY_SUPPRESS_UPDATE_NOTICE=true
exec node "$cli" lint --config "$here/redocly.yaml" --format stylish "$@"

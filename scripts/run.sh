#!/usr/bin/env bash
# Installs what is missing, builds the program and the sandbox marketplace server, and starts the program.
# Without a server named by --api-base-url or PORLU_API_BASE_URL it starts the sandbox on a free loopback
# port, points the program at it, and stops it when the program exits. Extra arguments go to the program.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/setup-deps.sh"
build="$here/build/release"
PORLU_LIBRARY_COMPILE_MB=1536 bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DPORLU_BUILD_TESTS=OFF
program="$build/app/porlu-market"

for arg in "$@"; do
  case "$arg" in
    --api-base-url | --api-base-url=*) exec "$program" "$@" ;;
  esac
done
if [[ -n "${PORLU_API_BASE_URL:-}" ]]; then
  exec "$program" "$@"
fi

log=$(mktemp "${TMPDIR:-/tmp}/porlu-sandbox.XXXXXX")
"$build/tools/sandbox-server/porlu-sandbox-server" --port 0 >"$log" 2>&1 &
sandbox=$!
trap 'kill "$sandbox" 2>/dev/null || true; wait "$sandbox" 2>/dev/null || true; rm -f "$log"' EXIT
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n 1)
  [[ -n "$port" ]] && break
  kill -0 "$sandbox" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$port" ]]; then
  echo "The sandbox marketplace server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
sed -n '/listening on/,+2p' "$log"
echo "The sandbox's log (e-mail sign-in codes appear there): $log"
tiles=()
# The sandbox draws the map tiles too, unless a tile address is given.
if [[ -z "${PORLU_MAP_TILE_URL:-}" && " $* " != *" --map-tile-url"* ]]; then
  tiles=(--map-tile-url "http://127.0.0.1:$port/tiles/{z}/{x}/{y}.png")
fi
# The sample product file's relative picture links resolve to the sandbox, which serves those pictures.
retailer=()
if [[ -z "${PORLU_RETAILER_WEB_URL:-}" && " $* " != *" --retailer-web-url"* ]]; then
  retailer=(--retailer-web-url "http://127.0.0.1:$port")
fi
"$program" --api-base-url "http://127.0.0.1:$port/api" "${tiles[@]}" "${retailer[@]}" "$@"

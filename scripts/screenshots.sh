#!/usr/bin/env bash
# Makes the README's pictures: the screenshot tour walks the real program against the sandbox marketplace
# under Xvfb, by clicks, to the sign-in page, the buyer's feed, a product, the seller's workspace, the rider's
# home and the administrator's console, in the light and the dark theme. It fails when a page is not reached or
# a control in view is drawn in Qt's fallback look instead of the kit's; the pictures are compared with nothing.
#   bash scripts/screenshots.sh [--out DIR] [--tour PROGRAM --sandbox PROGRAM]
# DIR defaults to docs/screenshots. Without --tour it builds the test command's tree (build/asan) first.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$here/docs/screenshots"
tour=""
sandbox=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --tour) tour=$2; shift 2 ;;
    --sandbox) sandbox=$2; shift 2 ;;
    *) echo "usage: $0 [--out DIR] [--tour PROGRAM --sandbox PROGRAM]" >&2; exit 2 ;;
  esac
done
if [ -z "$tour" ]; then
  bash "$here/scripts/test.sh" --build-only
  tour="$here/build/asan/tests/tst_screenshot_tour"
  sandbox="$here/build/asan/tools/sandbox-server/porlu-sandbox-server"
fi
[ -n "$sandbox" ] || { echo "--tour needs --sandbox" >&2; exit 2; }
mkdir -p "$out"
runtime=$(mktemp -d "${TMPDIR:-/tmp}/porlu-screens.XXXXXX")
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
for theme in light dark; do
  # No session bus: the program keeps its session in memory, as on a desktop without a secret service.
  env QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/no-session-bus" XDG_RUNTIME_DIR="$runtime" \
    PORLU_SANDBOX_SERVER="$sandbox" PORLU_SCREENSHOT_DIR="$out" PORLU_SCREENSHOT_THEME="$theme" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$tour"
done
for page in sign-in buyer-feed product seller-workspace rider-home admin-console; do
  for theme in light dark; do
    [ -s "$out/$page-$theme.png" ] || { echo "no picture of $page ($theme)" >&2; exit 1; }
  done
done
echo "pictures in $out"

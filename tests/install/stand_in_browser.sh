#!/bin/sh
# The system browser of the desktop sign-in test. It opens the sign-in page it is given, gives the answer the
# test chose (PORLU_STAND_IN_BROWSER_ANSWER: allow or refuse), follows the redirect of that answer and hands the
# link it ends on to the desktop (xdg-open), as a browser does with a scheme it does not handle itself. With
# PORLU_STAND_IN_BROWSER_KEEP naming a file, the link goes into that file instead, for a later start.
set -eu
log=${PORLU_STAND_IN_BROWSER_LOG:-/dev/null}
# Started detached by the program: nothing of it, nor of what it starts, holds the test's output open.
exec </dev/null >>"$log" 2>&1
page=$1
answer=${PORLU_STAND_IN_BROWSER_ANSWER:-allow}
echo "open ${page%%\?*}"
origin=$(printf '%s\n' "$page" | sed -n 's#^\(https\{0,1\}://[^/]*\).*#\1#p')
body=$(curl -fsS --max-time 10 "$page")
href=$(printf '%s\n' "$body" | sed -n "s/.*id=\"$answer\" href=\"\([^\"]*\)\".*/\1/p" | head -n 1 | sed 's/&amp;/\&/g')
if [ -z "$href" ]; then
  echo "no '$answer' answer on the page"
  exit 1
fi
# The Location header as sent: curl's own redirect address adds a "/" to a link without a path.
link=$(curl -sS --max-time 10 -o /dev/null -D - "$origin$href" | sed -n 's/^[Ll]ocation: *//p' | tr -d '\r')
if [ -z "$link" ]; then
  echo "the answer did not redirect"
  exit 1
fi
echo "redirected to ${link%%\?*}"
if [ -n "${PORLU_STAND_IN_BROWSER_KEEP:-}" ]; then
  printf '%s\n' "$link" >"$PORLU_STAND_IN_BROWSER_KEEP"
  exit 0
fi
# A start of the program that cannot hand the link over would stay; the desktop gives up on it, and on all it
# started, after a while.
timeout 60 xdg-open "$link" || echo "xdg-open ended with $?"
echo "browser done"

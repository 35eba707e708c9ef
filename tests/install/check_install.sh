#!/usr/bin/env bash
# Installs the build tree into a fresh prefix and checks it as a desktop sees it: where the files land, the
# desktop entry and the metainfo through their validators, the handler of the sign-in links through xdg-mime,
# and the installed program, its runner and its media module from the prefix alone.
#   check_install.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1
prefix=$2
fail() { echo "check_install: $*" >&2; exit 1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/porlu-market
  libexec/porlu-market/porlu-template-runner
  libexec/porlu-market/porlu-call-media.so
  libexec/porlu-market/porlu-secret-service.so
  libexec/porlu-market/porlu-position.so
  libexec/porlu-market/porlu-qr-code.so
  libexec/porlu-market/porlu-charts.so
  share/applications/porlu-market.desktop
  share/metainfo/com.porlumarket.PorluMarket.metainfo.xml
  share/icons/hicolor/scalable/apps/porlu-market.svg
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/porlu-market.png")
done
for file in "${expected[@]}"; do
  [[ -f "$prefix/$file" ]] || fail "$file is not installed"
done
[[ -x "$prefix/bin/porlu-market" && -x "$prefix/libexec/porlu-market/porlu-template-runner" ]] ||
  fail "the program or its runner is not executable"
for size in 16 22 24 32 48 64 128 256 512; do
  head -c 24 "$prefix/share/icons/hicolor/${size}x${size}/apps/porlu-market.png" | od -An -tx1 | tr -d ' \n' |
    grep -q "^89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$size" "$size")$" ||
    fail "the ${size}x${size} icon is not a PNG of that size"
done

desktop-file-validate "$prefix/share/applications/porlu-market.desktop" || fail "desktop-file-validate refused the entry"
grep -qx 'Exec=porlu-market %u' "$prefix/share/applications/porlu-market.desktop" || fail "Exec does not take the link (%u)"
grep -qx 'MimeType=x-scheme-handler/com.porlumarket.oauth;' "$prefix/share/applications/porlu-market.desktop" ||
  fail "the entry does not claim the sign-in links' scheme"
grep -qx 'Icon=porlu-market' "$prefix/share/applications/porlu-market.desktop" || fail "the entry names another icon"
appstreamcli validate --no-net "$prefix/share/metainfo/com.porlumarket.PorluMarket.metainfo.xml" >/dev/null ||
  fail "appstreamcli refused the metainfo"

# What the package's post-install step does, for this prefix; then the desktop's own question.
update-desktop-database "$prefix/share/applications"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
handler=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$home/data" \
  XDG_CONFIG_HOME="$home/config" XDG_CONFIG_DIRS="$home/etc" xdg-mime query default x-scheme-handler/com.porlumarket.oauth)
[[ "$handler" == porlu-market.desktop ]] || fail "xdg-mime names '$handler' for the sign-in links"

# Nothing installed names the build tree (the prefix may lie inside it): library search paths are relative to
# the binary itself, and the program's own libraries load from the prefix.
prefix_real=$(cd "$prefix" && pwd -P)
while IFS= read -r -d '' binary; do
  file -b "$binary" | grep -q '^ELF' || continue
  for path in $(readelf -d "$binary" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p' | tr ':' ' '); do
    [[ "$path" == '$ORIGIN'* ]] || fail "$binary searches $path for libraries"
  done
  while read -r name _ resolved _; do
    [[ "$name" == libporlu_* ]] || continue
    [[ "$(realpath -m "$resolved")" == "$prefix_real"/* ]] || fail "$binary loads $name from $resolved"
  done < <(ldd "$binary" 2>/dev/null)
done < <(find "$prefix/bin" "$prefix/libexec" "$prefix/lib" -type f -print0 2>/dev/null)
mkdir -m 700 "$home/runtime"
version=$(XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  "$prefix/bin/porlu-market" --version)
[[ "$version" == *"1."* ]] || fail "the installed program did not start: $version"
# The runner sits where the program looks for it beside its own folder, and runs there.
answer=$(printf '6 * 7' | "$prefix/bin/../libexec/porlu-market/porlu-template-runner" --deadline-ms 5000 \
  --memory-bytes 33554432 --stack-bytes 262144)
[[ "$answer" == $'value\n42' ]] || fail "the installed runner answered '$answer'"
# The calls' media module sits where the program looks for it beside its own folder, and every library it
# needs is found.
module="$prefix/bin/../libexec/porlu-market/porlu-call-media.so"
# Read whole first: under pipefail, grep -q leaving early would fail ldd on a broken pipe.
needs=$(ldd "$module")
! grep -q 'not found' <<<"$needs" || fail "the media module lacks libraries: $(grep 'not found' <<<"$needs")"
grep -q 'libgstreamer-1.0' <<<"$needs" || fail "the media module does not load GStreamer"
! grep -q 'libgstreamer-1.0' <<<"$(ldd "$prefix/bin/porlu-market")" || fail "the program itself loads GStreamer"
# So do the other modules, each with the library it holds back from the program's start.
program_needs=$(ldd "$prefix/bin/porlu-market")
for entry in porlu-secret-service:libqt6keychain porlu-position:libQt6Positioning porlu-qr-code:libqrencode \
  porlu-charts:libQt6Charts; do
  name=${entry%%:*}
  library=${entry#*:}
  needs=$(ldd "$prefix/libexec/porlu-market/$name.so")
  ! grep -q 'not found' <<<"$needs" || fail "$name lacks libraries: $(grep 'not found' <<<"$needs")"
  grep -q "$library" <<<"$needs" || fail "$name does not load $library"
  ! grep -q "$library" <<<"$program_needs" || fail "the program itself loads $library"
done
echo "check_install: installed into $prefix and checked"

#!/usr/bin/env bash
# Builds the Debian package of the build tree with CPack and checks what it holds: the program, its runner,
# the desktop entry, the icons and the metainfo, the dependencies worked out from the libraries linked, and the
# steps that refresh the desktop's caches.
#   check_package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
fail() { echo "check_package: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
# The package names the packages of the libraries it links (dpkg-shlibdeps)...
grep -qF 'set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS "ON")' "$build/CPackConfig.cmake" ||
  fail "the package does not take its dependencies from the libraries linked"
# ...which over the test tree's sanitized, unoptimised libraries takes dpkg-shlibdeps a minute and a half, as xz
# does: the test builds the package without that step and with zstd.
cpack --config "$build/CPackConfig.cmake" -B "$out" -D CPACK_DEBIAN_COMPRESSION_TYPE=zstd \
  -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one package, found ${#debs[@]}"
deb=${debs[0]}

[[ "$(dpkg-deb -f "$deb" Package)" == porlu-market ]] || fail "the package is not named porlu-market"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in xdg-utils qt6-qpa-plugins qt6-image-formats-plugins gstreamer1.0-nice libthai0; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(
  ./usr/bin/porlu-market
  ./usr/libexec/porlu-market/porlu-template-runner
  ./usr/libexec/porlu-market/porlu-call-media.so
  ./usr/libexec/porlu-market/porlu-secret-service.so
  ./usr/libexec/porlu-market/porlu-position.so
  ./usr/libexec/porlu-market/porlu-qr-code.so
  ./usr/libexec/porlu-market/porlu-charts.so
  ./usr/share/applications/porlu-market.desktop
  ./usr/share/metainfo/com.porlumarket.PorluMarket.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/porlu-market.svg
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/porlu-market.png")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$files" || fail "the package does not hold $file"
done

control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
for script in ./postinst ./postrm; do
  grep -qxF "$script" <<<"$control" || fail "the package has no $script"
done
dpkg-deb -I "$deb" postinst | grep -q update-desktop-database || fail "postinst does not refresh the handlers"
dpkg-deb -I "$deb" postinst | grep -q gtk-update-icon-cache || fail "postinst does not refresh the icons"
echo "check_package: $(basename "$deb") holds what it should"

#!/usr/bin/env bash
# Installs everything the build, the program and the tests need on a fresh Debian bookworm machine,
# and fetches the pinned npm packages into the dependency cache (never `npm install`: their install
# scripts build Node addons we do not want).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache="${PORLU_DEPS_CACHE:-$here/.deps}"

# libthai0: Qt opens libthai.so.0 by name at run time to find where Thai text may wrap (nothing links it);
# without it a Thai label has no break inside its words at all.
# libgumbo-dev: the sandbox reads a storefront home with an HTML5 parser, as a browser reads it.
packages=(
  cmake ninja-build ccache g++ lld clang libclang-rt-14-dev clang-format pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-svg-dev qt6-charts-dev qt6-positioning-dev
  qt6-image-formats-plugins qt6-l10n-tools qtkeychain-qt6-dev qcoro-qt6-dev
  nlohmann-json3-dev libsimdjson-dev libyaml-cpp-dev libicu-dev libbenchmark-dev libqrencode-dev libgumbo-dev
  gstreamer1.0-plugins-bad libgstreamer-plugins-bad1.0-dev gstreamer1.0-nice libnice-dev
  gstreamer1.0-plugins-good gstreamer1.0-plugins-base libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  fonts-noto-cjk fonts-thai-tlwg fonts-noto-color-emoji
  libthai0
  xvfb xauth ca-certificates openssl tzdata
  desktop-file-utils appstream xdg-utils curl dpkg-dev file zstd
)
# The machine image may ship its own Node.js with npm; Debian's npm conflicts with it.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Pinned npm packages: name@version and the registry's sha512 integrity.
npm_pins=(
  "qjsc@0.3.0 sha512-a7+cU6/IVcZbIejffdt/wZVMX6LL2MDL3HQ9Zb5Gm23G9DvBMS/z9GHFxz39bAvp2PvMOM+ypSOAyokt2DdZ2w=="
  "@material-design-icons/svg@0.14.15 sha512-6nbjwGwyJnphwQUscJAYqw1Tk6+W8KvsgOAeyVgzIFXVsHfgX5XyplTUcZ29wbcTUysMMyCUi1LYpmFKA/e61g=="
)
mkdir -p "$cache"
for pin in "${npm_pins[@]}"; do
  spec=${pin%% *}
  integrity=${pin#* }
  name=${spec%@*}
  version=${spec##*@}
  tarball="$cache/${name//\//-}-$version.tgz"
  verify() {
    local got
    got="sha512-$(openssl dgst -sha512 -binary "$1" | base64 -w0)"
    [ "$got" = "$integrity" ]
  }
  if [ -f "$tarball" ] && verify "$tarball"; then
    continue
  fi
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent "$spec" >/dev/null)
  packed=$(ls "$tmp"/*.tgz)
  if ! verify "$packed"; then
    echo "setup-deps: $spec does not match its pinned integrity" >&2
    rm -rf "$tmp"
    exit 1
  fi
  mv "$packed" "$tarball"
  rm -rf "$tmp"
done
# The API documents' linter (Redocly) and traffic checker (ajv, ajv-formats, yaml), pinned with their registry
# integrity by tools/api-lint/package-lock.json; none of them ships install scripts, and none are run.
(cd "$here/tools/api-lint" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
echo "setup-deps: done"

#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed app from another folder: it must
# find its own art (the picture equals the build tree's), and the desktop entry must be valid.
set -euo pipefail
build=$1 source=$2 tree_app=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/codeswap bin/codeswap-service share/codeswap/manifest.json \
         share/applications/codeswap.desktop share/icons/hicolor/scalable/apps/codeswap.svg \
         share/icons/hicolor/48x48/apps/codeswap.png share/icons/hicolor/256x256/apps/codeswap.png \
         share/doc/codeswap/README.md share/codeswap-service/catalogue.json \
         lib/systemd/system/codeswap-service.service; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
desktop-file-validate "$prefix/share/applications/codeswap.desktop" || fail "the desktop entry is not valid"
grep -q "^ExecStart=$prefix/bin/codeswap-service" "$prefix/lib/systemd/system/codeswap-service.service" ||
  fail "the unit does not start the installed service"

"$prefix/bin/codeswap" --version | grep -qx "codeswap [0-9.]*" || fail "codeswap --version"
"$prefix/bin/codeswap-service" --version | grep -qx "codeswap-service [0-9.]*" || fail "service --version"

# Nothing answers on port 9, and headless replies only come on request: both runs draw the same.
shot() {
  local app=$1 out=$2; shift 2
  (cd "$work" && env -u CODESWAP_ASSET_DIR "$app" --headless --frames 30 --screenshot "$out" \
     --data-dir "$work/data-$(basename "$out")" --endpoint http://127.0.0.1:9/work.php "$@")
}
shot "$prefix/bin/codeswap" "$work/installed.png"
shot "$tree_app" "$work/tree.png" --asset-dir "$source/assets"
shot "$tree_app" "$work/bare.png" --asset-dir "$work/no-art" 2>/dev/null
cmp -s "$work/installed.png" "$work/tree.png" || fail "the installed app does not draw the start screen"
! cmp -s "$work/installed.png" "$work/bare.png" || fail "the start screen looks the same without art"
echo "installed into $prefix and ran from elsewhere"

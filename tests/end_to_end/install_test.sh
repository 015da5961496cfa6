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
         lib/systemd/system/codeswap-service.service share/codeswap-service/play/index.html; do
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
# The installed service serves the installed browser build with no flag for it.
for attempt in 1 2 3 4 5; do
  port=$((20000 + (RANDOM % 30000)))
  "$prefix/bin/codeswap-service" --listen "127.0.0.1:$port" --data-dir "$work/service" --quiet \
    2>"$work/service.log" &
  pid=$!
  for _ in $(seq 1 100); do
    curl -fs "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break 2
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
done
[ -n "$pid" ] || fail "the installed service did not start"
status=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/play/")
kill "$pid"
wait "$pid" 2>/dev/null || true
[ "$status" = 200 ] || fail "the installed service answers /play/ with $status"
echo "installed into $prefix and ran from elsewhere"

#!/usr/bin/env bash
# The app in a window (SDL's dummy video driver) asked to stop, as a desktop does when its window
# is closed or the session ends: it ends cleanly, with no report from the sanitizers, and keeps
# the window's size for the next start. A window asked smaller than the screen at a quarter
# (192 by 320) is held at that size.
set -euo pipefail
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/run.log" 2>/dev/null | tail -20; exit 1; }

for case in "0.5 384 640" "0.1 192 320"; do
  read -r scale width height <<<"$case"
  rm -rf "$work/data"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$app" --scale "$scale" --data-dir "$work/data" \
    --endpoint http://127.0.0.1:9/work.php >"$work/run.log" 2>&1 &
  pid=$!
  # The window's frame loop is running once the first request's failure is logged: it is heard
  # on the loop, after the window opened.
  for _ in $(seq 1 300); do grep -q "^request 1 failed" "$work/data/debug.log" 2>/dev/null && break; sleep 0.1; done
  grep -q "^request 1 failed" "$work/data/debug.log" || fail "scale $scale: the window's loop never ran"
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq $((128 + 15)) ] || fail "scale $scale: exit status $status, not 143"
  ! grep -q "ERROR: AddressSanitizer\|runtime error" "$work/run.log" || fail "a sanitizer report"
  grep -q "^width = $width$" "$work/data/window.ini" && grep -q "^height = $height$" "$work/data/window.ini" ||
    fail "scale $scale: the window's size was not kept as $width by $height: $(cat "$work/data/window.ini" 2>/dev/null)"
done
echo "the windowed app stopped cleanly and kept its size"

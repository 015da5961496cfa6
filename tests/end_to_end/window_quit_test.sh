#!/usr/bin/env bash
# The app in a window (SDL's dummy video driver) asked to stop, as a desktop does when its window
# is closed or the session ends: it ends cleanly, with no report from the sanitizers, and keeps
# the window's size for the next start.
set -euo pipefail
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/run.log" 2>/dev/null | tail -20; exit 1; }

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$app" --scale 0.5 --data-dir "$work/data" \
  --endpoint http://127.0.0.1:9/work.php >"$work/run.log" 2>&1 &
pid=$!
# The window's frame loop is running once the first request's failure is logged: it is heard
# on the loop, after the window opened.
for _ in $(seq 1 300); do grep -q "^request 1 failed" "$work/data/debug.log" 2>/dev/null && break; sleep 0.1; done
grep -q "^request 1 failed" "$work/data/debug.log" || fail "the window's loop never ran"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq $((128 + 15)) ] || fail "exit status $status, not 143"
! grep -q "ERROR: AddressSanitizer\|runtime error" "$work/run.log" || fail "a sanitizer report"
grep -q "^width = 384$" "$work/data/window.ini" && grep -q "^height = 640$" "$work/data/window.ini" ||
  fail "the window's size was not kept: $(cat "$work/data/window.ini" 2>/dev/null)"
echo "the windowed app stopped cleanly and kept its size"

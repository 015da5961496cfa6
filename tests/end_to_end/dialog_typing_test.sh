#!/usr/bin/env bash
# A player types an e-mail address into the app's dialog in a real X window (Xvfb), with the
# keyboard and mouse driven through xdotool: cuts and pastes through the X clipboard, moves the
# caret, and deletes with Backspaces faster than the frames. The address the app sends is the
# one on the screen. A screenshot of the field after the paste lands in the given folder.
set -euo pipefail
app=$1 service=$2 catalogue=$3 shots=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/start_service.sh"
work=$(mktemp -d)
service_pid="" app_pid="" xvfb_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- app log"; tail -20 "$work/app.log"; exit 1; }
# Waits for a line in the app's debug log; the app writes it when it sends a request.
await() {
  for _ in $(seq 1 300); do grep -q "$1" "$work/app/debug.log" 2>/dev/null && return 0; sleep 0.05; done
  fail "no \"$1\" in the app's log"
}

start_service "$service" "$catalogue" "$work"
[ -n "$service_pid" ] || fail "the service did not start"

# Xvfb picks a free display itself and says which.
Xvfb -displayfd 5 -screen 0 480x720x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$app" --scale 0.5 \
  --endpoint "http://127.0.0.1:$port/work.php" --data-dir "$work/app" >"$work/app.log" 2>&1 &
app_pid=$!
# The window may be made again while its renderer starts; the one to use is there once the app
# has asked for its catalogue.
await "GetList request"
window=$(xdotool search --sync --name '^codeswap$' | tail -1)
xdotool windowfocus --sync "$window"
# A press and release a few frames apart, at a point of the screen's design (half size here).
tap() {
  xdotool mousemove --window "$window" $(($1 / 2)) $(($2 / 2)) mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}

# The colour at a point of the screen's design, as "R G B".
colour_at() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  python3 "$here/x_screenshot.py" --probe $((X + $1 / 2)) $((Y + $2 / 2))
}
# Waits until the dialog's orange OK button is drawn where it stands.
await_dialog() {
  for _ in $(seq 1 100); do
    read -r r g b <<<"$(colour_at 524 616)"
    [ "$r" -gt 200 ] && [ "$g" -gt 120 ] && [ "$g" -lt 200 ] && [ "$b" -lt 110 ] && return 0
    sleep 0.05
  done
  fail "the dialog did not open"
}

# A tap on the second game opens it once the catalogue is there (and asks for its codes).
opened=""
for _ in $(seq 1 20); do
  tap 384 330
  for _ in $(seq 1 20); do
    grep -q "ListFriendCodes request" "$work/app/debug.log" && opened=1 && break 2
    sleep 0.05
  done
done
[ -n "$opened" ] || fail "the game did not open"
sleep 1  # its codes arrive
tap 158 134  # REGISTER asks for the address
await_dialog

xdotool type --delay 60 "xample.com"
xdotool key ctrl+x  # the field is empty, the clipboard holds the text
xdotool type --delay 60 "me@"
xdotool key shift+Insert  # me@xample.com
sleep 0.2  # drawn, with the caret in its first blink
eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$shots"
python3 "$here/x_screenshot.py" "$shots/dialog_field_after_paste.png" "$X" "$Y" "$WIDTH" "$HEIGHT" ||
  fail "no screenshot"
for _ in $(seq 1 10); do xdotool key Left; done  # to just after "me@"
xdotool type --delay 60 "e"
xdotool key End
xdotool type --delay 60 "zzzz"
xdotool key --delay 0 BackSpace BackSpace BackSpace BackSpace
sleep 0.3
xdotool key Return
await "CheckEmail request"
grep "CheckEmail request" "$work/app/debug.log" | grep -q "email=me@example.com&" ||
  fail "the app sent $(grep -o 'email=[^&]*' "$work/app/debug.log" | head -1), not email=me@example.com"
echo "the typed, cut, pasted and corrected address was sent; screenshot: $shots/dialog_field_after_paste.png"

#!/usr/bin/env bash
# A new player, end to end against the real service: registers on a game screen, opens the
# validation link from the mail in the outbox and presses its button, comes back to the app,
# pastes a code and posts it.
set -euo pipefail
. "$(dirname "$0")/start_service.sh"
app=$1 service=$2 catalogue=$3
work=$(mktemp -d)
service_pid="" app_pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- service log"; tail -20 "$work/service.log"; exit 1; }

# The validation links carry the listening address, the service's public URL by default.
start_service "$service" "$catalogue" "$work"
[ -n "$service_pid" ] || fail "the service did not start"

# The app reads its script from a pipe, so this test can act between its commands.
mkfifo "$work/script"
"$app" --headless --script - --endpoint "http://127.0.0.1:$port/work.php" --data-dir "$work/app" \
  <"$work/script" 2>"$work/app.log" &
app_pid=$!
exec 3>"$work/script"
n=0
# Sends commands and waits for the app to have run them (it writes a dump at the end).
run() {
  n=$((n + 1))
  printf '%s\ndump %s/dump%d.json\n' "$*" "$work" "$n" >&3
  for _ in $(seq 1 400); do [ -s "$work/dump$n.json" ] && sleep 0.05 && return 0; sleep 0.05; done
  fail "the app did not answer: $*"
}
field() { tr -d ' \n' <"$work/dump$n.json" | grep -o "\"$1\":[^,}]*" | head -1 | cut -d: -f2-; }

run $'wait 1\nsettle\nwait 40\ntap 384 330\nwait 3\nsettle\nwait 40'
grep -q '"screen": "rm_giveaway"' "$work/dump$n.json" || fail "the game screen did not open"

# REGISTER asks for the address; the service mails a validation link.
run $'tap 158 134\nwait 2\nanswer ann@example.com\nwait 2\nsettle\nwait 2'
[ "$(field valid)" = "2" ] || fail "CheckEmail did not answer valid 2 (got $(field valid))"
link=$(grep -rhoE "http://127\.0\.0\.1:$port/validate\?token=[A-Za-z0-9_-]+" "$work/service/outbox" | head -1)
[ -n "$link" ] || fail "no validation link in the outbox"
# The link shows a confirm button; pressing it posts the token.
curl -fs "$link" | grep -q '<form method="post" action="/validate">' ||
  fail "the validation link shows no confirm button"
curl -fs --data "token=${link##*token=}" "http://127.0.0.1:$port/validate" >/dev/null ||
  fail "the confirm button did not validate"

# Back in the app, the game screen checks again by itself and gets the pass.
run $'background\nwait 2\nsettle\nwait 2'
[ "$(field valid)" = "1" ] || fail "the return did not validate (valid $(field valid))"
[ "$(field code)" != '"0"' ] || fail "no pass after validation"
grep -q '"uiTextValue": "PASTE CODE"' "$work/dump$n.json" || fail "the key button does not read PASTE CODE"

# PASTE CODE takes the clipboard, the player confirms, the code is posted.
run $'wait 80\nclipboard ANN-CODE-42\ntap 158 134\nwait 2\nanswer ANN-CODE-42\nwait 2\nsettle\nwait 2\nsettle\nwait 2'
idkey=$(field idkey)
[ -n "$idkey" ] && [ "$idkey" != "0" ] && [ "$idkey" != '"0"' ] || fail "the posted code has no id (idkey $idkey)"
grep -q 'CODE INSERTED' "$work/dump$n.json" || fail "no CODE INSERTED toast"
grep -q 'ANN-CODE-42' "$work/app/mykeys.ini" || fail "the code is not in mykeys.ini"
printf 'quit\n' >&3
echo "registered, validated and posted a code (id $idkey)"

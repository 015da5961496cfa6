#!/usr/bin/env bash
# The app against the real service: the start screen fetches the demo catalogue and opens the
# all-games screen. Proves that both sides agree on the bodies, the digests and the replies.
set -euo pipefail
. "$(dirname "$0")/start_service.sh"
app=$1 service=$2 catalogue=$3
work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

start_service "$service" "$catalogue" "$work"
pid=$service_pid
[ -n "$pid" ] || { echo "the service did not start"; cat "$work/service.log"; exit 1; }

printf 'wait 1\nsettle\nwait 2\ndump %s/dump.json\nscreenshot %s/list.png\n' "$work" "$work" |
  "$app" --headless --script - --endpoint "http://127.0.0.1:$port/work.php" --data-dir "$work/app"

grep -q '"screen": "rm_list"' "$work/dump.json" || { echo "not on the all-games screen"; head -c 400 "$work/dump.json"; exit 1; }
ids=$(tr -d ' \n' <"$work/dump.json" | grep -o '"ids":\[[^]]*\]' | grep -o '"[0-9]*"' | wc -l)
[ "$ids" -ge 40 ] || { echo "expected the demo catalogue, got $ids rows"; exit 1; }
[ -s "$work/list.png" ] || { echo "no screenshot"; exit 1; }
echo "catalogue of $ids rows fetched from the service"

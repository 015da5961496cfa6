#!/usr/bin/env bash
# The app against the real service with a catalogue of Hebrew, Arabic, Thai, Devanagari, emoji,
# mixed and heavily marked names: every row loads, and the list's picture is kept in SHOTS as
# world-names.png for a person to look at.
set -euo pipefail
. "$(dirname "$0")/start_service.sh"
app=$1 service=$2 catalogue=$3 shots=$4
work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

start_service "$service" "$catalogue" "$work"
pid=$service_pid
[ -n "$pid" ] || { echo "the service did not start"; cat "$work/service.log"; exit 1; }

printf 'wait 1\nsettle\nwait 30\ndump %s/dump.json\nscreenshot %s/list.png\n' "$work" "$work" |
  "$app" --headless --script - --endpoint "http://127.0.0.1:$port/work.php" --data-dir "$work/app"

grep -q '"screen": "rm_list"' "$work/dump.json" || { echo "not on the all-games screen"; exit 1; }
expected=$(grep -c '"id":' "$catalogue")
ids=$(tr -d ' \n' <"$work/dump.json" | grep -o '"items":\["20[0-9]"[^]]*\]' | grep -o '"[0-9]*"' | wc -l)
[ "$ids" -eq "$expected" ] || { echo "expected $expected rows, got $ids"; exit 1; }
[ -s "$work/list.png" ] || { echo "no screenshot"; exit 1; }
mkdir -p "$shots" && cp "$work/list.png" "$shots/world-names.png"
echo "catalogue of $ids names in every script fetched and drawn; screenshot: $shots/world-names.png"

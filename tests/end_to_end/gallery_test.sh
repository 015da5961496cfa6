#!/usr/bin/env bash
# codeswap --gallery as a user runs it headless: a frame grab, a script that turns a page and
# dumps it, and a script with a bad line, which stops the run with exit code 2.
set -euo pipefail
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$app" --gallery --headless --frames 60 --screenshot "$work/g.png" --data-dir "$work/data" >/dev/null
[ -s "$work/g.png" ] || { echo "no screenshot written"; exit 1; }

printf 'wait 2\ntap 316 46\nwait 3\ndump %s/dump.json\n' "$work" |
  "$app" --gallery --headless --script - --data-dir "$work/data"
grep -q '"page": "gallery_choices"' "$work/dump.json" || { echo "the tab did not turn the page"; exit 1; }
grep -q '"kind": "ui_combobox"' "$work/dump.json" || { echo "no combo box on the choices page"; exit 1; }

set +e
printf 'wait 1\nfly away\n' | "$app" --gallery --headless --script - --data-dir "$work/data" 2>"$work/err"
code=$?
set -e
[ "$code" = 2 ] || { echo "a bad line ended the run with $code, not 2"; exit 1; }
grep -q 'line 2' "$work/err" || { echo "the message does not name the line"; cat "$work/err"; exit 1; }
echo "gallery ran headless"

#!/usr/bin/env python3
"""Writes the inputs too large to keep in the repository into OUT/NAME/, one folder per fuzz
target: a 100,000-deep nesting, bodies of 50 MB and heads far past the service's caps. scripts/fuzz
runs each once as it is (fuzzing from them would make every input as large)."""

import os
import sys

DEPTH = 100_000
LARGE = 50_000_000


def write(out, target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    nested = b"[" * DEPTH + b"]" * DEPTH
    row = b'{"idgame":"11","idd":"%d","code":"' + b"C" * 60 + b'","iduser":"7","eachother":0}'
    rows = []
    size = 0
    while size < LARGE // 10:
        rows.append(row % len(rows))
        size += len(rows[-1]) + 1
    write(out, "app_reply", "getlist_deep_nesting", b'G{"data":' + nested + b"}")
    write(out, "app_reply", "codes_deep_object", b'L' + b'{"a":' * DEPTH + b"1" + b"}" * DEPTH)
    write(out, "app_reply", "codes_many_rows", b'L{"error":0,"data":[' + b",".join(rows) + b"]}")
    write(out, "app_reply", "getlist_huge_name",
          b'G{"data":[{"idd":"1","game":"' + "\u00e9".encode() * (LARGE // 2) + b'"}]}')
    head = b"POST /work.php HTTP/1.1\r\nHost: x\r\n"
    write(out, "http_request", "huge_head", head + b"X-Pad: " + b"p" * LARGE + b"\r\n\r\n")
    write(out, "http_request", "many_fields", head + b"".join(b"F%d: v\r\n" % i for i in range(5000)) + b"\r\n")
    write(out, "http_request", "huge_chunked",
          head + b"Transfer-Encoding: chunked\r\n\r\n" + b"1000\r\n" + b"a" * 4096 * 12000 + b"\r\n0\r\n\r\n")
    write(out, "scene_script", "many_lines", b"wait 0\n# note\n\n" * (LARGE // 160))


if __name__ == "__main__":
    main()

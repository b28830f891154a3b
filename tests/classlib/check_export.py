#!/usr/bin/env python3
"""Reads an exported list with Python's csv module, as a spreadsheet user's script would, and
compares it with the rows the list showed (a JSON file: the header, then the rows).
Exit 0 when they are the same; prints the first difference otherwise."""
import csv
import json
import sys

csv_path, expected_path = sys.argv[1], sys.argv[2]
with open(csv_path, "rb") as f:
    raw = f.read()
if not raw.startswith(b"\xef\xbb\xbf"):
    sys.exit("no UTF-8 byte-order mark")
with open(csv_path, encoding="utf-8-sig", newline="") as f:
    got = list(csv.reader(f, delimiter=";"))
with open(expected_path, encoding="utf-8") as f:
    want = json.load(f)
if len(got) != len(want):
    sys.exit(f"{len(got)} lines, expected {len(want)}")
for n, (g, w) in enumerate(zip(got, want), 1):
    if g != w:
        sys.exit(f"line {n}: {g!r}, expected {w!r}")

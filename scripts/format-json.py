#!/usr/bin/env python3
"""Rewrites authored JSON files in the house style: 4-space indents, and any object or array that
fits within 100 columns on one line. Usage: scripts/format-json.py FILE..."""
import json
import sys

WIDTH = 100


def one_line(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def render(v, indent, column):
    """`indent`: the indent of the line the value starts on; `column`: where the value starts."""
    flat = one_line(v)
    if not isinstance(v, (dict, list)) or column + len(flat) <= WIDTH:
        return flat
    pad = " " * (indent + 4)
    if isinstance(v, dict):
        items = []
        for k, x in v.items():
            key = pad + json.dumps(k, ensure_ascii=False) + ": "
            items.append(key + render(x, indent + 4, len(key)))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + render(x, indent + 4, indent + 4) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    with open(path, "w", encoding="utf-8") as f:
        f.write(render(data, 0, 0) + "\n")

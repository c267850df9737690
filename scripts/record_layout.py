#!/usr/bin/env python3
"""Prints the (field, offset, size) table of every record lwhost/ declares, for x86-64 Linux
and for Windows x64, as measured by the two compilers (g++ and x86_64-w64-mingw32-g++).

The table in tests/lwhost/record_layout_test.cpp is what the host's binary interface is; run
this only when a record is added or deliberately changed, and check every new line against
the host's published layout before it goes into the test:

    scripts/record_layout.py > /tmp/layout.txt
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADERS = sorted(f for f in os.listdir(os.path.join(ROOT, "lwhost")) if f.endswith(".h"))
COMPILERS = {"linux": ["g++"], "win64": ["x86_64-w64-mingw32-g++"]}


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def split_top(text, sep):
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch in "([":
            depth += 1
        elif ch in ")]":
            depth -= 1
        if ch == sep and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    if cur.strip():
        parts.append(cur)
    return parts


def fields_of(body):
    names = []
    for decl in split_top(body, ";"):
        decl = " ".join(decl.split())
        if not decl:
            continue
        m = re.search(r"\(\s*\*\s*(\w+)\s*\)", decl)
        if m:
            names.append(m.group(1))
            continue
        for i, part in enumerate(split_top(decl, ",")):
            part = re.sub(r"\[[^\]]*\]", "", part).strip()
            names.append(re.findall(r"\w+", part)[-1])
    return names


def records():
    found = []
    for h in HEADERS:
        text = strip_comments(open(os.path.join(ROOT, "lwhost", h)).read())
        for m in re.finditer(r"(typedef\s+)?(struct|union)\s+(\w+)\s*\{", text):
            depth, i = 1, m.end()
            while depth:
                depth += {"{": 1, "}": -1}.get(text[i], 0)
                i += 1
            body = text[m.end():i - 1]
            tail = re.match(r"\s*(\w+)?\s*;", text[i:])
            if m.group(1) and tail and tail.group(1):
                name = tail.group(1)
            else:
                alias = re.search(r"typedef\s+%s\s+%s\s+(\w+)\s*;" % (m.group(2), m.group(3)), text)
                if not alias:
                    continue
                name = alias.group(1)
            found.append((name, fields_of(body)))
    return found


def measure(compiler, recs):
    lines = ['#include "lwhost/lwhost.h"', "#include <cstddef>", "extern const unsigned long long kLayout[] = {"]
    for name, fields in recs:
        lines.append("    sizeof(%s)," % name)
        for f in fields:
            lines.append("    offsetof(%s, %s), sizeof(((%s *)nullptr)->%s)," % (name, f, name, f))
    lines.append("};")
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, "probe.cpp")
        open(src, "w").write("\n".join(lines) + "\n")
        asm = subprocess.run(compiler + ["-std=c++20", "-I", ROOT, "-S", "-o", "-", src],
                             check=True, capture_output=True, text=True).stdout
    values = [int(v) for v in re.findall(r"^\s*\.quad\s+(\d+)", asm, flags=re.M)]
    it = iter(values)
    out = {}
    for name, fields in recs:
        out[name] = (next(it), [(f, next(it), next(it)) for f in fields])
    return out


def main():
    recs = records()
    for target, compiler in COMPILERS.items():
        print("== %s" % target)
        for name, (size, fields) in measure(compiler, recs).items():
            print("LWHOST_RECORD(%s, %d)" % (name, size))
            for f, off, sz in fields:
                print("LWHOST_FIELD(%s, %s, %d, %d)" % (name, f, off, sz))
    return 0


if __name__ == "__main__":
    sys.exit(main())

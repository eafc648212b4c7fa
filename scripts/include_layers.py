#!/usr/bin/env python3
"""Folder-level include arrows inside game/: which folder includes which, the arrows that run
back up against the declared layer order, and the include circles (between folders, and between
source units, a unit being a header with its .cpp files)."""
import collections
import os
import re
import sys

# Bottom to top: a folder may include any folder listed before it. game/behaviours/ is no
# layer of its own: its sub-folders sit where what they move does (docs/ARCHITECTURE.md).
LAYERS = [
    "core", "services", "navigation", "look", "behaviours/motion", "behaviours/texts",
    "behaviours", "progress", "behaviours/effects", "characters", "player", "behaviours/hazards",
    "camera", "gameplay", "levels", "screens", "content", "debug", "bot",
]
SPLIT = {"behaviours"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"')


def folder(path):
    parts = path.split("/")
    if parts[1] in SPLIT and len(parts) > 3:
        return parts[1] + "/" + parts[2]
    return parts[1]


def scan(root):
    files = {}
    for d, _, names in os.walk(os.path.join(root, "game")):
        for n in names:
            if n.endswith((".h", ".cpp")):
                rel = os.path.relpath(os.path.join(d, n), root)
                with open(os.path.join(root, rel), errors="replace") as f:
                    files[rel] = [m.group(1) for m in map(INCLUDE.match, f) if m]
    return files


def strongly_connected(graph):
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in list(graph):
        if v not in index:
            visit(v)
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    files = scan(root)
    arrows = collections.defaultdict(list)
    for src, incs in files.items():
        for inc in incs:
            if folder(inc) != folder(src):
                arrows[(folder(src), folder(inc))].append(f"{src} -> {inc}")
    rank = {name: i for i, name in enumerate(LAYERS)}
    print("folder arrows (includes):")
    for (a, b), lines in sorted(arrows.items()):
        print(f"  {a:11s} -> {b:11s} {len(lines)}")
    up = [(a, b, lines) for (a, b), lines in sorted(arrows.items())
          if rank.get(a, len(LAYERS)) < rank.get(b, len(LAYERS))]
    print(f"\narrows back up: {sum(len(l) for _, _, l in up)} includes in {len(up)} folder pairs")
    for _, _, lines in up:
        for line in lines:
            print("  " + line)
    folders = collections.defaultdict(set)
    for a, b in arrows:
        folders[a].add(b)
    comps = strongly_connected(folders)
    print(f"\nfolder circles: {len(comps)}")
    for c in comps:
        print("  " + " <-> ".join(c))
    # Source units: a header and the .cpp files that implement it (same stem, or the stem
    # plus a suffix such as GameplayManagerFields.cpp) count as one.
    headers = {os.path.splitext(p)[0] for p in files if p.endswith(".h")}

    def owner(path):
        stem = os.path.splitext(path)[0]
        best = None
        for h in headers:
            if stem.startswith(h) and os.path.dirname(stem) == os.path.dirname(h):
                if best is None or len(h) > len(best):
                    best = h
        return best or stem

    units = collections.defaultdict(set)
    for src, incs in files.items():
        for inc in incs:
            a, b = owner(src), owner(inc)
            if a != b:
                units[a].add(b)
    comps = strongly_connected(units)
    print(f"\nsource-unit circles: {len(comps)}")
    for c in comps:
        print(f"  {len(c)} units: " + ", ".join(x.split('/')[-1] for x in c))
    return 0


if __name__ == "__main__":
    sys.exit(main())

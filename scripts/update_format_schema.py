#!/usr/bin/env python3
"""Rewrites what is made from the level format's schema: the field tables of
assets/levels/FORMAT.md and the level generator's field list (tools/level_generator/schema.json).

usage: scripts/update_format_schema.py [path/to/level_checker]   (default: build/release/level_checker)
"""
import pathlib
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parent.parent
checker = sys.argv[1] if len(sys.argv) > 1 else str(root / "build/release/level_checker")
doc = root / "assets/levels/FORMAT.md"
fields = root / "tools/level_generator/schema.json"


def run(*args):
    done = subprocess.run([checker, "--schema", *args], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(done.stderr.strip() or f"{checker} failed")
    return done.stdout


doc.write_text(run("--markdown", str(doc)))
fields.write_text(run("--json"))
print(f"{doc}: field tables rewritten; {fields}: field list rewritten")

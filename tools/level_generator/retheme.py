#!/usr/bin/env python3
"""Dresses the level files in their themes without touching their layout: for each file in
assets/levels it sets the "LevelTheme" record (the place the level number takes, level_kit.
THEMES), the colour of the surface under the level ("backdrop", or "water" on island levels)
and the props round the track (each prop keeps its spot and turn; its parts become the theme's).
Everything else (ground, walls, hazards, enemies, coins) is left exactly as it is, so a level
edited by hand keeps its edits.

    tools/level_generator/retheme.py [--only low_05]
"""
import argparse
import glob
import json
import os
import random
import zlib

import level_kit as kit

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "..", "assets", "levels")


def level_number_of(name):
    band, index = name.rsplit("_", 1)
    return kit.first_level_of(band, int(index) - 1)


def retheme(level, name):
    theme = kit.theme_of(level_number_of(name))
    t = kit.THEMES[theme]
    rng = random.Random(zlib.crc32((name + t["name"]).encode()))
    for child in level.get("children", []):
        if child.get("name") == "LevelRecords":
            comps = [c for c in child.get("components", []) if c.get("type") != "LevelTheme"]
            child["components"] = [kit.theme_record(level_number_of(name))] + comps
        if child.get("name") != "Decor":
            continue
        for d in child.get("children", []):
            if d.get("name") in ("backdrop", "water"):
                colour = t["water"] if d["name"] == "water" else t["backdrop"]
                for c in d.get("components", []):
                    if c.get("type") == "MeshRenderer":
                        c["material"] = colour
            if d.get("name") == "Props":
                for p in d.get("children", []):
                    p["children"] = kit.prop(theme, kit.prop_kind(theme, rng), rng)
                    p.pop("components", None)
                    if t["name"] == "cave":
                        p["components"] = [{"type": "ObjRotateContinue", "y": True, "rotatingSpeed": 900}]
                    # The key order the generator writes: components before children.
                    kids = p.pop("children")
                    p["children"] = kids
    if not any(c.get("name") == "LevelRecords" for c in level.get("children", [])):
        raise SystemExit("%s has no LevelRecords object to carry its theme" % name)
    return level


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--only", help="one level file's name, e.g. low_05")
    args = ap.parse_args()
    for path in sorted(glob.glob(os.path.join(LEVELS, "*.json"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if args.only and name != args.only:
            continue
        with open(path) as f:
            level = json.load(f)
        text = kit.to_json(retheme(level, name)) + "\n"
        with open(path, "w") as f:
            f.write(text)
        print("%s: %s" % (name, kit.THEMES[kit.theme_of(level_number_of(name))]["name"]))


if __name__ == "__main__":
    main()

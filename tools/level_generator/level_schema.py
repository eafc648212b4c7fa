#!/usr/bin/env python3
"""The level format's component fields, as the game's parsers declare them (schema.json, made by
`level_checker --schema --json`; scripts/update_format_schema.py rewrites it), and the check the
generator runs on every level before writing it: an unknown component type or field, a missing
required field, a value of the wrong kind or out of its range is an error.

    tools/level_generator/level_schema.py FILE.json ...   checks level files; exits 1 on any error
"""
import json
import math
import os
import sys

_SCHEMA = None


def schema():
    """{type: {field name: field}} from schema.json beside this file."""
    global _SCHEMA
    if _SCHEMA is None:
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "schema.json")
        with open(path) as f:
            raw = json.load(f)
        _SCHEMA = {t: {fld["name"]: fld for fld in fields} for t, fields in raw.items()}
    return _SCHEMA


def _is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def _range_text(f):
    lo, hi = f.get("min"), f.get("max")
    if lo is not None and hi is not None:
        return "from %g to %g" % (lo, hi)
    if lo is not None:
        return ("above %g" if f.get("aboveMin") else "%g or more") % lo
    return "at most %g" % hi


def _in_range(f, v):
    lo, hi = f.get("min"), f.get("max")
    if lo is not None and (v <= lo if f.get("aboveMin") else v < lo):
        return False
    return hi is None or v <= hi


def _value_problem(f, v):
    """What is wrong with value `v` of field `f`, or None."""
    kind = f["type"]
    numbers = None
    if kind in ("number", "int"):
        if not _is_number(v) or (kind == "int" and not isinstance(v, int)):
            return "must be %s" % ("a whole number" if kind == "int" else "a number")
        numbers = [v]
    elif kind == "[x, y, z]":
        if not (isinstance(v, list) and len(v) == 3 and all(_is_number(e) for e in v)):
            return "must be [x, y, z]"
        numbers = v
    elif kind == "bool" and not isinstance(v, bool):
        return "must be true or false"
    elif kind in ("string", "object path", "template name") and not isinstance(v, str):
        return "must be a string"
    elif kind in ("[strings]", "[object paths]") and not (isinstance(v, list) and all(isinstance(e, str) for e in v)):
        return "must be a list of strings"
    elif kind == "choice" and v not in f.get("choices", []):
        return "is %s; use one of %s" % (json.dumps(v), ", ".join(json.dumps(c) for c in f["choices"]))
    for n in numbers or []:
        if not _in_range(f, n):
            return "is %s; it must be %s (%s)" % (json.dumps(v), _range_text(f), f.get("help", ""))
    return None


def component_problems(comp, where):
    """Every problem of one component (a dict with "type"), each naming `where`."""
    known = schema()
    if not isinstance(comp, dict) or not isinstance(comp.get("type"), str):
        return ["%s: a component must be an object with a \"type\"" % where]
    t = comp["type"]
    if t not in known:
        return ["%s: unknown component type %s" % (where, json.dumps(t))]
    fields = known[t]
    out = []
    for key, value in comp.items():
        if key == "type" or key.startswith("_") and key not in fields:
            continue
        if key not in fields:
            out.append("%s: %s has no field %s (it has %s)" % (where, t, json.dumps(key), ", ".join(fields) or "none"))
            continue
        bad = _value_problem(fields[key], value)
        if bad:
            out.append("%s: field %s of %s %s" % (where, json.dumps(key), t, bad))
    for name, f in fields.items():
        if f.get("required") and name not in comp:
            out.append("%s: %s needs the field %s" % (where, t, json.dumps(name)))
    return out


def level_problems(level, where="level"):
    """Every component problem of a level (the root object and its children, recursively)."""
    out = []

    def walk(o, path):
        if not isinstance(o, dict):
            return
        for i, c in enumerate(o.get("components") or []):
            out.extend(component_problems(c, "%s components[%d]" % (path, i)))
        for c in o.get("children") or []:
            walk(c, path + "/" + str(c.get("name", "?")) if isinstance(c, dict) else path)

    walk(level, where)
    return out


class SchemaError(ValueError):
    pass


def check_level(level, where):
    """Raises SchemaError listing every problem of `level`."""
    problems = level_problems(level, where)
    if problems:
        raise SchemaError("\n".join(problems))


def main(paths):
    problems = []
    for p in paths:
        with open(p) as f:
            problems.extend(level_problems(json.load(f), os.path.basename(p)))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

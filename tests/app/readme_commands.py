#!/usr/bin/env python3
"""Runs every command the README shows, as written, and fails on the first that does not work.

    readme_commands.py --source DIR --build DIR [--list]

What counts as a command:
  - each line of a ```sh block (a trailing "# ..." is a comment);
  - a plain ``` block whose first line starts with `brimvale` or `build/`: that command (lines
    ending in a backslash go on), and after it the driver script it names: a "# NAME" or
    "# NAME: what it does" line starts the file NAME, and the rest of the block is its lines;
  - an inline `code span` that starts with `build/release/`, `brimvale --`, `SDL_VIDEODRIVER=` or
    is a tool's `--help`, unless it holds a placeholder (an upper-case word such as N, FILE, S).

They run in a scratch folder that looks like the checkout (assets/, tools/, scripts/ and
build/release/ lead to the real ones; `brimvale` is on PATH), with no display
(SDL_VIDEODRIVER=offscreen) and TMPDIR inside the scratch folder, so what they write stays
there. A game command that would open a window and wait for it to be closed gets
`--frames 30`; the difficulty report is made over levels 1-2 with one seed. The scripts/*.sh lines build and test this very checkout (and install packages):
they are checked for being there, executable and parsed by bash (`bash -n`), not run.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

PLACEHOLDER = re.compile(r"(?<![\w$-])[A-Z][A-Z0-9_]*(?![\w=])")
INLINE_STARTS = ("build/release/", "brimvale --", "SDL_VIDEODRIVER=")


def commands_of(readme):
    """(command, {file name: text}) pairs, in the README's order."""
    found = []
    lines = readme.split("\n")
    i = 0
    in_block = False
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            lang = line[3:].strip()
            body = []
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                body.append(lines[i])
                i += 1
            i += 1
            if lang == "sh":
                # One block's lines run in order in one folder: a later line may read what an
                # earlier one wrote.
                block = []
                for b in body:
                    cmd = re.sub(r"\s+#.*$", "", b).strip()
                    if cmd and not cmd.startswith("#"):
                        block.append(cmd)
                if block:
                    found.append(("\n".join(block), {}))
            elif lang == "" and body and body[0].startswith(("brimvale", "build/")):
                cmd, k = body[0], 1
                while cmd.endswith("\\") and k < len(body):
                    cmd = cmd[:-1].rstrip() + " " + body[k].strip()
                    k += 1
                files = {}
                name = None
                for b in body[k:]:
                    m = re.match(r"#\s*([\w.-]+\.txt)\b", b)
                    if m:
                        name = m.group(1)
                        files[name] = ""
                    elif name:
                        files[name] += b + "\n"
                found.append((cmd, files))
            continue
        for span in re.findall(r"`([^`]+)`", line):
            help_of_tool = span.startswith("tools/") and span.endswith(" --help")
            program = span.split()[-1] if span.startswith("SDL_VIDEODRIVER=") else span
            if program == span.split()[0] and span.startswith("SDL_VIDEODRIVER="):
                continue  # a setting named in the text, not a command
            if (span.startswith(INLINE_STARTS) or help_of_tool) and not PLACEHOLDER.search(span.split(" ", 1)[-1]):
                found.append((span, {}))
        i += 1
    return found


def opens_a_window(cmd):
    words = cmd.split()
    game = [w for w in words if w.endswith("brimvale") or w == "brimvale"]
    if not game:
        return False
    quiet = ("--headless", "--help", "-h", "--list-analytics", "--list-notifications", "--frames")
    return not any(w in quiet for w in words)


def scratch_checkout(source, build):
    root = tempfile.mkdtemp(prefix="brimvale-readme-")
    for name in ("assets", "tools", "scripts"):
        os.symlink(os.path.join(source, name), os.path.join(root, name))
    os.makedirs(os.path.join(root, "build"))
    os.symlink(build, os.path.join(root, "build", "release"))
    os.makedirs(os.path.join(root, "tmp"))
    return root


def run(cmd, files, root, build):
    """"" when the command (or every line of a block, in order) worked, else what went wrong."""
    if "\n" in cmd:
        work = None
        for line in cmd.split("\n"):
            problem = run_one(line, files, root, build, work)
            if isinstance(problem, tuple):
                problem, work = problem
            if problem:
                return line + ": " + problem
        return ""
    problem = run_one(cmd, files, root, build, None)
    return problem[0] if isinstance(problem, tuple) else problem


def run_one(cmd, files, root, build, work):
    """"" or what went wrong; a command that ran also gives the folder it ran in."""
    if re.match(r"scripts/\S+\.sh\b", cmd):
        script = os.path.join(root, cmd.split()[0])
        if not os.access(script, os.X_OK):
            return "%s is not there or not executable" % cmd.split()[0]
        check = subprocess.run(["bash", "-n", script], capture_output=True, text=True)
        return "" if check.returncode == 0 else "bash -n %s: %s" % (cmd.split()[0], check.stderr)
    if work is None:
        work = tempfile.mkdtemp(dir=os.path.join(root, "tmp"), prefix="cmd-")
        for name in ("assets", "tools", "scripts", "build"):
            os.symlink(os.path.join(root, name), os.path.join(work, name))
    for name, text in files.items():
        with open(os.path.join(work, name), "w") as f:
            f.write(text)
    if opens_a_window(cmd):
        cmd += " --frames 30"
    # Three players on every level three times over takes a sanitizer build the best part of an
    # hour: the report is made as written but over two levels, once each.
    if "--difficulty-report" in cmd:
        cmd = re.sub(r"--levels \S+", "--levels 1-2", cmd)
        cmd = re.sub(r"--seeds \S+", "--seeds 1", cmd)
    env = dict(os.environ)
    env.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy", "TMPDIR": work,
                "XDG_DATA_HOME": os.path.join(work, "home"), "PATH": build + os.pathsep + env.get("PATH", "")})
    env.pop("DISPLAY", None)
    env.pop("BRIMVALE_DATA_DIR", None)
    p = subprocess.run(["bash", "-c", cmd], cwd=work, env=env, capture_output=True, text=True, errors="replace")
    if p.returncode != 0:
        tail = "\n".join((p.stderr or p.stdout).strip().split("\n")[-8:])
        return ("exit %d\n%s" % (p.returncode, tail), work)
    if any(n in files for n in re.findall(r"--script (\S+)", cmd)) and "dump" in "".join(files.values()):
        if not any(l.startswith("{") for l in p.stdout.split("\n")):
            return ("the script's dump printed nothing", work)
    # An option taken for a file name (a folder called "--help").
    stray = [n for n in os.listdir(work) if n.startswith("-")]
    if stray:
        return ("it made " + ", ".join(stray) + " (an option taken for a file name)", work)
    # The bot and the demo play a game of their own, never the player's.
    if re.search(r"--(autoplay|demo)\b", cmd) and os.path.exists(os.path.join(work, "home", "Brimvale")):
        return ("it wrote into the per-user save folder", work)
    return ("", work)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True, help="the checkout (its README.md is read)")
    parser.add_argument("--build", required=True, help="the build folder holding brimvale and the tools")
    parser.add_argument("--list", action="store_true", help="print the commands found, run nothing")
    args = parser.parse_args()
    with open(os.path.join(args.source, "README.md")) as f:
        found = commands_of(f.read())
    if args.list:
        for cmd, files in found:
            print(cmd.replace("\n", "\n  then: "), "  [+ %s]" % ", ".join(files) if files else "")
        return 0
    if not found:
        print("no commands found in the README")
        return 1
    root = scratch_checkout(os.path.abspath(args.source), os.path.abspath(args.build))
    failures = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
            results = list(pool.map(lambda c: (c[0], run(c[0], c[1], root, os.path.abspath(args.build))), found))
        for cmd, problem in results:
            print(("ok    " if not problem else "FAIL  ") + cmd)
            if problem:
                failures.append(cmd)
                print("      " + problem.replace("\n", "\n      "))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("%d of %d README commands work" % (len(found) - len(failures), len(found)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# Start-up time: launches the game headless with a fresh data folder RUNS times (default 7)
# and prints, for each launch and as medians, the wall time from the launch to its first
# main-menu frame (the driver's first dump, which follows that frame) and to its exit.
# The goal is a median of at most 12 ms to the first frame, and at most 3 ms more with 5,000
# more level files (point BRIMVALE_ASSETS at a copy of assets/ holding them). A launch keeps
# what later launches read back ($BRIMVALE_CACHE_DIR, else ~/.cache/brimvale: the level bakes
# and the levels folder's listing); the uncounted first launch fills it.
#
#   scripts/startup_time.sh [BINARY] [RUNS]            (default build/release/brimvale)
#   scripts/startup_time.sh --runs N BEFORE AFTER ...  (paired: the builds take turns)
#   scripts/startup_time.sh --phases [BINARY ...]      (also: where the time goes)
#
# With two or more builds the launches alternate (one of each, then again), so a change in
# the machine's load falls on all of them alike; each build's median is printed with the
# median of the per-round differences to the first build. The load average is printed before
# and after: figures taken on a busy machine are not comparable with quiet ones.
#
# --phases adds RUNS more launches of each build with BRIMVALE_STARTUP_TRACE set and prints the
# median time since the launch of each of start-up's milestones (engine/core/StartupTrace.h);
# a milestone passed more than once (a scene load) is numbered.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs=7
phases=0
bins=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --phases) phases=1; shift ;;
    *)
      if [ ${#bins[@]} -eq 1 ] && [[ "$1" =~ ^[0-9]+$ ]] && [ $# -eq 1 ]; then runs="$1"; else bins+=("$1"); fi
      shift ;;
  esac
done
[ ${#bins[@]} -eq 0 ] && bins=(build/release/brimvale)
for bin in "${bins[@]}"; do
  if [ ! -x "$bin" ]; then
    echo "startup_time: no game at $bin; build it first (cmake --preset release && cmake --build --preset release)" >&2
    exit 2
  fi
done
exec python3 - "$runs" "$phases" "${bins[@]}" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

runs, phases, binaries = int(sys.argv[1]), sys.argv[2] == "1", sys.argv[3:]

def load():
    return "load average %.2f, %.2f, %.2f" % os.getloadavg()

with tempfile.TemporaryDirectory() as scratch:
    script = os.path.join(scratch, "first_frame.txt")
    with open(script, "w") as f:
        f.write("frames 1\ndump\n")

    def launch(binary, data):
        # The data folder does not exist yet: the game makes it, as on a first launch.
        start = time.perf_counter()
        p = subprocess.Popen([binary, "--headless", "--data-dir", data, "--script", script],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        first = p.stdout.readline()
        frame = time.perf_counter()
        p.stdout.read()
        rc = p.wait()
        done = time.perf_counter()
        if rc != 0 or not first.startswith(b"{"):
            sys.exit(f"startup_time: {binary} failed (exit {rc})")
        return (frame - start) * 1000, (done - start) * 1000

    print(f"before: {load()}")
    for b, binary in enumerate(binaries):
        launch(binary, os.path.join(scratch, f"warm{b}"))  # not counted: fills the page cache
    frames = [[] for _ in binaries]
    exits = [[] for _ in binaries]
    for i in range(runs):
        for b, binary in enumerate(binaries):
            f, e = launch(binary, os.path.join(scratch, f"run{b}-{i}"))
            frames[b].append(f)
            exits[b].append(e)
            name = f" {binary}:" if len(binaries) > 1 else ""
            print(f"launch {i + 1}:{name} first frame {f:.1f} ms, exit {e:.1f} ms")
    print(f"after: {load()}")
    for b, binary in enumerate(binaries):
        fr, ex = frames[b], exits[b]
        name = f"{binary}: " if len(binaries) > 1 else ""
        line = (f"{name}start-up to the first main-menu frame, median of {runs} fresh launches: "
                f"{statistics.median(fr):.1f} ms (min {min(fr):.1f}, max {max(fr):.1f}); "
                f"to exit: {statistics.median(ex):.1f} ms")
        if b > 0:
            diff = statistics.median(x - y for x, y in zip(fr, frames[0]))
            line += f"; paired difference to the first build: {diff:+.1f} ms"
        print(line)

    if phases:
        env = dict(os.environ, BRIMVALE_STARTUP_TRACE="1")
        marks = [{} for _ in binaries]  # milestone -> times since launch, in the order first seen
        for i in range(runs):
            for b, binary in enumerate(binaries):
                data = os.path.join(scratch, f"phases{b}-{i}")
                start = time.clock_gettime(time.CLOCK_MONOTONIC) * 1000
                p = subprocess.run([binary, "--headless", "--data-dir", data, "--script", script],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
                seen = {}
                for line in p.stderr.decode(errors="replace").splitlines():
                    parts = line.split(" ", 2)
                    if len(parts) != 3 or parts[0] != "startup-trace":
                        continue
                    seen[parts[2]] = seen.get(parts[2], 0) + 1
                    name = parts[2] if seen[parts[2]] == 1 else f"{parts[2]} ({seen[parts[2]]})"
                    marks[b].setdefault(name, []).append(float(parts[1]) - start)
        print(f"phases ({load()}): median ms since the launch, {runs} launches each")
        for b, binary in enumerate(binaries):
            if len(binaries) > 1:
                print(f"{binary}:")
            for name, times in marks[b].items():
                print(f"  {statistics.median(times):6.1f}  {name}")
PY

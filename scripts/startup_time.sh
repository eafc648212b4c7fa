#!/usr/bin/env bash
# Start-up time: launches the game headless with a fresh data folder RUNS times (default 7)
# and prints, for each launch and as medians, the wall time from the launch to its first
# main-menu frame (the driver's first dump, which follows that frame) and to its exit.
# The goal is a median under 40 ms to the first frame.
#
#   scripts/startup_time.sh [BINARY] [RUNS]      (default build/release/brimvale)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bin="${1:-build/release/brimvale}"
runs="${2:-7}"
if [ ! -x "$bin" ]; then
  echo "startup_time: no game at $bin; build it first (cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
exec python3 - "$bin" "$runs" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

binary, runs = sys.argv[1], int(sys.argv[2])
with tempfile.TemporaryDirectory() as scratch:
    script = os.path.join(scratch, "first_frame.txt")
    with open(script, "w") as f:
        f.write("frames 1\ndump\n")

    def launch(data):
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

    launch(os.path.join(scratch, "warm"))  # not counted: fills the page cache
    frames, exits = [], []
    for i in range(runs):
        f, e = launch(os.path.join(scratch, f"run{i}"))
        frames.append(f)
        exits.append(e)
        print(f"launch {i + 1}: first frame {f:.1f} ms, exit {e:.1f} ms")
    print(f"start-up to the first main-menu frame, median of {runs} fresh launches: {statistics.median(frames):.1f} ms "
          f"(min {min(frames):.1f}, max {max(frames):.1f}); to exit: {statistics.median(exits):.1f} ms")
PY

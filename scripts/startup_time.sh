#!/usr/bin/env bash
# Start-up time: launches the game headless with a fresh data folder, up to its first
# main-menu frame and out again, RUNS times (default 7), and prints each launch's wall time
# and the median in milliseconds. The goal is a median under 40 ms.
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
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# One launch first, not counted: it brings the libraries and files into the page cache.
"$bin" --headless --data-dir "$scratch/warm" --frames 1 >/dev/null 2>&1
times=()
for i in $(seq 1 "$runs"); do
  data="$scratch/run$i"  # does not exist yet: the game makes it, as on a first launch
  start=$(date +%s%N)
  "$bin" --headless --data-dir "$data" --frames 1 >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
for i in "${!times[@]}"; do printf 'launch %d: %.1f ms\n' $((i + 1)) "$(awk -v t="${times[$i]}" 'BEGIN { print t / 1000 }')"; done
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" '
  { t[NR] = $1 }
  END {
    m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "start-up, median of %d fresh launches: %.1f ms (min %.1f, max %.1f)\n", runs, m / 1000, t[1] / 1000, t[NR] / 1000
  }'

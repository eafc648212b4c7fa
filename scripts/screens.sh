#!/usr/bin/env bash
# Screenshots of the moments a player remembers, at both window sizes, so a change to the look
# can be compared with the pictures before it:
#
#   scripts/screens.sh [--bin BRIMVALE] [--out DIR] [--only NAME]
#
# Each driver script in scripts/screens/ plays one moment (its first line names the level:
# "# level N", with "unsaved" for a saved game that cannot be written) and writes its pictures
# as DIR/WxH/NAME.png. The defaults: build/release/brimvale and build/screens. With no display
# it renders offscreen. Everything runs headless at 30 fps on a fixed seed, so two runs of the same
# build give the same pictures.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bin=build/release/brimvale
out=build/screens
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) echo "usage: scripts/screens.sh [--bin BRIMVALE] [--out DIR] [--only NAME]" >&2; exit 2 ;;
  esac
done
[ -x "$bin" ] || { echo "screens: no game binary at $bin (build it: cmake --build --preset release)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for size in 720x1280 420x900; do
  mkdir -p "$out/$size"
  for script in scripts/screens/*.txt; do
    name=$(basename "$script" .txt)
    [ -n "$only" ] && [ "$name" != "$only" ] && continue
    head=$(head -n 1 "$script")
    level=$(echo "$head" | sed -n 's/^# level \([0-9]*\).*/\1/p')
    [ -n "$level" ] || { echo "screens: $script: the first line must be \"# level N\"" >&2; failed=1; continue; }
    data="$work/$size-$name"
    if echo "$head" | grep -q unsaved; then
      # A folder where the saved game's file should be: it cannot be opened, so the game
      # plays unsaved and says so.
      mkdir -p "$data/brimvale.db"
    fi
    sed "s|@OUT@|$out/$size|g" "$script" > "$work/$name.txt"
    if ! env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --headless --seed 7 --fps 30 --window "$size" \
        --data-dir "$data" --pref HighestUnlockedLevel="$level" --level "$level" --script "$work/$name.txt" \
        > "$work/$name.log" 2>&1; then
      echo "screens: $name at $size failed:" >&2
      tail -n 5 "$work/$name.log" >&2
      failed=1
      continue
    fi
    echo "screens: $size/$name"
  done
done
exit $failed

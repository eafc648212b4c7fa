#!/usr/bin/env bash
# Every player model (expert, sensible, naive) plays every level at 30 and 120 frames a second,
# headless, each from a fresh data folder; prints each run's summary line and exits 1 when the
# expert does not finish them all. Too long for the test suite (some minutes); run it by hand.
#   scripts/every_level_players.sh [LEVELS]     (default 1-50)
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
levels="${1:-1-50}"
bin=build/release/brimvale
[ -x "$bin" ] || { echo "every_level_players: build first (cmake --build --preset release)"; exit 2; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
code=0
for fps in 30 120; do
  for player in expert sensible naive; do
    out="$("$bin" --headless --data-dir "$tmp/$player-$fps" --pref HighestUnlockedLevel=50 --fps "$fps" \
           --autoplay --player "$player" --levels "$levels" 2>/dev/null | tail -1)"
    echo "$fps fps, $player: $out"
    if [ "$player" = expert ] && ! grep -q "^autoplay: \([0-9]*\) of \1 levels completed" <<<"$out"; then code=1; fi
  done
done
exit $code

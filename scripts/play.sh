#!/usr/bin/env bash
# Builds and plays the game. With no display it says so and runs the headless demo instead,
# writing a few screenshots into build/demo/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brimvale
bin=build/release/brimvale
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "No display found: running the headless demo (screenshots in build/demo/; it plays in a fresh data folder, never your saved game)."
mkdir -p build/demo
exec env SDL_VIDEODRIVER=offscreen "$bin" --headless --demo build/demo "$@"

#!/usr/bin/env bash
# Makes every exercise's target.png again from its solution, with the
# program's own --screenshot and no text over the scene, so each target
# carries the line that draws it. 800x600, the teapot, seen a little from
# above; the cube map from the side, so its reflection shows the world; the
# turning light at 3 s. Run from anywhere, after changing a solution:
#   bash tools/makeTargets.sh [PROGRAM]     (default: build/shaders, built here)
# The course's check (ctest -R Course) then says whether they are stale.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/xvfb.sh

program="${1:-build/shaders}"
if [[ $# -eq 0 ]]; then
    cmake -S . -B build >/dev/null
    cmake --build build -j2 --target shaders
fi

trap stopXvfb EXIT
startXvfb >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1

above=0,0.198669329,0.980066597,0,1,0,3
side=0.717356086,0.138414249,0.682818949,0,1,0,3

for folder in exercises/[0-9][0-9]-*/; do
    name="$(basename "$folder")"
    view=(--camera "$above")
    case "$name" in
        06-*) view=(--camera "$side") ;;
        08-*) view+=(--time 3) ;;
    esac
    "$program" --add-mode "exercises/solutions/$name" --mode 6 "${view[@]}" --no-overlay \
        --screenshot "exercises/$name/target.png" >/dev/null
    echo "exercises/$name/target.png"
done

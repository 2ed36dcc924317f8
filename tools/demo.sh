#!/usr/bin/env bash
# Runs the demo: installs what it lacks, builds, opens the window.
#   bash tools/demo.sh [OPTION]...
# Without a display it renders every mode, and the examples as added modes,
# into build/pictures/ under an Xvfb of its own instead, and says where.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/packages.sh

ensurePackages "${demoPackages[@]}"
cmake -S . -B build
cmake --build build -j2 --target shaders

if [ -n "${DISPLAY:-}" ]; then
    # The program reads shaders/ and textures/ relative to where it runs.
    exec ./build/shaders "$@"
fi

echo "There is no display to open the window on (DISPLAY is not set), so here are pictures instead."
ensurePackages xvfb
source tools/xvfb.sh
console="$(mktemp)"
cleanUp() {
    stopXvfb
    rm -f "$console"
}
trap cleanUp EXIT
startXvfb >/dev/null

examples=(normals toon rimLight)
added=()
for example in "${examples[@]}"; do
    added+=(--add-mode "examples/$example")
done
mkdir -p build/pictures
picture() {
    local name="$1"
    shift
    if ! ./build/shaders "${added[@]}" "$@" --frames 3 --screenshot "build/pictures/$name.png" \
        >"$console" 2>&1; then
        echo "The program did not write build/pictures/$name.png; its console said:" >&2
        cat "$console" >&2
        exit 1
    fi
}
for mode in 0 1 2 3 4 5; do
    picture "mode$mode" --mode "$mode" --info
done
for i in "${!examples[@]}"; do
    picture "${examples[$i]}" --mode $((6 + i)) --info
done
picture wireframe --mode 0 --wireframe
echo "Pictures of every mode are in $root/build/pictures/:"
ls build/pictures/
echo "To open the window, run this from a desktop's terminal or over 'ssh -X'."

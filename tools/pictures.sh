#!/usr/bin/env bash
# Renders every shading mode with the real program's own --screenshot, one run
# per picture under an Xvfb of its own, and writes docs/mode0.png ...
# docs/mode5.png and docs/wireframe.png at the window's default 800x600; then
# the sphere of models/ in every mode (docs/sphere-mode0.png ...), the cube and
# the torus; docs/record.gif, the rim-light example through one whole
# sweep, made by the program's own --video (needs ffmpeg); the panel over
# the toon example (docs/panel.png), with the mouse on the teapot for the
# probe; and an exercise's difference view (docs/difference.png).
# Also the way to see the program on a machine without a display.
#   bash tools/pictures.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/packages.sh
source tools/xvfb.sh

ensurePackages "${demoPackages[@]}" xvfb xdotool
cmake -S . -B build-pictures -DSHADERS_TESTS=OFF >/dev/null
cmake --build build-pictures -j2 --target shaders

console="$(mktemp)"
cleanUp() {
    stopXvfb
    rm -f "$console"
}
trap cleanUp EXIT
startXvfb

mkdir -p docs
# Three frames: the frame-rate line is still empty, as in the first second.
picture() {
    local name="$1"
    shift
    if ! ./build-pictures/shaders "$@" --frames 3 --screenshot "docs/$name.png" >"$console" 2>&1; then
        echo "The program did not write docs/$name.png; its console said:" >&2
        cat "$console" >&2
        exit 1
    fi
    echo "wrote docs/$name.png"
}
for mode in 0 1 2 3 4 5; do
    picture "mode$mode" --mode "$mode"
done
picture wireframe --mode 0 --wireframe
for mode in 0 1 2 3 4 5; do
    picture "sphere-mode$mode" --mode "$mode" --model models/sphere.obj
done
picture cube-mode3 --mode 3 --model models/cube.obj
picture torus-mode2 --mode 2 --model models/torus.obj

# 240 frames are the sweep's 4 s of `time`, so the GIF loops without a jump;
# small, to keep the file about half a megabyte.
ensurePackages ffmpeg
if ! ./build-pictures/shaders --add-mode examples/rimLight --mode 6 --size 240x180 --no-overlay \
        --frames 240 --video docs/record.gif >"$console" 2>&1; then
    echo "The program did not write docs/record.gif; its console said:" >&2
    cat "$console" >&2
    exit 1
fi
echo "wrote docs/record.gif"

# The probe reads the pixel under the mouse, so the mouse is moved onto the
# teapot once the window is up; the frames after that show it. Time stands
# still, so the picture does not depend on when the last frame comes.
./build-pictures/shaders --add-mode examples/toon --mode 6 --set bands=4 --time-speed 0 --panel \
    --frames 400 --screenshot docs/panel.png >"$console" 2>&1 &
panelRun=$!
xdotool search --sync --name '^Shaders$' >/dev/null
xdotool mousemove 380 380 mousemove 381 380
if ! wait "$panelRun"; then
    echo "The program did not write docs/panel.png; its console said:" >&2
    cat "$console" >&2
    exit 1
fi
echo "wrote docs/panel.png"

# The difference view of exercise 03 answered with Phong's mirrored light in
# place of Blinn's halfway vector: a ring round the highlight. The graded run
# ends with status 3, below the mark.
phong="$(mktemp -d)"
cp exercises/solutions/03-blinn-phong.vert "$phong/answer.vert"
sed 's/pow(max(dot(n, halfway), 0.0)/pow(max(dot(reflect(-toLight, n), toEye), 0.0)/' \
    exercises/solutions/03-blinn-phong.frag >"$phong/answer.frag"
./build-pictures/shaders --add-mode "$phong/answer" --mode 6 --target exercises/03-blinn-phong/target.png \
    --target-view difference --frames 3 --screenshot docs/difference.png >"$console" 2>&1 || true
rm -r "$phong"
grep -q '^match: ' "$console" || { cat "$console" >&2; exit 1; }
echo "wrote docs/difference.png"

echo
echo "The program's console during the last run:"
cat "$console"

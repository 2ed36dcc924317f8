#!/usr/bin/env bash
# The program's frame rate on this checkout's shaders/ against those of a
# commit, mode by mode: one build on both folders, whole process against whole
# process, taking turns (bench/shaderFolderBench.cpp). The modes whose shaders
# did not change show what the method itself spreads.
#   bash tools/shaderBench.sh [--before REV|DIR] [--rounds N] [--counts N] [--mode N]
# REV is HEAD unless given, so uncommitted edits of shaders/ are what is measured;
# a DIR holding a shaders/ of its own (another version of a mode, say) is used as it is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/packages.sh

before=HEAD
benchArgs=()
while [ $# -gt 0 ]; do
    case "$1" in
        --before) before="${2:?}"; shift 2 ;;
        *) benchArgs+=("$1"); shift ;;
    esac
done

ensurePackages "${demoPackages[@]}" xvfb
cmake -S . -B build-bench -DSHADERS_TESTS=OFF >/dev/null
cmake --build build-bench -j2 --target shaderFolderBench >/dev/null

# The earlier shaders beside the same images.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
if [ -d "$before/shaders" ]; then
    cp -r "$before/shaders" "$scratch/"
    described="$before"
else
    git archive "$before" shaders | tar -x -C "$scratch"
    described="$before ($(git rev-parse --short "$before"))"
fi
ln -s "$root/textures" "$scratch/textures"

echo "machine: $(nproc) cores; uptime before: $(uptime)"
echo "after: shaders/ of this checkout; before: shaders/ of $described"
./build-bench/shaderFolderBench "$root" "$scratch" "${benchArgs[@]}"
echo "uptime after: $(uptime)"

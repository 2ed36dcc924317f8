#!/usr/bin/env bash
# Builds and runs the benchmark under an Xvfb of its own and prints its
# report: the program's frame rate against a bare loop in every mode, the
# overlay's cost, start-up stage by stage, heap allocations per frame,
# what an OBJ model costs to load and to draw (--models-only: that alone) and
# what ten added modes cost while not current (--added-modes-only: that alone);
# then the whole program as shipped against the same on glibc's allocator defaults.
#   bash tools/bench.sh [--frames N] [--warmup N] [--rounds N] [--alloc-seconds S] [--models-only]
#                       [--added-modes-only] [--allocator-rounds N] [--allocator-only]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/packages.sh
source tools/xvfb.sh

benchArgs=()
allocatorArgs=()
allocatorOnly=""
skipAllocator=""
while [ $# -gt 0 ]; do
    case "$1" in
        --allocator-rounds) allocatorArgs+=(--rounds "${2:?}"); shift 2 ;;
        --allocator-only) allocatorOnly=1; shift ;;
        --models-only | --added-modes-only) benchArgs+=("$1"); skipAllocator=1; shift ;;
        *) benchArgs+=("$1"); shift ;;
    esac
done

ensurePackages "${demoPackages[@]}" xvfb
cmake -S . -B build-bench -DSHADERS_TESTS=OFF >/dev/null
cmake --build build-bench -j2 --target shadersBench allocatorBench >/dev/null

trap stopXvfb EXIT
startXvfb

echo "machine: $(nproc) cores; uptime before: $(uptime)"
# Run from the project root: the programs read shaders/ and textures/ there.
if [ -z "$allocatorOnly" ]; then
    ./build-bench/shadersBench "${benchArgs[@]}"
fi
# Starts an Xvfb for each program it compares.
if [ -z "$skipAllocator" ]; then
    ./build-bench/allocatorBench "${allocatorArgs[@]}"
fi
echo "uptime after: $(uptime)"

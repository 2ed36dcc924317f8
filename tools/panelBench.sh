#!/usr/bin/env bash
# What the panel costs a frame, mode by mode at 800x600: the program with
# --panel (the mouse over the window, so the probe reads every frame, and
# away from it) against the same program without it, whole process against
# whole process, taking turns (bench/panelBench.cpp). Medians and the middle
# half of the rounds' ratios.
#   bash tools/panelBench.sh [--rounds N] [--counts N] [--mode N]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/packages.sh

ensurePackages "${demoPackages[@]}" xvfb xdotool
cmake -S . -B build-bench -DSHADERS_TESTS=OFF >/dev/null
cmake --build build-bench -j2 --target panelBench >/dev/null

echo "machine: $(nproc) cores; uptime before: $(uptime)"
# Starts an Xvfb for each program it compares.
./build-bench/panelBench "$@"
echo "uptime after: $(uptime)"

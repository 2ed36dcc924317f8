#!/usr/bin/env bash
# What recording costs the window: the program's frame rate at 800x600 while
# it writes every frame drawn (--record into build-bench/record/, --video
# through ffmpeg into an .mp4 there) against the same run without, whole
# process against whole process, one after the other in rounds whose order
# turns. The frame rate is freeglut's own count (GLUT_FPS, every half
# second), its first report left out; the time and CPU are the whole run's,
# ffmpeg's included.
#   bash tools/recordBench.sh [--rounds N] [--frames N] [--mode N]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/packages.sh
source tools/xvfb.sh

rounds=5
frames=900
mode=2
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds="${2:?}"; shift 2 ;;
        --frames) frames="${2:?}"; shift 2 ;;
        --mode) mode="${2:?}"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

ensurePackages "${demoPackages[@]}" xvfb ffmpeg
cmake -S . -B build-bench -DSHADERS_TESTS=OFF >/dev/null
cmake --build build-bench -j2 --target shaders >/dev/null

out="$root/build-bench/record"
results="$(mktemp)"
cleanUp() {
    stopXvfb
    rm -f "$results"
}
trap cleanUp EXIT
startXvfb

# One run: its name, then the frame rate after the first second, the wall
# time and the CPU time (user + system, children included).
measure() {
    local name="$1" log
    shift
    rm -rf "$out" && mkdir -p "$out"
    log="$(mktemp)"
    GLUT_FPS=500 /usr/bin/time -f "time %e %U %S" ./build-bench/shaders --mode "$mode" \
        --frames "$frames" "$@" >/dev/null 2>"$log"
    awk -v name="$name" '
        /^freeglut: .* frames in .* seconds/ { if (seen++) { f += $2; s += $5 } }
        /^time / { wall = $2; cpu = $3 + $4 }
        END { printf "%s %.2f %.2f %.2f\n", name, (s > 0 ? f / s : 0), wall, cpu }' "$log"
    rm -f "$log"
}

variants=(plain record video)
runVariant() {
    case "$1" in
        plain) measure plain ;;
        record) measure record --record "$out/frames" ;;
        video) measure video --video "$out/film.mp4" ;;
    esac
}

echo "machine: $(nproc) cores; uptime before: $(uptime)"
echo "$rounds rounds of $frames frames at 800x600 in mode $mode"
for ((round = 0; round < rounds; ++round)); do
    for ((i = 0; i < ${#variants[@]}; ++i)); do
        runVariant "${variants[$(((i + round) % ${#variants[@]}))]}" | sed "s/^/$round /" >>"$results"
    done
done

# Medians and ranges; each ratio is taken within its round against the plain run.
awk '
    function median(list, n,    i, j, t, a) {
        for (i = 1; i <= n; ++i) a[i] = list[i]
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { fps[$2, $1] = $3; wall[$2, $1] = $4; cpu[$2, $1] = $5; rounds[$1] = 1; names[$2] = 1 }
    END {
        printf "%-7s %9s %15s %17s %9s %9s\n", "run", "fps", "fps range", "fps / plain", "wall s", "CPU s"
        split("plain record video", order, " ")
        for (k = 1; k <= 3; ++k) {
            name = order[k]; n = 0
            lo = 1e9; hi = 0; rlo = 1e9; rhi = 0
            for (r in rounds) {
                ++n; f[n] = fps[name, r]; w[n] = wall[name, r]; c[n] = cpu[name, r]
                ratio[n] = fps["plain", r] > 0 ? fps[name, r] / fps["plain", r] : 0
                if (f[n] < lo) lo = f[n]; if (f[n] > hi) hi = f[n]
                if (ratio[n] < rlo) rlo = ratio[n]; if (ratio[n] > rhi) rhi = ratio[n]
            }
            printf "%-7s %9.1f %7.1f-%-7.1f %5.3f (%.3f-%.3f) %9.2f %9.2f\n", name, median(f, n), lo, hi,
                   median(ratio, n), rlo, rhi, median(w, n), median(c, n)
        }
    }' "$results"
echo "uptime after: $(uptime)"

#!/usr/bin/env bash
# What --target costs, whole process against whole process, in a window at
# 800x600: the frame rate of the same picture (exercise 08's solution at its
# target's view and time) without a target, with one (compared once, as
# nothing moves), and with one while time runs (the picture changes every
# frame, as under a drag: compared ten times a second). Each round runs the
# three in turn, in an order that turns from round to round; a run's rate is
# freeglut's own count (GLUT_FPS) over SECONDS, after a second to settle.
#   bash tools/targetCost.sh [ROUNDS] [SECONDS] [PROGRAM] [OPTION...]
# (default: 9 4 build/shaders); options after the program go to every run,
# e.g. --no-overlay to leave out the text, the score line among it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/xvfb.sh
rounds="${1:-9}"
seconds="${2:-4}"
program="${3:-build/shaders}"
shift $(( $# < 3 ? $# : 3 ))
extra=("$@")
trap stopXvfb EXIT
startXvfb >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1

common=(--add-mode exercises/solutions/08-turning-light --mode 6
        --camera 0,0.198669329,0.980066597,0,1,0,3 --time 3 "${extra[@]}")
target=(--target exercises/08-turning-light/target.png)
variant() {
    case "$1" in
        plain) echo "--time-speed 0" ;;
        target) echo "${target[*]}" ;;
        moving) echo "${target[*]} --time-speed 1" ;;
    esac
}
names=(plain target moving)
log="$(mktemp)"
# Frames a second over the counts after the first second.
rate() {
    GLUT_FPS=1000 "$program" "${common[@]}" $(variant "$1") >/dev/null 2>"$log" &
    local pid=$!
    sleep $((seconds + 1))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk '/^freeglut: .* frames in/ { if (++n > 1) { f += $2; s += $5 } } END { printf "%.1f", f / s }' "$log"
}
declare -A rates
for round in $(seq "$rounds"); do
    for k in 0 1 2; do
        name="${names[$(( (k + round) % 3 ))]}"
        rates[$name]+="$(rate "$name") "
    done
done
rm -f "$log"
median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
quartiles() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {print a[int((NR+3)/4)] "-" a[int((3*NR+3)/4)]}'; }
base=$(echo "${rates[plain]}" | median)
echo "--target at 800x600 ${extra[*]}: $rounds rounds of $seconds s; frames a second (median, quartiles), and the frame time against no target:"
for name in "${names[@]}"; do
    m=$(echo "${rates[$name]}" | median)
    q=$(echo "${rates[$name]}" | quartiles)
    echo "  $name: $m fps ($q), frame time x$(awk -v a="$m" -v b="$base" 'BEGIN {printf "%.3f", b / a}')"
done

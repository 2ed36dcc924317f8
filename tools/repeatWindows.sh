#!/usr/bin/env bash
# Runs tools/windows.sh COUNT times in a row from one kind of caller and counts
# the runs that pass and leave no process of theirs behind.
#   bash tools/repeatWindows.sh KIND COUNT
# KIND is one of:
#   alone        no DISPLAY
#   other        the DISPLAY of an unrelated Xvfb (640x480), with an unrelated
#                Wine prefix's server and programs on it: both must outlive
#                every run
#   testsh       a private Xvfb with DISPLAY exported, as tools/test.sh calls it
#   row          the three above in turn
#   killed       a run killed with kill -9 while its tests run (the unit and
#                GL ones, or the end-to-end ones, in turn), then a run to the
#                end: the second runs are counted
#   interrupted  a run sent Ctrl-C (INT to its process group) or TERM while its
#                tests run must end within 30 s leaving nothing; then a run to
#                the end: both are counted
# Each run's output goes to build-windows/repeat/KIND-N.log.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/xvfb.sh

kind="${1:-}"
count="${2:-}"
case "$kind" in
    alone | other | testsh | row | killed | interrupted) ;;
    *)
        echo "usage: bash tools/repeatWindows.sh alone|other|testsh|row|killed|interrupted COUNT" >&2
        exit 2
        ;;
esac
if ! [[ "$count" =~ ^[1-9][0-9]*$ ]]; then
    echo "COUNT must be a positive number" >&2
    exit 2
fi

out="$root/build-windows"
logs="$out/repeat"
mkdir -p "$logs"
ourPrefix="WINEPREFIX=$out/wineprefix"
ourMark="SHADERS_WINDOWS_RUN=$out"

# Processes whose environment holds the line $1.
processesWith() {
    local environs=(/proc/[0-9]*/environ) file pid
    for file in $(grep -lzxF "$1" "${environs[@]}" 2>/dev/null); do
        pid="${file#/proc/}"
        echo "${pid%/environ}"
    done
}

# Whether process $1 runs (a child that ended stays a zombie until waited for).
running() {
    local state
    state="$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)"
    [ -n "$state" ] && [ "$state" != Z ]
}

# What a run of this checkout left running: its Wine prefix's or its mark's.
leftovers() {
    { processesWith "$ourPrefix"; processesWith "$ourMark"; } | sort -u
}

# The unrelated display and Wine prefix of the "other" kind.
otherXvfb=""
otherPrefix=""
otherPids=""
startOthers() {
    local displayFile
    displayFile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$displayFile" 2>/dev/null &
    otherXvfb=$!
    local tries
    for tries in $(seq 100); do
        [ -s "$displayFile" ] && break
        sleep 0.1
    done
    otherDisplay=":$(head -n1 "$displayFile")"
    rm -f "$displayFile"
    otherPrefix="$(mktemp -d)"
    # A prefix of its own made on that display (its first server gone before
    # the next is started to stay), then its server kept up with Wine's own
    # programs; those that stay are watched.
    DISPLAY="$otherDisplay" WINEPREFIX="$otherPrefix" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=" /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
    WINEPREFIX="$otherPrefix" /usr/lib/wine/wineserver64 -w
    DISPLAY="$otherDisplay" WINEPREFIX="$otherPrefix" /usr/lib/wine/wineserver64 -p
    DISPLAY="$otherDisplay" WINEPREFIX="$otherPrefix" WINEDEBUG=-all \
        /usr/lib/wine/wine64 cmd /c exit 0 >/dev/null 2>&1
    sleep 5
    otherPids="$otherXvfb $(processesWith "WINEPREFIX=$otherPrefix" | tr '\n' ' ')"
    echo "Unrelated Xvfb on $otherDisplay and Wine prefix $otherPrefix: pids $otherPids"
    if [ "$(echo $otherPids | wc -w)" -lt 3 ]; then
        echo "The unrelated Wine prefix did not start" >&2
        exit 1
    fi
}

othersAlive() {
    local pid
    for pid in $otherPids; do
        running "$pid" || return 1
    done
}

stopOthers() {
    if [ -n "$otherPrefix" ]; then
        WINEPREFIX="$otherPrefix" /usr/lib/wine/wineserver64 -k 2>/dev/null
        WINEPREFIX="$otherPrefix" timeout 10 /usr/lib/wine/wineserver64 -w 2>/dev/null
        rm -rf "$otherPrefix"
        otherPrefix=""
    fi
    if [ -n "$otherXvfb" ]; then
        kill "$otherXvfb" 2>/dev/null
        wait "$otherXvfb" 2>/dev/null
        otherXvfb=""
    fi
}
trap 'stopOthers; stopXvfb' EXIT

# Runs windows.sh to its end from the caller $1; logs to $2.
runFrom() {
    local caller="$1" log="$2"
    case "$caller" in
        alone) env -u DISPLAY bash tools/windows.sh >"$log" 2>&1 ;;
        other) DISPLAY="$otherDisplay" bash tools/windows.sh >"$log" 2>&1 ;;
        testsh)
            startXvfb >/dev/null || return 1
            bash tools/windows.sh >"$log" 2>&1
            local status=$?
            stopXvfb
            return $status
            ;;
    esac
}

# Starts windows.sh alone in a process group of its own, as a terminal's
# foreground job, waits until its tests of kind $2 (unit: the unit and GL
# tests, e2e: the end-to-end ones) run, then a random part of their time.
runPid=""
startUntilTests() {
    local log="$1" phase="^==> unit and GL tests in Wine" within=30 tries
    if [ "$2" = e2e ]; then
        phase="^==> end-to-end tests"
        within=8
    fi
    # Started in the background itself, this loop may hold SIGINT ignored,
    # and bash cannot trap a signal ignored when it starts: perl (always on
    # Debian) sets it back, as a terminal's job has it.
    set -m
    env -u DISPLAY perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV or die "$!\n"' bash tools/windows.sh \
        >"$log" 2>&1 &
    runPid=$!
    set +m
    for tries in $(seq 1800); do
        grep -q "$phase" "$log" && break
        running "$runPid" || return 1
        sleep 0.5
    done
    sleep $((RANDOM % within))
    running "$runPid"
}

# The test a log shows running last.
lastTest() {
    grep -E '^ *Start +[0-9]+: ' "$1" | tail -n1 | sed -E 's/^ *Start +[0-9]+: ([^ ]*).*/\1/'
}

# Passed: status 0 and nothing left running.
judge() {
    local status="$1" log="$2" left
    left="$(leftovers | tr '\n' ' ')"
    if [ "$status" -ne 0 ]; then
        echo "FAILED (status $status, $log)"
        return 1
    fi
    if [ -n "$left" ]; then
        echo "FAILED: left running $left($log)"
        return 1
    fi
    if [ "$kind" = other ] || [ "$kind" = row ]; then
        if [ -n "$otherPids" ] && ! othersAlive; then
            echo "FAILED: the unrelated Xvfb or Wine prefix was ended ($log)"
            return 1
        fi
    fi
    echo "passed"
}

if [ "$kind" = other ] || [ "$kind" = row ]; then
    startOthers
fi

callers=(alone other testsh)
passed=0
hits=0
cleanEnds=0
for i in $(seq "$count"); do
    log="$logs/$kind-$i.log"
    start=$SECONDS
    case "$kind" in
        alone | other | testsh)
            runFrom "$kind" "$log"
            verdict="$(judge $? "$log")"
            ;;
        row)
            caller="${callers[$(((i - 1) % 3))]}"
            runFrom "$caller" "$log"
            verdict="$caller: $(judge $? "$log")"
            ;;
        killed)
            phase=unit
            [ $((i % 2)) -eq 0 ] && phase=e2e
            if startUntilTests "$logs/$kind-$i-killed.log" "$phase"; then
                kill -KILL "$runPid"
                hits=$((hits + 1))
                sleep 1
                note="killed in $(lastTest "$logs/$kind-$i-killed.log"), leaving $(leftovers | wc -l) processes"
            else
                note="ended before the kill"
            fi
            wait "$runPid" 2>/dev/null
            start=$SECONDS
            runFrom alone "$log"
            verdict="$(judge $? "$log") ($note)"
            ;;
        interrupted)
            signal=TERM
            [ $((i % 2)) -eq 1 ] && signal=INT
            phase=unit
            [ $(((i - 1) / 2 % 2)) -eq 1 ] && phase=e2e
            note="ended before the signal"
            if startUntilTests "$logs/$kind-$i-interrupted.log" "$phase"; then
                sent=$SECONDS
                hits=$((hits + 1))
                during="$(lastTest "$logs/$kind-$i-interrupted.log")"
                if [ "$signal" = INT ]; then
                    kill -INT -- "-$runPid"
                else
                    kill -TERM "$runPid"
                fi
                for tries in $(seq 300); do
                    running "$runPid" || break
                    sleep 0.1
                done
                if running "$runPid"; then
                    note="$signal in $during: still running after 30 s"
                    kill -KILL "$runPid"
                else
                    took=$((SECONDS - sent))
                    wait "$runPid" 2>/dev/null
                    ended=$?
                    left="$(leftovers | tr '\n' ' ')"
                    # Ended by the signal it was sent, as the script passes it on.
                    if [ "$ended" -ne $((128 + $(kill -l "$signal"))) ]; then
                        note="$signal in $during: ended with status $ended, not by the signal"
                    elif [ -z "$left" ]; then
                        note="$signal in $during: ended in $took s, nothing left"
                        cleanEnds=$((cleanEnds + 1))
                    else
                        note="$signal in $during: ended, but left running $left"
                    fi
                fi
            fi
            wait "$runPid" 2>/dev/null
            start=$SECONDS
            runFrom alone "$log"
            verdict="$(judge $? "$log") ($note)"
            ;;
    esac
    [[ "$verdict" == *passed* && "$verdict" != *FAILED* ]] && passed=$((passed + 1))
    echo "$kind $i/$count: $verdict in $((SECONDS - start)) s"
done

echo
if [ "$kind" = killed ]; then
    echo "$kind: $hits of $count first runs were killed while their tests ran"
fi
if [ "$kind" = interrupted ]; then
    echo "$kind: $hits of $count first runs were interrupted while their tests ran," \
        "$cleanEnds ended within 30 s leaving nothing"
fi
echo "$kind: $passed of $count runs passed"
[ "$passed" -eq "$count" ]

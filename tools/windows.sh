#!/usr/bin/env bash
# The Windows build, proven under Wine: installs the MinGW-w64 cross compiler
# and Wine, cross-builds the libraries from Debian's source packages (once,
# kept in build-windows/deps), cross-builds build-windows/shaders.exe and runs
# the Windows tests in Wine on an Xvfb of their own. Xvfb starts before
# anything of Wine, so Wine's server and programs take its display, whatever
# DISPLAY the caller had. What the script starts ends with it; what a killed
# run left is ended before the next one starts.
#   bash tools/windows.sh
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/packages.sh
source tools/xvfb.sh

out="$root/build-windows"
deps="$out/deps"
sources="$out/sources"
toolchain="$root/cmake/mingw-w64.cmake"
export WINEPREFIX="$out/wineprefix"
export WINEDEBUG=-all
wineLoader=/usr/lib/wine/wine64
wineServer=/usr/lib/wine/wineserver64
# Debian's Wine has no preloader to keep its fixed addresses free: with the
# address space randomised, a Wine process now and then finds its heap where
# the shared user data page (0x7ffe0000) goes and ends at once ("failed to map
# the shared user data"). So whatever starts Wine here runs with randomisation
# off, which every process it starts inherits.
fixedAddresses=("$(command -v setarch)" "$(uname -m)" -R)
# The pid and start time of the run in progress in this checkout.
runFile="$out/.windows-run"
# Every process a run starts inherits this from the environment, Wine's too:
# a later run finds by it what a killed one left, and nothing of anyone else's.
runMark="SHADERS_WINDOWS_RUN=$out"

windowsPackages=("${demoPackages[@]}" libgtest-dev googletest libx11-dev libxtst-dev xvfb xauth
                 dpkg-dev g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
                 wine wine64)

started=$SECONDS
results=()
failures=0

# Runs a step and notes how it went and how long it took.
run() {
    local name="$1" start=$SECONDS
    shift
    echo
    echo "==> $name"
    if "$@"; then
        results+=("ok      $name ($((SECONDS - start)) s)")
        return 0
    fi
    results+=("FAILED  $name ($((SECONDS - start)) s)")
    failures=$((failures + 1))
    return 1
}

# A step the next ones need: stop at its failure.
step() {
    run "$@" && return 0
    summary
    exit 1
}

summary() {
    echo
    echo "==> Windows summary ($((SECONDS - started)) s)"
    printf '  %s\n' "${results[@]}"
    if [ "$failures" -eq 0 ]; then
        echo "The Windows build passed its tests."
    else
        echo "$failures Windows step(s) failed."
    fi
}

# The processes carrying this checkout's mark, but for this shell.
markedProcesses() {
    # Listed before grep starts, so grep is not among them.
    local environs=(/proc/[0-9]*/environ) file pid
    for file in $(grep -lzxF "$runMark" "${environs[@]}" 2>/dev/null); do
        pid="${file#/proc/}"
        pid="${pid%/environ}"
        [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] && echo "$pid"
    done
}

# Ends the marked processes (Xvfb, CTest, the test programs, a build) and
# Wine's server and programs of our prefix: asked first, then forced. Wine's
# server goes in every round, as a test started meanwhile starts it again.
endOurProcesses() {
    local pids tries
    for tries in $(seq 60); do
        pids="$(markedProcesses)"
        if [ "$tries" -le 30 ]; then
            [ -n "$pids" ] && kill -TERM $pids 2>/dev/null
        else
            [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
        fi
        if [ -d "$WINEPREFIX" ]; then
            timeout 10 "$wineServer" -k 2>/dev/null && timeout 10 "$wineServer" -w 2>/dev/null
        fi
        [ -z "$pids" ] && return 0
        sleep 0.1
    done
    echo "Processes of this checkout's Windows runs would not end: $(markedProcesses | tr '\n' ' ')" >&2
    return 1
}

# The start time of a process, to tell it from a later one with the same pid.
startTime() {
    sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20
}

finish() {
    endOurProcesses
    stopXvfb
    rm -f "$runFile"
}

# Ctrl-C or a signal: clean up, then end by that signal so a caller sees it.
interrupted() {
    trap - EXIT "$1"
    echo "Interrupted: ending what this run started" >&2
    finish
    kill -"$1" $$
}

# Long commands are waited for in the background: a signal is then handled at
# once, not when the command ends.
interruptible() {
    "$@" &
    wait $!
}

asRoot() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Source packages from the same release and mirror as the binary ones.
sourceEntry=/etc/apt/sources.list.d/shaders-src.sources

addSourceEntry() {
    [ -e "$sourceEntry" ] && return 0
    local entry
    if [ -r /etc/apt/sources.list.d/debian.sources ]; then
        # Each stanza that fetches binaries, again for sources.
        entry="$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
                      /(^|\n)Types:[^\n]*deb([ \t\n]|$)/ && !/(^|\n)Types:[^\n]*deb-src/ {
                          sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
                 /etc/apt/sources.list.d/debian.sources)"
    elif [ -r /etc/apt/sources.list ]; then
        entry="$(sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list)"
        sourceEntry=/etc/apt/sources.list.d/shaders-src.list
        [ -e "$sourceEntry" ] && return 0
    fi
    if [ -z "$entry" ]; then
        echo "No Debian package source found to add a deb-src entry for" >&2
        return 1
    fi
    echo "Adding $sourceEntry"
    printf '%s\n' "$entry" | asRoot tee "$sourceEntry" >/dev/null && asRoot apt-get update
}

# Unpacks Debian's source package $1 under build-windows/sources, once. A mirror
# may lack the newest version's files: then the one before it is taken.
fetchSource() {
    local package="$1" version attempt
    compgen -G "$sources/$package-*/" >/dev/null && return 0
    mkdir -p "$sources"
    for version in $(apt-cache showsrc --only-source "$package" | sed -n 's/^Version: //p' | sort -rV); do
        attempt="$(mktemp -d "$sources/.fetch-XXXXXX")"
        if (cd "$attempt" && apt-get source --only-source "$package=$version"); then
            mv "$attempt"/* "$sources"/ && rmdir "$attempt"
            return
        fi
        rm -rf "$attempt"
    done
    echo "Could not fetch the source package $package" >&2
    return 1
}

sourceDir() {
    compgen -G "$sources/$1-*/" | head -n1
}

fetchSources() {
    addSourceEntry || return 1
    local package
    for package in freeglut glew libpng1.6 tinyobjloader imgui libstb; do
        fetchSource "$package" || return 1
    done
    # GoogleTest's sources come with its Debian package.
    [ -f /usr/src/googletest/CMakeLists.txt ] || fetchSource googletest
}

# Cross-builds and installs one library into build-windows/deps, unless it is there.
buildDependency() {
    local name="$1" source="$2"
    shift 2
    local stamp="$deps/.built-$name"
    [ -e "$stamp" ] && return 0
    local dir="$out/deps-build/$name" start=$SECONDS
    rm -rf "$dir"
    cmake -S "$source" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
        -DCMAKE_FIND_ROOT_PATH="$deps" -DCMAKE_PREFIX_PATH="$deps" "$@" &&
        interruptible cmake --build "$dir" -j2 &&
        cmake --install "$dir" &&
        touch "$stamp" &&
        results+=("        $name built in $((SECONDS - start)) s")
}

# Dear ImGui's sources come without a build of their own: a small CMake
# project for them, beside its build, compiles the core into a static
# library and installs it with the headers, and the GLUT and OpenGL 2
# backends' headers and sources in include/imgui/backends/, where the
# program's CMake finds and compiles them as it does Debian's on Linux.
writeImguiProject() {
    local project="$1" source="$2"
    mkdir -p "$project" &&
    cat >"$project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(imgui CXX)
set(source "$source")
add_library(imgui STATIC \${source}/imgui.cpp \${source}/imgui_draw.cpp \${source}/imgui_tables.cpp
                         \${source}/imgui_widgets.cpp \${source}/imgui_demo.cpp)
target_include_directories(imgui PRIVATE \${source})
install(TARGETS imgui ARCHIVE DESTINATION lib)
file(GLOB headers \${source}/*.h)
install(FILES \${headers} DESTINATION include/imgui)
install(FILES \${source}/backends/imgui_impl_glut.h \${source}/backends/imgui_impl_glut.cpp
              \${source}/backends/imgui_impl_opengl2.h \${source}/backends/imgui_impl_opengl2.cpp
        DESTINATION include/imgui/backends)
EOF
}

buildDependencies() {
    local googletest=/usr/src/googletest
    [ -f "$googletest/CMakeLists.txt" ] || googletest="$(sourceDir googletest)"
    buildDependency freeglut "$(sourceDir freeglut)" \
        -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
        -DFREEGLUT_BUILD_DEMOS=OFF &&
    buildDependency glew "$(sourceDir glew)/build/cmake" \
        -DBUILD_UTILS=OFF -DBUILD_SHARED_LIBS=OFF &&
    buildDependency libpng "$(sourceDir libpng1.6)" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF &&
    buildDependency tinyobjloader "$(sourceDir tinyobjloader)" \
        -DBUILD_SHARED_LIBS=OFF &&
    writeImguiProject "$out/deps-build/imgui-project" "$(sourceDir imgui)" &&
    buildDependency imgui "$out/deps-build/imgui-project" &&
    buildDependency stb "$root/cmake/stb" -DSTB_SOURCE="$(sourceDir libstb)" &&
    buildDependency googletest "$googletest" \
        -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
}

# Linked statically, runtime included, so shaders.exe needs only system DLLs.
# CTest runs the cross-built tests through Wine; listing them after a build
# starts Wine too.
buildProgram() {
    cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_FIND_ROOT_PATH="$deps" -DCMAKE_PREFIX_PATH="$deps" \
        -DCMAKE_EXE_LINKER_FLAGS=-static -DGLEW_USE_STATIC_LIBS=ON -DZLIB_USE_STATIC_LIBS=ON \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=/bin/sh;$root/tools/throughFile.sh;/usr/bin/env;WINEPREFIX=$WINEPREFIX;WINEDEBUG=-all;$wineLoader" &&
        interruptible "${fixedAddresses[@]}" cmake --build "$out" -j2
}

# The end-to-end tests run on Linux, driving shaders.exe in Wine with X events.
buildLinuxHarness() {
    cmake -S . -B "$out/linux" -DSHADERS_WINDOWS_PROGRAM="$out/shaders.exe" \
        -DSHADERS_WINE_PREFIX="$WINEPREFIX" &&
        interruptible cmake --build "$out/linux" -j2 --target wineTests
}

# A Wine prefix of our own, made once (about 10 s), without a display and
# without Mono and Gecko, so that no installer asks anything.
makeWinePrefix() {
    [ -f "$WINEPREFIX/system.reg" ] && return 0
    env -u DISPLAY WINEDLLOVERRIDES="mscoree,mshtml=" "${fixedAddresses[@]}" "$wineLoader" wineboot --init \
        >/dev/null 2>&1
    "$wineServer" -w
    [ -f "$WINEPREFIX/system.reg" ]
}

# A server that stays up, with Wine's own background processes started: any
# of them started by a test would hold CTest's output pipe open after it.
# They keep the DISPLAY they start with, so they start after our Xvfb.
# Then a program that waits on Wine's desktop until the run ends: without
# one, the desktop closes a second after its last program leaves, and each
# OpenGL test started it again (a second each, and now and then a window that
# could not be made).
startWineServer() {
    "$wineServer" -p && "${fixedAddresses[@]}" "$wineLoader" cmd /c exit 0 >/dev/null 2>&1 || return 1
    sleep infinity </dev/null 2>/dev/null | "${fixedAddresses[@]}" "$wineLoader" cmd /c pause >/dev/null 2>&1 &
}

# One screen and one pointer: the tests run one at a time.
crossTests() {
    interruptible "${fixedAddresses[@]}" ctest --test-dir "$out" --output-on-failure --no-tests=error
}

endToEndTests() {
    interruptible "${fixedAddresses[@]}" ctest --test-dir "$out/linux" --output-on-failure --no-tests=error -L wine
}

# One run at a time in a checkout: a second one would end the first's processes.
mkdir -p "$out"
if read -r otherPid otherStart 2>/dev/null <"$runFile" &&
    [ -n "$otherStart" ] && [ "$(startTime "$otherPid")" = "$otherStart" ]; then
    echo "tools/windows.sh runs already in this checkout (pid $otherPid)" >&2
    exit 1
fi
echo "$$ $(startTime $$)" >"$runFile"
trap finish EXIT
trap 'interrupted INT' INT
trap 'interrupted TERM' TERM
trap 'interrupted HUP' HUP

# What a killed run left (its Xvfb, Wine server, CTest) would meet this one.
leftovers="$(markedProcesses)"
if [ -n "$leftovers" ]; then
    echo "Ending what an earlier run left: $(echo $leftovers | wc -w) processes"
fi
endOurProcesses || exit 1

if ! ensurePackages "${windowsPackages[@]}"; then
    echo "Could not install the packages the Windows build needs." >&2
    exit 1
fi
export "$runMark"

step "fetch Debian source packages (build-windows/sources/)" fetchSources
step "cross-build the libraries (build-windows/deps/)" buildDependencies
step "start Xvfb, before anything of Wine" startXvfb
step "make the Wine prefix (build-windows/wineprefix/)" makeWinePrefix
step "start the Wine server" startWineServer
step "cross-build shaders.exe and its tests (build-windows/)" buildProgram
step "build the end-to-end harness (build-windows/linux/)" buildLinuxHarness
run "unit and GL tests in Wine (build-windows/)" crossTests
run "end-to-end tests of shaders.exe in Wine (build-windows/linux/)" endToEndTests
summary
[ "$failures" -eq 0 ]

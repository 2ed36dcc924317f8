#!/usr/bin/env bash
# The Windows build, proven under Wine: installs the MinGW-w64 cross compiler
# and Wine, cross-builds the libraries from Debian's source packages (once,
# kept in build-windows/deps), cross-builds build-windows/shaders.exe and runs
# the Windows tests in Wine on an Xvfb of their own.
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

finish() {
    # Wine's server outlives its last program by a few seconds: end ours now.
    if [ -x /usr/lib/wine/wineserver64 ] && [ -d "$WINEPREFIX" ]; then
        /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    fi
    stopXvfb
}
trap finish EXIT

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
    for package in freeglut glew libpng1.6 tinyobjloader libstb; do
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
        cmake --build "$dir" -j2 &&
        cmake --install "$dir" &&
        touch "$stamp" &&
        results+=("        $name built in $((SECONDS - start)) s")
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
    buildDependency stb "$root/cmake/stb" -DSTB_SOURCE="$(sourceDir libstb)" &&
    buildDependency googletest "$googletest" \
        -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
}

# Linked statically, runtime included, so shaders.exe needs only system DLLs.
# CTest runs the cross-built tests through Wine.
buildProgram() {
    cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_FIND_ROOT_PATH="$deps" -DCMAKE_PREFIX_PATH="$deps" \
        -DCMAKE_EXE_LINKER_FLAGS=-static -DGLEW_USE_STATIC_LIBS=ON -DZLIB_USE_STATIC_LIBS=ON \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/env;WINEPREFIX=$WINEPREFIX;WINEDEBUG=-all;$wineLoader" &&
        cmake --build "$out" -j2
}

# The end-to-end tests run on Linux, driving shaders.exe in Wine with X events.
buildLinuxHarness() {
    cmake -S . -B "$out/linux" -DSHADERS_WINDOWS_PROGRAM="$out/shaders.exe" \
        -DSHADERS_WINE_PREFIX="$WINEPREFIX" &&
        cmake --build "$out/linux" -j2 --target wineTests
}

# A Wine prefix of our own, made once (about 10 s), without a display and
# without Mono and Gecko, so that no installer asks anything.
makeWinePrefix() {
    [ -f "$WINEPREFIX/system.reg" ] && return 0
    env -u DISPLAY WINEDLLOVERRIDES="mscoree,mshtml=" "$wineLoader" wineboot --init >/dev/null 2>&1
    /usr/lib/wine/wineserver64 -w
    [ -f "$WINEPREFIX/system.reg" ]
}

# A server that stays up, with Wine's own background processes started: any
# of them started by a test would hold CTest's output pipe open after it.
startWineServer() {
    # Refused when one runs already: that one serves as well.
    /usr/lib/wine/wineserver64 -p >/dev/null 2>&1
    "$wineLoader" cmd /c exit 0 >/dev/null 2>&1
}

# One screen and one pointer: the tests run one at a time.
crossTests() {
    ctest --test-dir "$out" --output-on-failure --no-tests=error
}

endToEndTests() {
    ctest --test-dir "$out/linux" --output-on-failure --no-tests=error -L wine
}

if ! ensurePackages "${windowsPackages[@]}"; then
    echo "Could not install the packages the Windows build needs." >&2
    exit 1
fi

step "fetch Debian source packages (build-windows/sources/)" fetchSources
step "cross-build the libraries (build-windows/deps/)" buildDependencies
step "make the Wine prefix (build-windows/wineprefix/)" makeWinePrefix
step "start the Wine server" startWineServer
step "cross-build shaders.exe and its tests (build-windows/)" buildProgram
step "build the end-to-end harness (build-windows/linux/)" buildLinuxHarness
step "start Xvfb" startXvfb
run "unit and GL tests in Wine (build-windows/)" crossTests
run "end-to-end tests of shaders.exe in Wine (build-windows/linux/)" endToEndTests
summary
[ "$failures" -eq 0 ]

#!/bin/sh
# Runs a command with its output through a file, then prints the file. CTest
# runs each Windows test program in Wine this way: a Wine process the test
# starts that outlives it (Wine's desktop, when Wine starts it again during a
# test) then holds the file open, not CTest's pipe, which CTest would
# otherwise wait on until the run ends.
out="$(mktemp)" || exit 1
"$@" >"$out" 2>&1 </dev/null
status=$?
cat "$out"
rm -f "$out"
exit $status

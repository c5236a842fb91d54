#!/usr/bin/env bash
# A compiler launcher (CMAKE_<LANG>_COMPILER_LAUNCHER) that runs the compile or link it is given and appends its
# CPU time (user and sys seconds) and its output file to the log QUARN_CPU_LOG names: tools/ci-budget.sh sums it.
out=
prev=
for a in "$@"; do
    [[ $prev == -o ]] && out=$a
    prev=$a
done
exec /usr/bin/time -a -o "${QUARN_CPU_LOG:?}" -f "%U %S %e $out" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests) and starts them.
# The relay emulator is started on a loopback port as the default relay (Online > Link Com Port, TCP/IP), so
# every online feature works without hardware; it starts in RUN with a small sample program of ours (tools/relay-emulator/sample), which
# a Read brings back and a Write replaces. Then the launcher Quarn Edit is started on the X display
# (QUARN_DISPLAY=headless runs it without one); its buttons start the editors QuarnFBD and QuarnLAD.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja
# Only what is started here: the target "programs" (CMakeLists.txt) holds every program, the relay emulator, the
# resource packs and the data files; ./test.sh builds the tests, benchmarks and fuzz targets as well.
cmake --build build --target programs
bin=build/bin
sample=tools/relay-emulator/sample/sample.gfb
if [[ -x "$bin/Quarn Edit" ]]; then
    if [[ -x "$bin/relay-emulator" ]]; then
        # The emulator answers the link module's discovery on 127.0.0.1:30719, so Link Com Port with TCP/IP
        # finds it; its relay listens on 127.0.0.1:10001.
        "$bin/relay-emulator" --tcp 10001 --module-port 30719 --run --program "$sample" &
        emu=$!
        trap 'kill $emu 2>/dev/null || true' EXIT
        export QUARN_LINK_MODULE="${QUARN_LINK_MODULE:-127.0.0.1:30719}"
    fi
    "$bin/Quarn Edit"
elif [[ -x "$bin/relay-emulator" ]]; then
    echo "The programs are not built yet; starting the relay emulator on 127.0.0.1:10001 (Ctrl+C ends it)."
    exec "$bin/relay-emulator" --tcp 10001 --run --program "$sample"
else
    echo "Built. No program can be started yet."
fi

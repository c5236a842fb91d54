#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests) and starts them.
# Two relay emulators are started on loopback as the default relays (Online > Link Com Port, TCP/IP), so every
# online feature works without hardware: QuarnFBD's in function block edit mode on 127.0.0.1, QuarnLAD's in
# ladder edit mode on 127.0.0.2 (a relay has one edit mode: a Read of either editor asks for its own). Each
# starts in RUN with a small sample program of ours (tools/relay-emulator/sample: sample.gfb, sample.cli), which
# a Read brings back, Monitor shows and a Write replaces. Then the launcher Quarn Edit is started on the X
# display (QUARN_DISPLAY=headless runs it without one); its buttons start the editors QuarnFBD and QuarnLAD.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja
# Only what is started here: the target "programs" (CMakeLists.txt) holds every program, the relay emulator, the
# resource packs and the data files; ./test.sh builds the tests, benchmarks and fuzz targets as well.
cmake --build build --target programs
bin=build/bin
sample=tools/relay-emulator/sample/sample.gfb
ladder_sample=tools/relay-emulator/sample/sample.cli
if [[ -x "$bin/Quarn Edit" ]]; then
    if [[ -x "$bin/relay-emulator" ]]; then
        # Each emulator answers the link module's discovery on its address at port 30719, so Link Com Port
        # with TCP/IP finds it; its relay listens on the same address at port 10001. QuarnLAD's discovery asks
        # the one QUARN_LAD_LINK_MODULE names.
        "$bin/relay-emulator" --tcp 10001 --module-port 30719 --run --program "$sample" &
        emu=$!
        "$bin/relay-emulator" --address 127.0.0.2 --tcp 10001 --module-port 30719 --ladder --run \
            --program "$ladder_sample" &
        ladder_emu=$!
        trap 'kill $emu $ladder_emu 2>/dev/null || true' EXIT
        export QUARN_LINK_MODULE="${QUARN_LINK_MODULE:-127.0.0.1:30719}"
        export QUARN_LAD_LINK_MODULE="${QUARN_LAD_LINK_MODULE:-127.0.0.2:30719}"
    fi
    "$bin/Quarn Edit"
elif [[ -x "$bin/relay-emulator" ]]; then
    echo "The programs are not built yet; starting the relay emulator on 127.0.0.1:10001 (Ctrl+C ends it)."
    exec "$bin/relay-emulator" --tcp 10001 --run --program "$sample"
else
    echo "Built. No program can be started yet."
fi

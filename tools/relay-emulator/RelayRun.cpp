// The relay in RUN: its runner follows the run state (started with the records kept when the relay enters RUN,
// restarted when a Write changed them, stopped with the relay), runs on to the relay's clock before each
// request, answers the monitor's reads while it runs, and takes forcing ("CW"). Without a runner the relay
// answers as before: from the monitor table and the kept records.
#include "tools/relay-emulator/Relay.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <algorithm>
#include <cstdlib>

namespace relayemu {

namespace {

std::chrono::steady_clock::time_point RunNow(const RelayState& st) {
    return st.runClock ? st.runClock() : std::chrono::steady_clock::now();
}

RunnerSetup SetupOf(const RelayState& st) {
    RunnerSetup setup;
    setup.olderFirmware = std::atof(st.config.firmware.c_str()) <= 2.5;
    setup.longPwmReplies = st.config.longPwmReplies;
    return setup;
}

} // namespace

void SyncProgramRun(RelayState& st) {
    if (!st.runner)
        return;
    if (!st.config.running) {
        if (st.runnerStarted) {
            st.runner->Stop();
            st.runnerStarted = false;
        }
        return;
    }
    if (!st.runnerStarted || st.runnerImage != st.image || st.runnerSetup != SetupOf(st)) {
        st.runnerImage = st.image;
        st.runnerSetup = SetupOf(st);
        st.runner->Start(st.runnerImage, st.runnerSetup);
        st.runnerStarted = true;
    }
    st.runner->Advance(RunNow(st));
}

long long DueRunSteps(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point& last,
                      bool& haveLast, int periodMs, long long maxSteps) {
    if (!haveLast || now < last) {
        last = now;
        haveLast = true;
        return 0;
    }
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
    const long long steps = ms / periodMs;
    last += std::chrono::milliseconds(steps * periodMs);
    return std::min(steps, maxSteps);
}

std::optional<std::string> ProgramRunAnswer(RelayState& st, const std::string& body) {
    if (!st.runner || !st.runnerStarted || !st.config.running)
        return std::nullopt;
    if (st.monitor.count(body))
        return std::nullopt;
    return st.runner->Answer(body);
}

void Relay::SetProgramRunner(std::shared_ptr<IProgramRunner> runner) {
    With([&](RelayState& s) {
        if (s.runner && s.runnerStarted)
            s.runner->Stop();
        s.runner = std::move(runner);
        s.runnerStarted = false;
        SyncProgramRun(s);
    });
}

void Relay::SetRunClock(std::function<std::chrono::steady_clock::time_point()> clock) {
    With([&](RelayState& s) { s.runClock = std::move(clock); });
}

void Relay::RegisterRunCommands() {
    // Forcing: "CW", the element's three characters, '1' on or '0' off. A name the relay cannot force is a
    // data error; without a runner the relay takes the frame and nothing changes.
    m_commands.push_back({"CW", 14, 10, false, false, false, [](RelayState& st, const std::string& f) {
                              const char level = f[10];
                              if (level != '0' && level != '1')
                                  return Reply::Error('4');
                              if (st.runner && !st.runner->Force(f.substr(7, 3), level == '1'))
                                  return Reply::Error('4');
                              return Reply::Data("");
                          }});
}

} // namespace relayemu

// The emulated relay's FBD program in RUN. On Start the records the relay keeps are decoded with the
// project's own program image reader into a diagram (blocks, pins, the input and coil blocks the records
// name, the links from each input to its source), which the simulator's engine then evaluates: one scan and
// one timer tick per 400 ms of the relay's clock, and one scan before each answer, so a forced input shows at
// once. The monitor's reads are answered from that diagram in the layout of the relay's firmware generation.
#pragma once

#include "tools/relay-emulator/Relay.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace fbd {
class CFbdProgram;
class CSimEngine;
class CItemBase;
} // namespace fbd

namespace relayemu {

class FbdProgramRunner : public IProgramRunner {
public:
    FbdProgramRunner();
    ~FbdProgramRunner() override;

    void Start(const std::map<std::string, std::string>& image, const RunnerSetup& setup) override;
    void Stop() override;
    void Advance(std::chrono::steady_clock::time_point now) override;
    std::optional<std::string> Answer(const std::string& body) override;
    bool Force(const std::string& name, bool on) override;
    void ReleaseForced() override { m_forced.clear(); }

    // For tests, under the relay's lock (Relay::With), which every other call holds too.
    // Why the last Start ran nothing (a record the reader refused); empty when the program runs.
    const std::string& BuildError() const { return m_buildError; }
    // The running diagram (null while stopped), for tests.
    fbd::CFbdProgram* Program() { return m_program.get(); }
    // The output state of a block or element of the running diagram by name (B003, Q01, I02), -1 when none.
    int StateOf(const std::string& name);

private:
    // The records of the relay as the reply frames their reads get.
    bool Rebuild(const std::map<std::string, std::string>& image);
    void ApplyForced(const std::string& name, int level);
    int ElementState(char kind, int n);
    int BlockState(int number);
    std::string AreaData(char area);
    std::optional<std::string> BlockValueRead(const std::string& body);
    std::optional<std::string> TableRead(const std::string& body);
    fbd::CItemBase* FindBlock(const std::string& symbol);
    const std::deque<fbd::CItemBase*>& Blocks();
    void Scan();

    std::unique_ptr<fbd::CFbdProgram> m_program;
    std::unique_ptr<fbd::CSimEngine> m_engine;
    bool m_older = false;
    bool m_longPwm = false;
    bool m_running = false;
    std::string m_buildError;
    // Forced elements by name: 1 on, 0 off.
    std::map<std::string, int> m_forced;
    std::chrono::steady_clock::time_point m_last{};
    bool m_haveLast = false;
    long long m_counterMs = 0;
};

} // namespace relayemu

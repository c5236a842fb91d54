// The emulated relay's ladder program in RUN. On Start the records the relay keeps in ladder edit mode are
// decoded with the project's own image decoder (either generation: the older records are converted as an old
// project file is) into a ladder program, which the simulation's scan engine (lad/sim) then runs: one scan and
// one timer tick per 400 ms of the relay's clock, a gate tick per 500 ms, and one scan before each answer so a
// forced input shows at once. The monitor's reads are answered from the run state in the layout of the relay's
// firmware generation: the element states ("CR" + letter + "FF"), the timer and counter values ("BRT", "BRC")
// and the analog inputs ("BRG01").
#pragma once

#include "tools/relay-emulator/Relay.h"

#include "lad/program/LadProgram.h"
#include "lad/sim/LadRunState.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace relayemu {

class LadProgramRunner : public IProgramRunner {
public:
    void Start(const std::map<std::string, std::string>& image, const RunnerSetup& setup) override;
    void Stop() override;
    void Advance(std::chrono::steady_clock::time_point now) override;
    std::optional<std::string> Answer(const std::string& body) override;
    bool Force(const std::string& name, bool on) override;
    void ReleaseForced() override { m_forced.clear(); }

    // For tests, under the relay's lock (Relay::With): the running program and its state (null while stopped).
    const lad::CLadProgram* Program() const { return m_program.get(); }
    const lad::CLadRunState* State() const { return m_state.get(); }

private:
    void Scan();
    void ApplyForced();
    int* StatesOf(char letter, int& count);

    std::unique_ptr<lad::CLadProgram> m_program;
    std::unique_ptr<lad::CLadRunState> m_state;
    bool m_older = false;
    bool m_running = false;
    // Forced elements by name (I01, X0A ...): 1 on, 0 off.
    std::map<std::string, int> m_forced;
    std::chrono::steady_clock::time_point m_last{};
    bool m_haveLast = false;
    long long m_gateMs = 0;
};

} // namespace relayemu

namespace relayemu {

// The runner of a relay that serves both editors: a kept program of ladder records (lines "LR"/"lR", table
// records "FR"/"GR") runs on the ladder runner, any other on the function block runner given.
class EditModeRunner : public IProgramRunner {
public:
    explicit EditModeRunner(std::shared_ptr<IProgramRunner> blockRunner)
        : m_block(std::move(blockRunner)), m_ladder(std::make_shared<LadProgramRunner>()) {}

    void Start(const std::map<std::string, std::string>& image, const RunnerSetup& setup) override;
    void Stop() override { Active().Stop(); }
    void Advance(std::chrono::steady_clock::time_point now) override { Active().Advance(now); }
    std::optional<std::string> Answer(const std::string& body) override { return Active().Answer(body); }
    bool Force(const std::string& name, bool on) override;
    void ReleaseForced() override {
        m_ladder->ReleaseForced();
        m_block->ReleaseForced();
    }

    // Whether the last Start ran the ladder runner.
    bool RunsLadder() const { return m_bLadder; }
    LadProgramRunner& Ladder() { return *m_ladder; }

private:
    IProgramRunner& Active() { return m_bLadder ? static_cast<IProgramRunner&>(*m_ladder) : *m_block; }

    std::shared_ptr<IProgramRunner> m_block;
    std::shared_ptr<LadProgramRunner> m_ladder;
    bool m_bLadder = false;
};

} // namespace relayemu

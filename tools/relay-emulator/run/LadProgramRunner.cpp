// The emulated relay's ladder program in RUN: the kept records rebuilt with the image decoder and run with
// the simulation's scan engine, and the monitor's reads answered from the run state.
#include "tools/relay-emulator/run/LadProgramRunner.h"

#include "tools/relay-emulator/RelayFrame.h"
#include "tools/relay-emulator/RelayLadderImage.h"

#include "lad/link/image/LadImage.h"
#include "lad/link/image/LadImageOld.h"
#include "lad/sim/LadScan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace relayemu {

using lad::LadTable;

namespace {

constexpr int kLadScanMs = 400;
constexpr int kGateMs = 500;
// After a long pause the program catches up at most this many scans (ten minutes); the rest is skipped.
constexpr long long kLadMaxCatchUpScans = 1500;

// A kept record as the reply its read gets: the reply's first seven bytes, then the record's data from
// byte 7.
std::string AsReply(const std::string& key, const std::string& data) {
    return std::string("\x02#01D") + key.substr(0, 2) + data;
}

int Hex2(const std::string& s, size_t pos) {
    if (pos + 1 >= s.size())
        return -1;
    const int a = HexValue(s[pos]), b = HexValue(s[pos + 1]);
    return a < 0 || b < 0 ? -1 : a * 16 + b;
}

// The older relay's tables by their letters.
constexpr char kOlderTables[] = "TCGRHPL";

// The older program: lines and every older table entry, a record never written read as the older record of a
// new program, then converted.
lad::CLadProgram RebuildOlder(const std::map<std::string, std::string>& image) {
    lad::CLadProgram p;
    std::memset(p.m_cells, ' ', lad::image::kOldGridLines * lad::image::kOldLineBytes);
    std::memset(p.m_links, 0, lad::image::kOldGridLines * lad::image::kOldLineBytes);
    for (int k = 1; k <= lad::image::kOldLineFrames; ++k) {
        char key[8];
        std::snprintf(key, sizeof key, "LR%02d", k % 100);
        if (auto it = image.find(key); it != image.end())
            lad::image::DecodeOldLineFrame(AsReply(key, it->second), k, p.m_cells, p.m_links);
    }
    static const lad::CLadProgram fresh;
    lad::image::ImageTarget target;
    target.used = lad::image::BlockUsage::All();
    target.nModelCode = 0x24;
    const lad::image::CLadOldImageWriter defaults(fresh, target);
    for (const char* letter = kOlderTables; *letter; ++letter) {
        const LadTable table = LadTableOfLetters(std::string(1, *letter));
        for (int n = 1; n <= lad::image::OldTableEntries(table); ++n) {
            char key[8];
            std::snprintf(key, sizeof key, "FR%c%02X", *letter, n & 0xFF);
            auto it = image.find(key);
            const std::string reply =
                it != image.end() ? AsReply(key, it->second) : defaults.BuildEntry(table, n).bytes;
            lad::image::DecodeOldEntry(reply, table, n, p);
        }
    }
    lad::image::FinishOlderRead(p, true, true);
    return p;
}

// The newer program: the line width by the kept line records, lines, every kept table record, the analog
// outputs.
lad::CLadProgram RebuildNewer(const std::map<std::string, std::string>& image) {
    lad::CLadProgram p;
    const bool wide =
        image.lower_bound("lR") != image.end() && image.lower_bound("lR")->first.rfind("lR", 0) == 0;
    p.m_bWideLines = wide ? 1 : 0;
    p.SetGridGeometry();
    p.BlankGrid();
    bool cleared = false;
    for (const auto& [key, data] : image) {
        const std::string reply = AsReply(key, data);
        if ((key.rfind("LR", 0) == 0 || key.rfind("lR", 0) == 0) && key.size() == 4 &&
            (key[0] == 'l') == wide) {
            if (!cleared) {
                std::memset(p.m_cells, 0, sizeof p.m_cells);
                std::memset(p.m_links, 0, sizeof p.m_links);
                cleared = true;
            }
            lad::image::DecodeLineFrame(reply, std::atoi(key.c_str() + 2), p.m_nLineBytes, p.m_cells,
                                        p.m_links);
        } else if (key.rfind("FR", 0) == 0 && key.size() == 5) {
            lad::image::DecodeEntry(reply, LadTableOfLetters(key.substr(2, 1)), Hex2(key, 3), p);
        } else if (key.rfind("GR", 0) == 0 && key.size() == 6) {
            lad::image::DecodeEntry(reply, LadTableOfLetters(key.substr(2, 2)), Hex2(key, 4), p);
        } else if (key == "PRAQ0104") {
            BYTE* aq[4];
            for (int c = 0; c < 4; ++c)
                aq[c] = lad::image::EntryBytes(p, LadTable::AQ, c + 1) + 1;
            lad::image::DecodeValueSlots(reply, 4, aq);
        }
    }
    return p;
}

} // namespace

void LadProgramRunner::Start(const std::map<std::string, std::string>& image, const RunnerSetup& setup) {
    m_older = setup.olderFirmware;
    m_program = std::make_unique<lad::CLadProgram>(m_older ? RebuildOlder(image) : RebuildNewer(image));
    m_state = std::make_unique<lad::CLadRunState>();
    m_state->Reset(*m_program);
    lad::CLadScan(*m_program, *m_state).Start(true);
    m_running = true;
    m_haveLast = false;
    m_gateMs = 0;
    Scan();
}

void LadProgramRunner::Stop() {
    m_running = false;
    m_state.reset();
    m_program.reset();
}

int* LadProgramRunner::StatesOf(char letter, int& count) {
    lad::CLadRunState& s = *m_state;
    struct Row {
        char letter;
        int* states;
        int count;
    } rows[] = {{'I', s.m_simI, 12}, {'X', s.m_simX, 12}, {'Q', s.m_simQ, 8},       {'Y', s.m_simY, 12},
                {'M', s.m_simM, 63}, {'N', s.m_simN, 63}, {'Z', s.m_simZ, 4},       {'H', s.m_simH, 31},
                {'T', s.m_simT, 31}, {'C', s.m_simC, 31}, {'G', s.m_simG, 31},      {'R', s.m_simR, 31},
                {'P', s.m_simP, 2},  {'L', s.m_simL, 8},  {'S', &s.m_stateShift, 1}};
    for (const Row& r : rows)
        if (r.letter == letter) {
            count = r.count;
            return r.states;
        }
    count = 0;
    return nullptr;
}

void LadProgramRunner::ApplyForced() {
    for (const auto& [name, level] : m_forced) {
        int count = 0;
        int* states = StatesOf(name[0], count);
        const int n = Hex2(name, 1);
        if (states && n >= 1 && n <= count)
            states[n - 1] = level;
    }
}

void LadProgramRunner::Scan() {
    if (!m_running)
        return;
    ApplyForced();
    lad::CLadScan(*m_program, *m_state).Scan();
}

void LadProgramRunner::Advance(std::chrono::steady_clock::time_point now) {
    if (!m_running)
        return;
    const long long steps = DueRunSteps(now, m_last, m_haveLast, kLadScanMs, kLadMaxCatchUpScans);
    for (long long k = 0; k < steps; ++k) {
        Scan();
        lad::CLadScan scan(*m_program, *m_state);
        scan.TickTimers();
        m_gateMs += kLadScanMs;
        while (m_gateMs >= kGateMs) {
            if (m_state->m_bGateTimerOn)
                scan.TickGate();
            m_gateMs -= kGateMs;
        }
    }
}

bool LadProgramRunner::Force(const std::string& name, bool on) {
    if (name.size() != 3 || !std::strchr("IXQYMNZ", name[0]) || name[0] == 0)
        return false;
    const int n = Hex2(name, 1);
    const int sizes[] = {12, 12, 8, 12, 63, 63, 4};
    const int size = sizes[std::strchr("IXQYMNZ", name[0]) - "IXQYMNZ"];
    if (n < 1 || n > size)
        return false;
    m_forced[name] = on ? 1 : 0;
    // A relay scans in milliseconds: the change is seen before the next request comes.
    Scan();
    return true;
}

std::optional<std::string> LadProgramRunner::Answer(const std::string& body) {
    if (!m_running)
        return std::nullopt;
    Scan();
    const lad::CLadRunState& s = *m_state;
    // Element states: "CR", the letter, "FF"; one digit an element, as many as the reply of the relay's
    // generation carries.
    if (body.size() == 5 && body.compare(0, 2, "CR") == 0 && body.compare(3, 2, "FF") == 0) {
        const char letter = body[2];
        int count = 0;
        const int* states = StatesOf(letter, count);
        if (!states)
            return std::nullopt;
        int digits = count;
        if (m_older && std::strchr("MHTCGR", letter))
            digits = 15;
        else if (letter == 'P')
            digits = m_older ? 1 : 2;
        std::string d;
        for (int i = 0; i < digits; ++i)
            d += char('0' + (i < count && states[i] ? 1 : 0));
        return d;
    }
    if (body == "BRG01") {
        std::string d;
        for (float v : s.m_fAnalogIn)
            d += DecimalDigits((long long)(v * 100.0f + 0.5f), 4);
        return d;
    }
    // The older relay's PWM output: the pattern it runs (1-8, 0 while the output is off) at byte 7, in a
    // reply of 24 bytes.
    if (m_older && body == "BRP01") {
        const int code = s.m_runP[0].nLastCode;
        return std::string(1, char('0' + (code >= 0 && code <= 8 ? code : 0))) + std::string(13, '0');
    }
    if (body.size() == 5 && (body.compare(0, 3, "BRT") == 0 || body.compare(0, 3, "BRC") == 0)) {
        const int n = Hex2(body, 3);
        if (n < 1 || n > (m_older ? 15 : 31))
            return std::nullopt;
        const std::string name = body.substr(2, 3);
        if (body[2] == 'T') {
            const std::string value = DecimalDigits(s.m_runT[n - 1].nCur, 4);
            return m_older ? "T" + value : name + "0" + value;
        }
        const lad::CounterRun& c = s.m_runC[n - 1];
        const bool mode8 = (m_program->m_tblC[1 + 10 * (n - 1) + 1] >> 4) == 8;
        std::string d = m_older ? std::string() : name;
        if (mode8)
            d += DecimalDigits(c.nGateElapsed, 4);
        return d + DecimalDigits(c.nCount, 6);
    }
    // The newer relay's analog outputs (hundredths of a volt) and temperature inputs (hundredths of a
    // degree): the request's name, then four values of a sign and five digits.
    if (!m_older && (body == "HRAQ0104" || body == "HRAT0104")) {
        std::string d = body.substr(2);
        for (int k = 0; k < 4; ++k) {
            const long long v = body[3] == 'Q' ? (long long)(s.m_fAnalogOut[k] * 100.0f + 0.5f)
                                               : (long long)s.m_analogRecs[k][0];
            d += (v < 0 ? '-' : '+') + DecimalDigits(v < 0 ? -v : v, 5);
        }
        return d;
    }
    // The newer relay's one value: "HR", the letters, the number as two hex digits, "01"; the request's name,
    // then a sign and five digits (an analog output's hundredths).
    if (!m_older && body.size() == 8 && body.compare(0, 2, "HR") == 0 && body.compare(6, 2, "01") == 0) {
        const std::string kind = body.substr(2, 2);
        const int n = Hex2(body, 4);
        long long v = 0;
        if (kind == "AS" && n >= 1 && n <= 31)
            v = s.m_runAS[n - 1].nResult;
        else if (kind == "MD" && n >= 1 && n <= 31)
            v = s.m_runMD[n - 1].nResult;
        else if (kind == "PI" && n >= 1 && n <= 15)
            v = s.m_simPI[n - 1].nMV;
        else if (kind == "MX" && n >= 1 && n <= 15)
            v = s.m_runMX[n - 1].nOut;
        else if (kind == "AR" && n >= 1 && n <= 15)
            v = s.m_simAR[n - 1].nOut;
        else if (kind == "DR" && n >= 1 && n <= 240)
            v = lad::RegisterValue(*m_program, s, n - 1);
        else if (kind == "AT" && n >= 1 && n <= 4)
            v = s.m_analogRecs[n - 1][0];
        else if (kind == "AQ" && n >= 1 && n <= 4)
            v = (long long)(s.m_fAnalogOut[n - 1] * 100.0f + 0.5f);
        else
            return std::nullopt;
        return body.substr(2) + (v < 0 ? '-' : '+') + DecimalDigits(v < 0 ? -v : v, 5);
    }
    return std::nullopt;
}

} // namespace relayemu

namespace relayemu {

void EditModeRunner::Start(const std::map<std::string, std::string>& image, const RunnerSetup& setup) {
    Active().Stop();
    m_bLadder = std::any_of(image.begin(), image.end(), [](const auto& kv) {
        const std::string& k = kv.first;
        return k.rfind("LR", 0) == 0 || k.rfind("lR", 0) == 0 || k.rfind("FR", 0) == 0 ||
               k.rfind("GR", 0) == 0;
    });
    Active().Start(image, setup);
}

bool EditModeRunner::Force(const std::string& name, bool on) {
    // Held states outlast a stop: both runners keep them.
    const bool ladder = m_ladder->Force(name, on);
    const bool block = m_block->Force(name, on);
    return m_bLadder ? ladder : block;
}

} // namespace relayemu

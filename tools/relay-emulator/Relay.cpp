// The emulated relay's request handling: framing, the checks every request passes (station, checksum, brand
// letter, password, run state), the built-in commands, the program image and monitor tables, and the faults.
// Reply lengths of the built-in commands are those of the command tables; table-driven replies are as long as
// their data.
#include "tools/relay-emulator/Relay.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <algorithm>
#include <ctime>

namespace relayemu {

namespace {

int Digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Two decimal digits at `pos`, or -1.
int Decimal2At(const std::string& s, size_t pos) {
    if (pos + 1 >= s.size())
        return -1;
    const int a = Digit(s[pos]), b = Digit(s[pos + 1]);
    return a < 0 || b < 0 ? -1 : a * 10 + b;
}

bool AllHex(const std::string& s, size_t from, size_t count) {
    if (from + count > s.size())
        return false;
    for (size_t i = from; i < from + count; ++i)
        if (HexValue(s[i]) < 0)
            return false;
    return true;
}

// The request's letters and data: bytes 5 to the checksum.
std::string RequestBody(const std::string& frame) {
    return frame.size() >= 8 ? frame.substr(5, frame.size() - 8) : std::string();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Clock

RelayClock RelayState::CurrentClock() const {
    if (!clockRuns)
        return clock;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - clockSetAt)
            .count();
    std::tm t{};
    t.tm_year = 100 + clock.year;
    t.tm_mon = clock.month - 1;
    t.tm_mday = clock.day;
    t.tm_hour = clock.hour;
    t.tm_min = clock.minute;
    t.tm_sec = clock.second;
    const time_t base = timegm(&t);
    if (base == (time_t)-1)
        return clock;
    const time_t now = base + (time_t)elapsed;
    std::tm r{};
    gmtime_r(&now, &r);
    RelayClock c;
    c.year = r.tm_year % 100;
    c.month = r.tm_mon + 1;
    c.day = r.tm_mday;
    c.hour = r.tm_hour;
    c.minute = r.tm_min;
    c.second = r.tm_sec;
    // The weekday is the relay's own count: it moves on with the days passed since it was set.
    const long long days = (long long)((now / 86400) - (base / 86400));
    c.weekday = int((clock.weekday + days % 7 + 7) % 7);
    return c;
}

void RelayState::SetClock(const RelayClock& c) {
    clock = c;
    clockSetAt = std::chrono::steady_clock::now();
}

void RelayState::PowerOn() {
    unlocked = false;
}

void RelayState::SetEditMode(bool ladder) {
    if (config.ladderMode == ladder)
        return;
    config.ladderMode = ladder;
    image.swap(otherModeImage);
}

// ---------------------------------------------------------------------------------------------------------------
// Relay

Relay::Relay(RelayConfig config) {
    m_state.config = std::move(config);
    for (auto& a : m_state.analog)
        a = "100+00";
    m_state.selectorSettings['U'] = "000000000000";
    RegisterBuiltins();
    RegisterProgramCommands();
    RegisterLadderCommands();
    RegisterRunCommands();
}

void Relay::RegisterCommand(RelayCommand command) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& c : m_commands) {
        if (c.letters == command.letters && c.requestLength == command.requestLength) {
            c = std::move(command);
            return;
        }
    }
    m_commands.push_back(std::move(command));
}

const RelayCommand* Relay::FindCommand(const std::string& frame) const {
    const RelayCommand* best = nullptr;
    const std::string body = RequestBody(frame);
    for (const auto& c : m_commands) {
        if (c.requestLength >= 0 && size_t(c.requestLength) != frame.size())
            continue;
        if (body.compare(0, c.letters.size(), c.letters) != 0)
            continue;
        if (!best || c.letters.size() > best->letters.size())
            best = &c;
    }
    return best;
}

std::string Relay::ErrorFrame(const std::string& request, char code) const {
    std::string f;
    f += kStx;
    f += kErrorMark;
    f += request.substr(2, 2);
    f += m_state.config.brand;
    f += code;
    return CloseFrame(f);
}

std::string Relay::ReplyFrame(const std::string& request, const std::string& data, int replyLength) const {
    std::string f;
    f += kStx;
    f += kReplyMark;
    f += request.substr(2, 2);
    f += m_state.config.brand;
    f += request.substr(5, 2);
    f += data;
    if (replyLength > 0) {
        const size_t want = size_t(replyLength) - 3;
        if (f.size() < want)
            f.append(want - f.size(), '0');
        f.resize(want);
    }
    return CloseFrame(f);
}

std::vector<std::string> Relay::AddLineBytes(FrameAssembler& frames, const char* data, size_t size) {
    const size_t before = frames.NoiseBytes();
    std::vector<std::string> complete = frames.Add(data, size);
    m_noiseBytes += frames.NoiseBytes() - before;
    return complete;
}

std::vector<Outgoing> Relay::Feed(const char* data, size_t size) {
    std::vector<Outgoing> out;
    for (const std::string& frame : AddLineBytes(m_assembler, data, size)) {
        out.push_back(HandleFrame(frame));
        if (out.back().reset) {
            // The relay came back from its reset: what followed on the line was lost.
            m_assembler.Clear();
            break;
        }
    }
    return out;
}

void Relay::DropPartialInput() {
    m_assembler.Clear();
}

Outgoing Relay::HandleFrame(const std::string& frame) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Outgoing out = HandleLocked(frame);
    out.received = std::chrono::steady_clock::now();
    out.requestLength = frame.size();
    if (!out.bytes.empty())
        m_state.log.push_back("< " + FrameForLog(out.bytes));
    return out;
}

Outgoing Relay::HandleLocked(const std::string& frame) {
    RelayState& st = m_state;
    st.requests++;
    st.log.push_back("> " + FrameForLog(frame));
    Outgoing out;

    if (st.resetAfter == 0) {
        st.resetAfter = -1;
        st.PowerOn();
        out.reset = true;
        return out;
    }
    if (st.resetAfter > 0)
        st.resetAfter--;

    // Frames too short for a header, or whose station digits are not digits, are line noise: no answer.
    if (frame.size() < 8 || frame[0] != kStx)
        return out;
    const int station = Decimal2At(frame, 2);
    if (station < 0)
        return out;

    const RelayCommand* cmd = FindCommand(frame);
    if (station != st.config.station && !(cmd && cmd->anyStation))
        return out;

    // Faults that replace the answer.
    const std::string body = RequestBody(frame);
    Fault fault;
    bool faulted = false;
    for (auto it = st.faults.begin(); it != st.faults.end(); ++it) {
        if (it->count == 0 || body.compare(0, it->match.size(), it->match) != 0)
            continue;
        fault = *it;
        faulted = true;
        if (it->count > 0 && --it->count == 0)
            st.faults.erase(it);
        break;
    }
    if (faulted && fault.kind == FaultKind::NoReply)
        return out;
    if (faulted && fault.kind == FaultKind::Reset) {
        st.PowerOn();
        out.reset = true;
        return out;
    }

    if (faulted && fault.kind == FaultKind::ErrorCode) {
        const char code = fault.param == kNulErrorCode ? '\0' : fault.param ? char(fault.param) : '7';
        out.bytes = ErrorFrame(frame, code);
    } else if (frame[1] != kRequestMark || !FrameChecksumOk(frame)) {
        out.bytes = ErrorFrame(frame, '1');
    } else {
        const std::string& accepted =
            st.config.acceptedBrands.empty() ? std::string(1, st.config.brand) : st.config.acceptedBrands;
        SyncProgramRun(st);
        if (accepted.find(frame[4]) == std::string::npos) {
            out.bytes = ErrorFrame(frame, st.config.brandErrorCode);
        } else if (auto run = ProgramRunAnswer(st, body)) {
            out.bytes = ReplyFrame(frame, *run, 0);
        } else if (cmd) {
            if (cmd->needsUnlock && st.Locked()) {
                out.bytes = ErrorFrame(frame, '3');
            } else if (cmd->refusedWhileRunning && st.config.running) {
                out.bytes = ErrorFrame(frame, '2');
            } else {
                const Reply r = cmd->handler(st, frame);
                out.bytes =
                    r.error ? ErrorFrame(frame, r.error) : ReplyFrame(frame, r.data, cmd->replyLength);
            }
        } else if (auto m = st.monitor.find(body); m != st.monitor.end()) {
            out.bytes = ReplyFrame(frame, m->second, 0);
        } else if (auto p = st.image.find(body); p != st.image.end()) {
            out.bytes = st.Locked() ? ErrorFrame(frame, '3') : ReplyFrame(frame, p->second, 0);
        } else {
            // An unknown command is a command error.
            out.bytes = ErrorFrame(frame, '1');
        }
    }

    if (faulted) {
        switch (fault.kind) {
            case FaultKind::BadChecksum:
                if (out.bytes.size() >= 3) {
                    char& c = out.bytes[out.bytes.size() - 2];
                    c = c == '0' ? '1' : '0';
                }
                break;
            case FaultKind::ShortReply: {
                const size_t cut = fault.param > 0 ? size_t(fault.param) : out.bytes.size() / 2;
                out.bytes.resize(out.bytes.size() > cut ? out.bytes.size() - cut : 0);
                break;
            }
            case FaultKind::Delay:
                out.delayMs = fault.param;
                break;
            case FaultKind::Held:
            case FaultKind::Stalled:
                out.hold = fault.kind == FaultKind::Held ? Hold::UntilNextRequest : Hold::UntilReleased;
                out.headBytes = size_t(std::max(0, fault.param));
                break;
            default:
                break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Built-in commands

namespace {

// Compares a given password with the relay's in a time that does not depend on where they differ.
bool PasswordMatches(unsigned given, unsigned kept) {
    unsigned diff = 0;
    for (int shift = 0; shift < 16; shift += 4)
        diff |= ((given >> shift) ^ (kept >> shift)) & 0xFu;
    return diff == 0;
}

} // namespace

void Relay::RegisterBuiltins() {
    auto add = [this](RelayCommand s) { m_commands.push_back(std::move(s)); };

    // Identity read: the relay's own station number, whatever station the request names.
    add({"IR", 10, 14, false, false, true,
         [](RelayState& st, const std::string&) { return Reply::Data(Decimal2(st.config.station) + "00"); }});
    add({"IW", 12, 10, false, false, false, [](RelayState& st, const std::string& f) {
             const int n = Decimal2At(f, 7);
             if (n < 0)
                 return Reply::Error('4');
             st.config.station = n;
             return Reply::Data("");
         }});
    // Mode read: run state, firmware digits, model code, password flag.
    add({"MR", 10, 16, false, false, false, [](RelayState& st, const std::string&) {
             const std::string& fw = st.config.firmware;
             std::string d;
             d += st.config.running ? '1' : '0';
             d += fw.size() > 0 ? fw[0] : '0';
             d += fw.size() > 2 ? fw[2] : '0';
             d += HexDigit(st.config.modelCode >> 4);
             d += HexDigit(st.config.modelCode);
             d += st.config.password != 0 ? '1' : '0';
             return Reply::Data(d);
         }});
    add({"CL", 10, 10, true, true, false, [](RelayState& st, const std::string&) {
             st.image.clear();
             st.programEnded = false;
             if (st.runner)
                 st.runner->ReleaseForced();
             return Reply::Data("");
         }});
    add({"ST", 10, 10, false, false, false, [](RelayState& st, const std::string&) {
             st.config.running = false;
             return Reply::Data("");
         }});
    add({"RU", 10, 10, false, false, false, [](RelayState& st, const std::string&) {
             st.config.running = true;
             return Reply::Data("");
         }});
    // Password: with none set the value becomes the password; a locked relay opens to the right value; an
    // open relay takes the value as its new password (0 removes it). Byte 7: '0' accepted, '1' refused.
    add({"PA", 14, 11, false, false, false, [](RelayState& st, const std::string& f) {
             if (!AllHex(f, 7, 4))
                 return Reply::Error('4');
             const unsigned v =
                 unsigned(HexValue(f[7]) << 12 | HexValue(f[8]) << 8 | HexValue(f[9]) << 4 | HexValue(f[10]));
             if (st.config.password == 0 || st.unlocked) {
                 st.config.password = v;
                 st.unlocked = true;
                 return Reply::Data("0");
             }
             if (PasswordMatches(v, st.config.password)) {
                 st.unlocked = true;
                 return Reply::Data("0");
             }
             return Reply::Data("1");
         }});
    // System settings: language digit, edit mode ('0' ladder), four setting digits.
    add({"SR", 10, 16, false, false, false, [](RelayState& st, const std::string&) {
             return Reply::Data(std::string(1, st.language) + st.EditModeDigit() + st.systemDigits);
         }});
    add({"SW", 16, 10, false, false, false, [](RelayState& st, const std::string& f) {
             st.language = f[7];
             st.SetEditMode(f[8] == '0');
             st.systemDigits = f.substr(9, 4);
             return Reply::Data("");
         }});
    // Settings by selector: 'V' the three-digit firmware version, any other selector its twelve characters.
    add({"SR", 11, 0, false, false, false, [](RelayState& st, const std::string& f) {
             const char sel = f[7];
             if (sel == 'V') {
                 const std::string& fw = st.config.firmware;
                 std::string d(1, sel);
                 d += fw.size() > 0 ? fw[0] : '0';
                 d += fw.size() > 2 ? fw[2] : '0';
                 d += fw.size() > 3 ? fw[3] : '0';
                 return Reply::Data(d);
             }
             auto it = st.selectorSettings.find(sel);
             return Reply::Data(std::string(1, sel) +
                                (it != st.selectorSettings.end() ? it->second : "000000000000"));
         }});
    add({"SW", 23, 11, false, false, false, [](RelayState& st, const std::string& f) {
             if (!AllHex(f, 8, 12))
                 return Reply::Error('4');
             st.selectorSettings[f[7]] = f.substr(8, 12);
             return Reply::Data(std::string(1, f[7]));
         }});
    add({"SWM", 18, 11, false, false, false, [](RelayState& st, const std::string& f) {
             st.swm = f.substr(8, 7);
             return Reply::Data("M");
         }});
    add({"SRM", 11, 18, false, false, false,
         [](RelayState& st, const std::string&) { return Reply::Data("M" + st.swm); }});
    add({"SWN", 36, 11, false, false, false, [](RelayState& st, const std::string& f) {
             st.swn = f.substr(8, 25);
             return Reply::Data("N");
         }});
    add({"SRN", 11, 36, false, false, false,
         [](RelayState& st, const std::string&) { return Reply::Data("N" + st.swn); }});
    add({"XR", 10, 12, false, false, false,
         [](RelayState& st, const std::string&) { return Reply::Data(st.expansion); }});
    add({"XW", 12, 10, false, false, false, [](RelayState& st, const std::string& f) {
             st.expansion = f.substr(7, 2);
             return Reply::Data("");
         }});
    add({"ER", 10, 12, false, false, false,
         [](RelayState& st, const std::string&) { return Reply::Data(st.stateDigits); }});
    // Analog input settings per channel: gain, offset sign, offset.
    add({"AR", 11, 16, true, false, false, [](RelayState& st, const std::string& f) {
             const int ch = HexValue(f[7]);
             if (ch < 1 || ch >= int(st.analog.size()))
                 return Reply::Error('4');
             return Reply::Data(st.analog[size_t(ch)]);
         }});
    add({"AW", 17, 10, true, true, false, [](RelayState& st, const std::string& f) {
             const int ch = HexValue(f[7]);
             if (ch < 1 || ch >= int(st.analog.size()))
                 return Reply::Error('4');
             st.analog[size_t(ch)] = f.substr(8, 6);
             return Reply::Data("");
         }});
    // Clock read: valid flag, weekday, hour, minute, second, year, month, day.
    add({"BRR01", 13, 24, false, false, false, [](RelayState& st, const std::string&) {
             const RelayClock c = st.CurrentClock();
             std::string d;
             d += st.clockValid ? '1' : '0';
             d += HexDigit(c.weekday);
             d += Decimal2(c.hour) + Decimal2(c.minute) + Decimal2(c.second);
             d += Decimal2(c.year) + Decimal2(c.month) + Decimal2(c.day);
             return Reply::Data(d);
         }});
    add({"BWR010", 27, 13, false, false, false, [](RelayState& st, const std::string& f) {
             RelayClock c;
             c.weekday = HexValue(f[11]);
             c.hour = Decimal2At(f, 12);
             c.minute = Decimal2At(f, 14);
             c.second = Decimal2At(f, 16);
             c.year = Decimal2At(f, 18);
             c.month = Decimal2At(f, 20);
             c.day = Decimal2At(f, 22);
             if (c.weekday < 0 || c.weekday > 6 || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
                 c.minute > 59 || c.second < 0 || c.second > 59 || c.year < 0 || c.month < 1 ||
                 c.month > 12 || c.day < 1 || c.day > 31)
                 return Reply::Error('4');
             st.SetClock(c);
             st.clockValid = true;
             return Reply::Data("R01");
         }});
}

// ---------------------------------------------------------------------------------------------------------------
// State shortcuts

void Relay::SetStation(int station) {
    With([&](RelayState& s) { s.config.station = station; });
}
int Relay::Station() {
    return With([](RelayState& s) { return s.config.station; });
}
void Relay::SetFirmware(const std::string& version) {
    With([&](RelayState& s) { s.config.firmware = version; });
}
void Relay::SetModelCode(int code) {
    With([&](RelayState& s) { s.config.modelCode = code; });
}
void Relay::SetPassword(unsigned password) {
    With([&](RelayState& s) {
        s.config.password = password & 0xFFFF;
        s.unlocked = false;
    });
}
bool Relay::Unlocked() {
    return With([](RelayState& s) { return !s.Locked(); });
}
void Relay::SetRunning(bool running) {
    With([&](RelayState& s) { s.config.running = running; });
}
bool Relay::Running() {
    return With([](RelayState& s) { return s.config.running; });
}
void Relay::SetLadderMode(bool ladder) {
    With([&](RelayState& s) { s.SetEditMode(ladder); });
}
void Relay::SetLongPwmReplies(bool longForm) {
    With([&](RelayState& s) { s.config.longPwmReplies = longForm; });
}
void Relay::SetClock(const RelayClock& clock) {
    With([&](RelayState& s) { s.SetClock(clock); });
}
void Relay::SetClockRuns(bool runs) {
    With([&](RelayState& s) {
        s.SetClock(s.CurrentClock());
        s.clockRuns = runs;
    });
}
RelayClock Relay::Clock() {
    return With([](RelayState& s) { return s.CurrentClock(); });
}
void Relay::SetRecord(const std::string& request, const std::string& data) {
    With([&](RelayState& s) { s.image[request] = data; });
}
std::optional<std::string> Relay::Record(const std::string& request) {
    return With([&](RelayState& s) -> std::optional<std::string> {
        auto it = s.image.find(request);
        if (it == s.image.end())
            return std::nullopt;
        return it->second;
    });
}
std::map<std::string, std::string> Relay::Image() {
    return With([](RelayState& s) { return s.image; });
}
void Relay::SetMonitorReply(const std::string& request, const std::string& data) {
    With([&](RelayState& s) { s.monitor[request] = data; });
}
void Relay::InjectFault(const Fault& fault) {
    With([&](RelayState& s) { s.faults.push_back(fault); });
}
void Relay::ClearFaults() {
    With([](RelayState& s) {
        s.faults.clear();
        s.resetAfter = -1;
    });
}
void Relay::ResetAfter(int requests) {
    With([&](RelayState& s) { s.resetAfter = requests; });
}
std::vector<std::string> Relay::Log() {
    return With([](RelayState& s) { return s.log; });
}
void Relay::ClearLog() {
    With([](RelayState& s) { s.log.clear(); });
}
int Relay::RequestCount() {
    return With([](RelayState& s) { return s.requests; });
}

} // namespace relayemu

// The emulated relay: a station on the far side of the link that checks each request frame and answers it the
// way the relays do, from a state that tests can read and set (station, firmware, model, password, run state,
// clock, settings, program image, monitor values) and with faults that tests can inject. It knows nothing of
// the transport: bytes go in, replies come out (RelayServer carries them over TCP or a pseudo-terminal).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/relay-emulator/RelayFrame.h"

namespace relayemu {

struct RelayClock {
    int year = 24; // 0-99
    int month = 1;
    int day = 1;
    int weekday = 1; // 0-6
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct RelayConfig {
    int station = 1;
    // "X.Y" or "X.YZ": the mode read reports X and Y, the 'V' settings read X, Y and Z.
    std::string firmware = "3.1";
    int modelCode = 0x10;
    // The relay's own brand letter (byte 4 of every reply).
    char brand = 'D';
    // Brand letters the relay takes in requests; empty means its own letter only.
    std::string acceptedBrands;
    // 0 = no password; else up to four hex digits.
    unsigned password = 0;
    bool running = false;
    // The relay's edit mode: ladder programs (QuarnLAD) or function blocks (QuarnFBD).
    bool ladderMode = false;
    // The error code a request with a foreign brand letter gets.
    char brandErrorCode = '9';
    // The running program answers the PWM reads ("BRP01", "BRP02") of the newer firmware in the long form:
    // the width in five digits (bytes 11-15), then the period in five (16-20), 24 bytes; else in the short
    // form: the period and the width in four digits each, 22 bytes.
    bool longPwmReplies = false;
};

enum class FaultKind {
    NoReply,     // the request is swallowed
    BadChecksum, // the reply's checksum characters are wrong
    ShortReply,  // the reply loses its last bytes
    ErrorCode,   // the relay answers with an error reply
    Delay,       // the reply leaves late, by the wall clock
    Reset,       // the relay resets: no reply, power-on state, partial input lost (a TCP client dropped)
    // The reply leaves in two parts, in an order the test sets rather than the clock: its head at once, the
    // rest when the next request comes on that line (before that request is answered) or when the test
    // releases it (RelayServer::ReleaseHeld). A reply that leaves after the PC gave up on it and sent again.
    Held,
    // The relay stalls with its reply: its head leaves at once, the rest and everything after it waits until
    // the test releases it (RelayServer::ReleaseHeld); the relay reads nothing more from that line meanwhile,
    // then answers what came in the order it came. A reply as late as the test needs, with no clock to race.
    Stalled,
};

struct Fault {
    FaultKind kind = FaultKind::NoReply;
    // Requests it applies to; -1 = until cleared.
    int count = 1;
    // Applies to requests whose letters and data (from byte 5) begin with this; empty = every request.
    std::string match;
    // ShortReply: bytes cut off (0 = half the reply); ErrorCode: the code byte (0 = '7'; kNulErrorCode = a
    // zero byte); Delay: milliseconds; Held and Stalled: the bytes of the reply's head that leave at once (0:
    // none).
    int param = 0;
};

// The ErrorCode parameter that makes the relay send a zero byte as its error code.
inline constexpr int kNulErrorCode = 0x100;

// How a reply's bytes after its head leave (FaultKind::Held, FaultKind::Stalled).
enum class Hold {
    None,             // with the head: the whole reply at once
    UntilNextRequest, // when the next request comes on the line, or the test releases them
    UntilReleased,    // when the test releases them; the relay reads nothing more from the line meanwhile
};

// What the transport sends for one request.
struct Outgoing {
    std::string bytes; // empty: silence
    int delayMs = 0;
    bool reset = false;
    // The reply's first headBytes leave at once, the rest as `hold` says.
    Hold hold = Hold::None;
    size_t headBytes = 0;
    // When the last byte of the request arrived; transports that pace bytes like a wire start from it.
    std::chrono::steady_clock::time_point received{};
    size_t requestLength = 0;
};

// A command handler's answer: an error code, or the data that follow the two reply letters (byte 7 on).
struct Reply {
    char error = 0;
    std::string data;
    static Reply Error(char code) {
        Reply r;
        r.error = code;
        return r;
    }
    static Reply Data(std::string d) {
        Reply r;
        r.data = std::move(d);
        return r;
    }
};

// How the relay's program runs and answers: set by the relay when it enters RUN.
struct RunnerSetup {
    // The relay keeps the image of firmware 2.5 and lower.
    bool olderFirmware = false;
    // RelayConfig::longPwmReplies.
    bool longPwmReplies = false;
    bool operator==(const RunnerSetup&) const = default;
};

// The relay's program in RUN: rebuilt from the records the relay keeps and evaluated scan by scan. The
// library knows no block kind; the program relay-emulator (and the tests) give the relay a runner that does
// (tools/relay-emulator/run). Every call comes with the relay's lock held.
class IProgramRunner {
public:
    virtual ~IProgramRunner() = default;
    // The relay entered RUN with these records (reply data by read request, as RelayState::image keeps
    // them), its firmware generation and reply forms in setup. A program that cannot be rebuilt runs nothing
    // (every output off), as a relay with a damaged program does.
    virtual void Start(const std::map<std::string, std::string>& image, const RunnerSetup& setup) = 0;
    virtual void Stop() = 0;
    // The program runs on up to `now`: one scan and timer tick per 400 ms passed.
    virtual void Advance(std::chrono::steady_clock::time_point now) = 0;
    // A monitor read ("CR" areas, "BR" block values, "HR" value tables) answered from the running program:
    // the reply data from byte 7, or nothing when the request is no read of the running program.
    virtual std::optional<std::string> Answer(const std::string& body) = 0;
    // Forcing ("CW"): the element (I01, X0A, M05, Z02 ...) is held on or off. False when the name is none of
    // the elements a relay can force. Held states outlast a Stop and apply to the next Start.
    virtual bool Force(const std::string& name, bool on) = 0;
    // The program was cleared for a Write: nothing stays held, the next program starts from its inputs as
    // wired.
    virtual void ReleaseForced() = 0;
};

// Everything the relay keeps. Command handlers work on it with the relay's lock held.
struct RelayState {
    RelayConfig config;
    bool unlocked = false;

    RelayClock clock;
    std::chrono::steady_clock::time_point clockSetAt = std::chrono::steady_clock::now();
    bool clockRuns = false;
    // Byte 7 of the clock read is '1' while the clock holds a valid time.
    bool clockValid = true;

    // The system settings as the "SR" reply carries them: language digit, then four setting digits.
    char language = '1';
    std::string systemDigits = "0000";
    // "SW" + selector settings: twelve hex characters per selector.
    std::map<char, std::string> selectorSettings;
    std::string swm = "0000000";
    // "SWN" fields from byte 8: mode, then three rules (start month, start week, end month, end week, third).
    std::string swn = "0"
                      "03010001"
                      "03211102"
                      "01101101";
    std::string expansion = "00";
    std::string stateDigits = "00";
    // Analog input settings per channel 1-15: gain (3 digits), offset sign, offset (2 digits).
    std::array<std::string, 16> analog;

    // The program image of the present edit mode: reply data by request (letters and data from byte 5), e.g.
    // "DRB001". Record writes fill it (RelayProgram.cpp), "CL" empties it. The other edit mode's program waits
    // in otherModeImage: records whose letters both editors use ("UW", "HW") stay apart per mode.
    std::map<std::string, std::string> image;
    std::map<std::string, std::string> otherModeImage;
    // An end record ("EW") came in since the program was last cleared.
    bool programEnded = false;
    // Monitor replies by request, e.g. "CRIFF", "BRC01": answered whatever the password.
    std::map<std::string, std::string> monitor;

    // RUN mode: the runner of the kept program (none: RUN evaluates nothing), whether it runs, the records it
    // was started with (a write while running is refused, a Write after Stop restarts it from the new
    // records), and the clock it runs on (the wall clock unless a test gives another).
    std::shared_ptr<IProgramRunner> runner;
    bool runnerStarted = false;
    std::map<std::string, std::string> runnerImage;
    RunnerSetup runnerSetup;
    std::function<std::chrono::steady_clock::time_point()> runClock;

    std::vector<Fault> faults;
    std::vector<std::string> log;
    int requests = 0;
    int resetAfter = -1;

    RelayClock CurrentClock() const;
    void SetClock(const RelayClock& c);
    bool Locked() const { return config.password != 0 && !unlocked; }
    char EditModeDigit() const { return config.ladderMode ? '0' : '1'; }
    // Switches the edit mode, bringing that mode's program in.
    void SetEditMode(bool ladder);
    // The state after a power cycle: locked again; run state, settings and the program image stay.
    void PowerOn();
};

// RUN mode around one request (RelayRun.cpp): the runner follows the run state and runs on to the relay's
// clock; then the answer of the running program to a monitor read, if it is one. A reply the monitor table
// holds for the request answers first, so scripted monitor replies keep working.
void SyncProgramRun(RelayState& st);
// A runner's clock: the steps of periodMs due from `last` up to `now` (at most maxSteps are run, the rest is
// skipped); `last` moves on by every step passed. The first call, or a clock gone back, only sets `last`.
long long DueRunSteps(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point& last,
                      bool& haveLast, int periodMs, long long maxSteps);
std::optional<std::string> ProgramRunAnswer(RelayState& st, const std::string& body);

using CommandHandler = std::function<Reply(RelayState&, const std::string& request)>;

struct RelayCommand {
    // The request's bytes from 5 begin with these.
    std::string letters;
    // Whole request length; -1 any.
    int requestLength = -1;
    // Whole reply length; 0 = as long as the data make it.
    int replyLength = 0;
    // Refused with '3' while a password is set and not given.
    bool needsUnlock = false;
    // Refused with '2' while the relay runs.
    bool refusedWhileRunning = false;
    // Answered whatever station the request addresses (the identity read).
    bool anyStation = false;
    CommandHandler handler;
};

class Relay {
public:
    explicit Relay(RelayConfig config = {});

    // Bytes from the line; one Outgoing per complete request (silence included).
    std::vector<Outgoing> Feed(const char* data, size_t size);
    // One complete frame, STX to ETX.
    Outgoing HandleFrame(const std::string& frame);
    // Forgets a frame half received.
    void DropPartialInput();

    // The state under the relay's lock.
    template <class F> auto With(F&& f) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return f(m_state);
    }

    void SetStation(int station);
    int Station();
    void SetFirmware(const std::string& version);
    void SetModelCode(int code);
    void SetPassword(unsigned password);
    bool Unlocked();
    void SetRunning(bool running);
    bool Running();
    void SetLadderMode(bool ladder);
    // RelayConfig::longPwmReplies; a running program answers in the new form from the next request on.
    void SetLongPwmReplies(bool longForm);
    void SetClock(const RelayClock& clock);
    void SetClockRuns(bool runs);
    RelayClock Clock();

    void SetRecord(const std::string& request, const std::string& data);
    std::optional<std::string> Record(const std::string& request);
    std::map<std::string, std::string> Image();
    void SetMonitorReply(const std::string& request, const std::string& data);

    void InjectFault(const Fault& fault);
    void ClearFaults();
    // After `requests` more requests the relay resets in the middle of whatever runs.
    void ResetAfter(int requests);

    // Requests and replies, oldest first, as FrameForLog shows them ("> " request, "< " reply).
    std::vector<std::string> Log();
    void ClearLog();
    int RequestCount();
    // Bytes the line brought that belonged to no request frame (noise, or bytes sent past a frame's end).
    size_t NoiseBytes() const { return m_noiseBytes.load(); }
    // A transport's bytes through its assembler: the complete frames, with the noise counted.
    std::vector<std::string> AddLineBytes(FrameAssembler& frames, const char* data, size_t size);

    // RUN mode (RelayRun.cpp): the runner of the kept program, and the clock it runs on.
    void SetProgramRunner(std::shared_ptr<IProgramRunner> runner);
    void SetRunClock(std::function<std::chrono::steady_clock::time_point()> clock);

    // Adds a command (or replaces one with the same letters and request length).
    void RegisterCommand(RelayCommand command);

private:
    Outgoing HandleLocked(const std::string& frame);
    const RelayCommand* FindCommand(const std::string& frame) const;
    std::string ErrorFrame(const std::string& request, char code) const;
    std::string ReplyFrame(const std::string& request, const std::string& data, int replyLength) const;
    void RegisterBuiltins();
    // The program records' writes and reads (RelayProgram.cpp).
    void RegisterProgramCommands();
    // The ladder program of ladder edit mode (RelayLadderImage.cpp).
    void RegisterLadderCommands();
    // Forcing and the reads the running program answers (RelayRun.cpp).
    void RegisterRunCommands();

    std::mutex m_mutex;
    RelayState m_state;
    std::vector<RelayCommand> m_commands;
    FrameAssembler m_assembler;
    std::atomic<size_t> m_noiseBytes{0};
};

} // namespace relayemu

// One monitor poll of the linked relay, as the monitor worker runs it: the relay's run state, the element
// areas, the function block states, the analog inputs, the timer and counter values and the value tables,
// read with the commands of the relay's firmware generation. The poll works on a plan the window thread made
// before the worker started (the blocks to read, the model's areas) and writes only its own result, which
// the window thread takes over once the worker has ended: the worker never touches the program, the view or
// a dialog. Every number a reply carries is checked before use: a field that lies beyond the reply, a
// character that is no digit, an element or block number outside its area are left out, never read past.
#pragma once

#include "common/link/WorkerLinkOwner.h"
#include "common/link/RelayProtocol.h"
#include "fbd/link/MonitorWorker.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fbd {

// A block the poll reads values for (what the window thread knows of it when the worker starts).
struct MonitorPlanBlock {
    std::string symbol; // B001, I01, Q02 ...
    int type = 0;       // block type code
    int mode = 0;
    int number = 0;  // timer, counter, PID, AR, DR, AS, MD, MX number
    int number2 = 0; // the second timer of a two-timer block
    int timeBase1 = 0, timeBase2 = 0;
    // Input pins whose source gives a value (bit n: pin n): their parameters come from the source, not from
    // the relay. A pin linked to a block that gives no value is not among them.
    unsigned valuedPins = 0;
};

struct MonitorResult;

struct MonitorPlan {
    float fFirmware = 3.0f;
    std::string strFirmwareText = "3.0"; // decides the Z area (above 1.65)
    bool bHasL = false, bHasShift = false, bHasPwm = false;
    int nStation = 1;
    std::vector<MonitorPlanBlock> blocks;
    // The older relay's poll, on the worker, once it has read the analog inputs, the times and the counts and
    // before it asks for the block records: marks anew each block's pins whose source gives a value with what
    // this poll read (valuedPins), so a source that has none now has its parameter read from the relay in
    // the same poll. It works on what the window thread handed it with the plan, never on the program.
    // Without it the marks the plan carries hold.
    std::function<void(const MonitorResult&, std::vector<MonitorPlanBlock>&)> markValuedPins;
};

// What a block shows after the poll.
struct MonitorBlockLive {
    bool bHasValue = false;
    int nValue = 0;
    // Timer values in the block's display units (seconds, or minutes), each with its flag: the first timer's,
    // and a two-timer block's second (read only when both reads answered).
    bool bHasTime = false, bHasTime2 = false;
    float fTime1 = 0, fTime2 = 0;
    bool bHasCount = false;
    int nCount = 0;
    float fWindow = 0; // counter's sampling window, seconds
    bool bHasCurValue = false;
    int nCurValue = 0; // DR, AS, MD, MX, PID, AR value
    int nPwmStage = 0, nPwmPeriod = 0, nPwmWidth = 0;
    // Parameters the older relay gave for a block ("DRB"): bit k of nParamMask says params[k] was read.
    // Timer: presets 1 and 2 (digits); counter: preset, or sampling time, on and off level; clock switch:
    // the six two-digit numbers P1-P6; comparator: the reference (hundredths).
    int nParamMask = 0;
    std::array<long long, 6> params{};
};

struct MonitorResult {
    // The poll read the run state and every area (a failed exchange ends it early: false).
    bool bComplete = false;
    // The relay was not in RUN: monitoring must end.
    bool bNotRunning = false;
    // An exchange of the poll failed (the exchange has posted its stop and message).
    bool bLinkFailed = false;
    // Element states by kind, element 1 first: I, X, Y (12), Q (8), M, N (63), Z (4).
    std::array<int, 12> I{}, X{}, Y{};
    std::array<int, 8> Q{};
    std::array<int, 63> M{}, N{};
    std::array<int, 4> Z{};
    bool bHasAnalog = false;
    std::array<float, 8> analog{}; // A01-A08, volts
    bool bHasAt = false, bHasAq = false;
    std::array<int, 4> at{}, aq{};
    std::map<std::string, MonitorBlockLive> blocks;
    // Block states of the "B" area, entry k the output of block k + 1.
    std::vector<int> blockStates;
    // The older relay's mode read before its block parameters: a password is set (no "DRB" was sent).
    bool bPasswordSet = false;
};

// Helpers of the reply fields, bounded by the reply's length (the bytes up to and with its ETX).
namespace monitorfields {
// Length of a reply: through its first ETX within room bytes, else 0.
int ReplyLength(const BYTE* pReply, int nRoom);
// The leading decimal digits of width characters at pos (as the C library's conversion reads them: a
// non-digit ends the number); -1 when the field lies beyond the reply or begins with no digit.
long long Number(const BYTE* pReply, int nLength, int nPos, int nWidth);
// A six-character value field that may carry a sign ("-00012"): the value, or nullopt-like -999999 failure
// (bOk false).
long long SignedNumber(const BYTE* pReply, int nLength, int nPos, int nWidth, bool& bOk);
// Four block states per hex digit, lowest bit first, from nDigits characters at nPos: a character that is
// no upper-case hex digit ('0'-'9', 'A'-'F') is skipped without using up four states. At most nMaxStates
// states are written.
std::vector<int> BlockStates(const BYTE* pReply, int nLength, int nPos, int nDigits, int nMaxStates);
// The element number a symbol names: after 'B' the decimal number, else the last two characters as hex;
// -1 when they are not.
int SymbolNumber(const std::string& symbol);
} // namespace monitorfields

// The poll with its own link owner: the exchange reads a monitoring, linked view at the plan's firmware,
// and its failure path (which on a worker only ever posts) reaches the main window through the poster.
class CMonitorPoll : public IMonitorView, private CWorkerLinkOwner {
public:
    using Poster = std::function<void(UINT, WPARAM, LPARAM)>;
    explicit CMonitorPoll(Poster post) : m_post(std::move(post)) {}

    // Window thread, before the worker starts.
    void Prepare(const MonitorPlan& plan);
    // Window thread, after the worker has ended.
    const MonitorResult& Result() const { return m_result; }

    // IMonitorView and ILinkOwner (worker thread)
    float GetFirmwareVersion() override { return m_plan.fFirmware; }
    void PollModuleStatus() override;
    void PollModuleStatusOld() override;

private:
    // The worker's link owner (a view that monitors a linked relay; nothing is shown from a worker): the plan's
    // station, the result's failure mark and the poster.
    void SetLinkFailed() override { m_result.bLinkFailed = true; }
    int GetDocStationId() override { return m_plan.nStation; }
    void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override;

    // One request: the letters and data from byte 5, sent as nCommand. The reply's length (0: failed, and
    // the poll ends; -1: a monitor read that failed, to be skipped).
    int Ask(const std::string& body, int nCommand);
    bool ReadArea(char area, int nCommand, int nCount, int* pStates);
    bool RunState();
    // The block values from the areas; bZeroBeyond: a "B" block beyond the block area reads 0 (newer relay),
    // else it keeps its value.
    void StoreBlockStates(int nMaxBlocks, bool bZeroBeyond);
    bool ReadValues(bool bOlder);
    bool ReadBlockParamsOld();

    Poster m_post;
    MonitorPlan m_plan;
    MonitorResult m_result;
    CRelayProtocol m_proto{RelayProgram::Fbd, this};
    BYTE m_reply[CRelayProtocol::kReplyRoom + 16] = {};
    std::vector<int> m_areaH, m_areaL, m_areaS, m_areaP;
};

} // namespace fbd

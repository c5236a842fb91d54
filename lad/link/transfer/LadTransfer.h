// The Write and Read passes of a ladder program (both firmware generations: relays of 2.5 and lower take the
// older image, read back into the older layout and converted as an old project file is), on the thread that runs them (the
// window thread: a failed exchange is reported by the exchange itself). The Write sends the image's frames in
// their order with the progress captions, then the password and the station number. The Read fills a scratch
// program the caller gives; a read that fails at any point leaves the caller to throw it away: the open
// project is never touched here.
#pragma once

#include "lad/link/image/LadImage.h"

#include "common/link/RelayProtocol.h"
#include "common/link/TransferProgress.h"

#include <array>
#include <functional>

namespace lad::transfer {

// Caption string ids of the progress window.
inline constexpr UINT kCaptionLines = 61594;
inline constexpr UINT kCaptionReadLines = 61606;
// A step that leaves the caption shown as it is (the Compare's lines of six cells).
inline constexpr UINT kKeepCaption = 0xFFFFFFFFu;

// The register of ReadExtras::sysRegs[0].
inline constexpr int kReadRegisterFirst = 208;

// What a Read brings besides the program's own members.
struct ReadExtras {
    int nFirmwareTenths = 0;         // not used yet
    std::array<int, 6> extSettings{}; // the "SRM" digits (element 3 not carried)
    std::array<int, 20> sysRegs{};    // data registers 208-227
    int nXrSetting = 0;
    int nErSetting = 0;
    int nRelayExpCount = 0; // the expansion groups the relay reports ("XR" byte 7)
    bool bWideLines = false;
};

class CLadTransfer {
public:
    explicit CLadTransfer(CRelayProtocol& protocol, ITransferProgress* pProgress = nullptr)
        : m_protocol(protocol), m_pProgress(pProgress) {}

    // Sends every frame of the program's image, then "PA" with the password and "IW" with the station. Above
    // firmware 3.0 the version is asked first ("SR" 'V') and refines the target's firmware text. False at the
    // first exchange that failed (nothing more is sent).
    bool Write(const CLadProgram& program, image::ImageTarget& target, int nPassword, int nStation);

    // Reads the relay's program into scratch (a fresh program of the relay's model): settings, lines, the used
    // entries of every table (usage: the used flags of the lines read), HMI pages, data registers, analog
    // outputs, system registers, glyphs and the closing settings. False at the first failed exchange.
    bool Read(CLadProgram& scratch, const image::ImageTarget& target,
              const std::function<image::BlockUsage(const CLadProgram&)>& usage, ReadExtras& extras);

    // Compare's read: every entry of every table the compare looks at, into a copy made by MakeCompareCopy
    // (of the HMI records only byte 1), and the 20 system registers. False at the first failed exchange.
    bool ReadForCompare(CLadProgram& copy, const image::ImageTarget& target, std::array<int, 20>& sysRegs);

    // Exchanges run by the last pass.
    int Exchanges() const { return m_nExchanges; }
    // The table entries and user glyphs the last pass filled from the relay's replies.
    const image::BlockUsage& EntriesRead() const { return m_entriesRead; }
    int GlyphsRead() const { return m_nGlyphsRead; }
    // The table entries whose record the last Write sent or began to send (an HMI page's among them).
    const image::BlockUsage& EntriesWritten() const { return m_entriesWritten; }
    // The firmware version the last Write read from "SR" 'V' (three digits, 3.12 for "312"); 0 when it asked
    // none or the reply held no three hexadecimal digits.
    float FirmwareRead() const { return m_fFirmwareRead; }

private:
    // The older relay's program in the older layout: its line frames, entries 1-15 of the timers, counters,
    // comparators, clock switches and HMI pages, the analog inputs (not for a compare), the PWM entry and the data
    // links by the model code. bCompare: of the HMI records only byte 1.
    bool ReadOlderProgram(CLadProgram& program, const image::ImageTarget& target, bool bCompare);
    bool ReadOlderEntries(CLadProgram& program, LadTable table, char cLetter, int nCount, int nCommand,
                          UINT nCaption, bool bPageText);
    bool ReadAnalogInputs(CLadProgram& program, const image::ImageTarget& target, int nCommand);
    bool ReadGlyphs(CLadProgram& program, int nCount);
    bool ReadSystemSettings(CLadProgram& program);
    bool ReadExpansion(CLadProgram& program, ReadExtras& extras);
    bool ReadLines(CLadProgram& program, UINT nCaption);
    bool ReadSystemRegisters(std::array<int, 20>& sysRegs);
    bool ReadDataRegisters(CLadProgram& program);
    bool ReadAnalogOutputs(CLadProgram& program);
    // nBarEnd: the bar's end for the step, 0 for the table's entry count.
    bool ReadEntries(CLadProgram& program, LadTable table, const char* letters, int nCommand, UINT nCaption,
                     const image::BlockUsage* pUsed, int nBarEnd = 0);
    // One exchange; its reply in m_reply. False on failure: a frame counts only when its own reply came (a
    // settled result ends the pass with the exchange's "Communication Error!!!").
    bool Exchange(BYTE* pRequest, int nCommand);
    bool Send(const image::ImageFrame& frame);
    bool Request(const std::string& letters, int nLength, int nCommand);
    void Progress(UINT nCaption, int nPos, int nRange);

    CRelayProtocol& m_protocol;
    ITransferProgress* m_pProgress;
    BYTE m_reply[CRelayProtocol::kReplyRoom] = {};
    int m_nExchanges = 0;
    image::BlockUsage m_entriesRead;
    image::BlockUsage m_entriesWritten;
    int m_nGlyphsRead = 0;
    int m_nBarPos = 0; // the bar's position as last set: a step that leaves it passes it on
    float m_fFirmwareRead = 0.0f;
};

} // namespace lad::transfer

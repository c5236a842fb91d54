#include "lad/link/transfer/LadTransfer.h"

#include "lad/link/image/LadImageOld.h"

#include "common/HexDigits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace lad::transfer {

namespace {

using image::ImageFrame;

// The Write's groups in sending order, as the progress window shows them: before each group its caption and
// the bar's end, before each of its entries (also one that is skipped, holding its defaults or unused) the
// bar's position at the entry's number. A group of no numbered entries sends its frames (`nFrames` of them
// at most) with the position as it was; one without a caption leaves the window as it was.
struct WriteGroup {
    UINT nCaption = 0; // 0: the window stays as it was
    int nEnd = 0;
    int nFirst = 1, nLast = 0; // the entries' numbers; none when nLast < nFirst
    LadTable table = LadTable::None;
    int nCommand = 0; // the frames' command where the group has no table; 0: any
    int nFrames = 0;  // a group without entries: how many frames it sends
    bool Owns(const ImageFrame& f) const {
        return table != LadTable::None ? f.table == table : (nCommand == 0 || f.nCommand == nCommand);
    }
};

std::vector<WriteGroup> WriteGroupsOf(const image::ImageTarget& target, bool bOlder, bool bWide) {
    std::vector<WriteGroup> groups;
    auto table = [&](LadTable t, UINT nCaption, int nEnd, int nCount) {
        if (image::ModelKeepsTable(t, target.nModelCode))
            groups.push_back({nCaption, nEnd, 1, nCount, t});
    };
    const int lineFrames = bOlder ? image::kOldLineFrames : bWide ? 50 : 75;
    const int lineCommand = bOlder ? image::kCmdOldLines : bWide ? image::kCmdLines6 : image::kCmdLines4;
    groups.push_back({kCaptionLines, lineFrames, 1, lineFrames, LadTable::None, lineCommand});
    // The older relay keeps 15 entries of these kinds, the newer 31.
    constexpr std::pair<LadTable, UINT> kFirstKinds[] = {{LadTable::T, 61595}, {LadTable::C, 61596},
                                                         {LadTable::G, 61597}, {LadTable::R, 61598},
                                                         {LadTable::H, 61599}};
    const int entries = bOlder ? image::kOldTableEntries : 31;
    for (const auto& [t, nCaption] : kFirstKinds)
        table(t, nCaption, entries, entries);
    const int channels = image::AnalogChannels(target);
    table(LadTable::A, 61600, channels, channels);
    table(LadTable::P, 61601, bOlder ? 1 : 2, bOlder ? 1 : 2);
    table(LadTable::L, 61602, 8, 8);
    if (bOlder) {
        groups.push_back({61605, 40, 0, image::kOldGlyphs - 1, LadTable::None, image::kCmdOldGlyph});
        return groups;
    }
    // The newer relay's later kinds: table, caption, bar end, entries (some ends are below the count: the bar
    // then stays full).
    struct LaterKind {
        LadTable t;
        UINT nCaption;
        int nEnd, nCount;
    };
    constexpr LaterKind kLaterKinds[] = {
        {LadTable::MU, 61703, 14, 15}, {LadTable::Shift, 61672, 1, 1}, {LadTable::AS, 61673, 15, 31},
        {LadTable::MD, 61674, 31, 31}, {LadTable::PI, 61676, 15, 15},  {LadTable::MX, 61675, 15, 15},
        {LadTable::AR, 61677, 15, 15}, {LadTable::DR, 61678, 240, 240},
    };
    for (const LaterKind& k : kLaterKinds)
        table(k.t, k.nCaption, k.nEnd, k.nCount);
    // The data register values 208-227, the position left where it was.
    groups.push_back({61678, 60, 1, 0, LadTable::None, image::kCmdDataRegs, 5});
    groups.push_back({61680, 1, 1, 1, LadTable::None, image::kCmdAnalogOut});
    // The values 212-215 again and the end of the program, under the window as it was.
    groups.push_back({0, 0, 1, 0, LadTable::None, 0, 2});
    groups.push_back({61605, 40, 0, kUserGlyphs - 1, LadTable::None, image::kCmdGlyph});
    return groups;
}

// The Read's table steps: table, request letters, command, caption.
struct ReadStep {
    LadTable table;
    const char* letters;
    int nCommand;
    UINT nCaption;
    int nModelBit;   // 0: always
    int nBarEnd = 0; // the bar's end; 0: the table's entry count
};

constexpr ReadStep kReadSteps[] = {
    {LadTable::T, "FRT", 83, 61607, 0},       {LadTable::C, "FRC", 84, 61608, 0},
    {LadTable::G, "FRG", 86, 61609, 0},       {LadTable::R, "FRR", 87, 61610, 0},
    {LadTable::H, "FRH", 89, 61611, 0},       {LadTable::A, "AR", 61, 61612, 0},
    {LadTable::P, "FRP", 90, 61613, 0x04},    {LadTable::L, "FRL", 91, 61614, 0x20},
    {LadTable::MU, "GRMU", 142, 61704, 0x20}, {LadTable::Shift, "FRS", 97, 61664, 0},
    {LadTable::AS, "GRAS", 98, 61665, 0, 30}, {LadTable::MD, "GRMD", 98, 61666, 0, 30},
    {LadTable::PI, "GRPI", 99, 61668, 0},     {LadTable::MX, "GRMX", 100, 61669, 0},
    {LadTable::AR, "GRAR", 101, 61667, 0},
};

int DigitAt(const BYTE* r, int i) {
    return r[i] - '0';
}

// The older tables a read fills, with their request letters, command and caption.
struct OlderStep {
    LadTable table;
    char letter;
    int nCommand;
    UINT nCaption;
    int nModelBit;
};
constexpr OlderStep kOlderSteps[] = {
    {LadTable::T, 'T', 103, 61607, 0},         {LadTable::C, 'C', 104, 61608, 0},
    {LadTable::G, 'G', 105, 61609, 0},         {LadTable::R, 'R', 106, 61610, 0},
    {LadTable::H, 'H', 107, 61611, 0},         {LadTable::P, 'P', 109, 61613, kModelBitPwm},
    {LadTable::L, 'L', 110, 61614, kModelBitLink},
};

} // namespace

void CLadTransfer::Progress(UINT nCaption, int nPos, int nRange) {
    if (m_pProgress == nullptr || nCaption == 0)
        return;
    m_nBarPos = nPos;
    CString caption;
    if (nCaption != kKeepCaption && !caption.LoadString(nCaption))
        caption.Format("%u", nCaption);
    m_pProgress->ShowProgress(caption, nPos, nRange);
}

bool CLadTransfer::Exchange(BYTE* pRequest, int nCommand) {
    std::memset(m_reply, 0, sizeof m_reply);
    ++m_nExchanges;
    const int result = m_protocol.SendCommand(pRequest, nCommand, m_reply, CRelayProtocol::kReplyRoom);
    if (result == CRelayProtocol::kFailed)
        return false;
    if (result == CRelayProtocol::kReplyOk)
        return true;
    // Settled: the station probe found the relay again, but this frame's reply never came. A record may not
    // have reached the relay and a read has nothing to decode: the pass ends as at any failed exchange.
    m_protocol.ReportNoReply();
    return false;
}

bool CLadTransfer::Send(const ImageFrame& frame) {
    BYTE request[256] = {};
    std::memcpy(request, frame.bytes.data(), std::min(frame.bytes.size(), sizeof request));
    return Exchange(request, frame.nCommand);
}

bool CLadTransfer::Request(const std::string& letters, int nLength, int nCommand) {
    std::string frame((size_t)nLength, '0');
    char head[8];
    std::snprintf(head, sizeof head, "%02d", g_nStationId.load() % 100);
    frame[0] = 0x02, frame[1] = '?', frame[2] = head[0], frame[3] = head[1];
    frame[4] = CRelayProtocol::GetBrandLetter();
    frame.replace(5, letters.size(), letters);
    image::SealFrame(frame);
    BYTE request[64] = {};
    std::memcpy(request, frame.data(), std::min(frame.size(), sizeof request));
    return Exchange(request, nCommand);
}

bool CLadTransfer::Write(const CLadProgram& program, image::ImageTarget& target, int nPassword, int nStation) {
    m_nExchanges = 0;
    m_nBarPos = 0;
    m_fFirmwareRead = 0.0f;
    m_entriesWritten = image::BlockUsage();
    target.nStation = g_nStationId;
    target.cBrand = CRelayProtocol::GetBrandLetter();
    BYTE request[CRelayProtocol::kReplyRoom] = {};
    const bool older = image::TakesOlderImage(target.strFirmware);
    if (!older && target.Firmware() > 3.0005f) {
        m_protocol.BuildSrSelectFrame(request, 'V');
        if (!Exchange(request, m_protocol.SrVCommand()))
            return false;
        char text[16];
        const int v[3] = {HexDigitValue(char(m_reply[8])), HexDigitValue(char(m_reply[9])),
                          HexDigitValue(char(m_reply[10]))};
        if (v[0] >= 0 && v[1] >= 0 && v[2] >= 0) {
            std::snprintf(text, sizeof text, "%d.%d%d", v[0], v[1], v[2]);
            target.strFirmware = text;
            m_fFirmwareRead = (float)v[0] + (float)v[1] * 0.1f + (float)v[2] * 0.01f;
        }
    }
    const std::vector<ImageFrame> frames = older ? image::CLadOldImageWriter(program, target).BuildAll()
                                                 : image::CLadImageWriter(program, target).BuildAll();
    const bool wide = program.m_nLineBytes == kWideLineBytes;
    size_t next = 0;
    UINT shown = 0;
    int shownEnd = 0;
    for (const WriteGroup& g : WriteGroupsOf(target, older, wide)) {
        if (g.nCaption != 0) {
            shown = g.nCaption;
            shownEnd = g.nEnd;
            Progress(shown, m_nBarPos, shownEnd);
        }
        if (g.nLast < g.nFirst) {
            for (int k = 0; k < g.nFrames && next < frames.size() && g.Owns(frames[next]); ++k, ++next) {
                Progress(shown, m_nBarPos, shownEnd);
                if (!Send(frames[next]))
                    return false;
            }
            continue;
        }
        for (int n = g.nFirst; n <= g.nLast; ++n) {
            Progress(shown, n, shownEnd);
            for (; next < frames.size() && g.Owns(frames[next]) && frames[next].nEntry == n; ++next) {
                m_entriesWritten.Set(frames[next].table, n);
                if (!Send(frames[next]))
                    return false;
            }
        }
    }
    // Every frame belongs to a group; one that did not would still go out, under the window as it is.
    for (; next < frames.size(); ++next)
        if (!Send(frames[next]))
            return false;
    m_protocol.BuildPasswordFrame(request, nPassword);
    const bool passwordSent = Exchange(request, 7);
    std::memset(request, 0, sizeof request);
    if (!passwordSent)
        return false;
    m_protocol.BuildIdWriteFrame(request, 0, nStation);
    return Exchange(request, 1);
}

bool CLadTransfer::ReadLines(CLadProgram& program, UINT nCaption) {
    const std::string_view reply(reinterpret_cast<const char*>(m_reply), sizeof m_reply);
    const bool wide = program.m_nLineBytes == kWideLineBytes;
    const int frames = wide ? 50 : 75;
    for (int k = 1; k <= frames; ++k) {
        Progress(nCaption, k, frames);
        // k is 1-75: two digits. The room covers any int, so the format never cuts.
        char letters[16];
        std::snprintf(letters, sizeof letters, "%cR%02d", wide ? 'l' : 'L', k);
        if (!Request(letters, 12, wide ? 147 : 82))
            return false;
        if (k == 1) {
            std::memset(program.m_cells, 0, sizeof program.m_cells);
            std::memset(program.m_links, 0, sizeof program.m_links);
        }
        image::DecodeLineFrame(reply, k, program.m_nLineBytes, program.m_cells, program.m_links);
    }
    return true;
}

bool CLadTransfer::ReadEntries(CLadProgram& program, LadTable table, const char* letters, int nCommand,
                               UINT nCaption, const image::BlockUsage* pUsed, int nBarEnd) {
    const std::string_view reply(reinterpret_cast<const char*>(m_reply), sizeof m_reply);
    const int count = image::TableEntries(table);
    const int barEnd = nBarEnd > 0 ? nBarEnd : count;
    // The step's caption and range come up before its first entry, even when no entry of it is asked; the
    // position moves only with the entries read.
    Progress(nCaption, m_nBarPos, barEnd);
    for (int n = 1; n <= count; ++n) {
        if (pUsed && !pUsed->Used(table, n))
            continue;
        Progress(nCaption, n, barEnd);
        char request[12];
        std::snprintf(request, sizeof request, "%s%02X", letters, n);
        if (!Request(request, (int)std::strlen(request) + 8, nCommand))
            return false;
        image::DecodeEntry(reply, table, n, program);
        m_entriesRead.Set(table, n);
    }
    return true;
}

bool CLadTransfer::ReadDataRegisters(CLadProgram& program) {
    const std::string_view reply(reinterpret_cast<const char*>(m_reply), sizeof m_reply);
    for (int first = 1; first <= 225; first += 16) {
        Progress(61679, first / 16 + 1, 15);
        char letters[12];
        std::snprintf(letters, sizeof letters, "PRDR%02X10", first);
        if (!Request(letters, 16, 128))
            return false;
        BYTE* slots[16];
        for (int k = 0; k < 16; ++k) {
            BYTE* e = image::EntryBytes(program, LadTable::DR, first + k);
            slots[k] = e ? e + 1 : nullptr;
        }
        image::DecodeValueSlots(reply, 16, slots);
        for (int k = 0; k < 16; ++k)
            m_entriesRead.Set(LadTable::DR, first + k);
    }
    return true;
}

bool CLadTransfer::ReadAnalogOutputs(CLadProgram& program) {
    const std::string_view reply(reinterpret_cast<const char*>(m_reply), sizeof m_reply);
    Progress(61681, 1, 1);
    if (!Request("PRAQ0104", 16, 130))
        return false;
    BYTE* aq[4];
    for (int c = 0; c < 4; ++c)
        aq[c] = image::EntryBytes(program, LadTable::AQ, c + 1) + 1;
    image::DecodeValueSlots(reply, 4, aq);
    for (int c = 1; c <= 4; ++c)
        m_entriesRead.Set(LadTable::AQ, c);
    return true;
}

bool CLadTransfer::ReadSystemRegisters(std::array<int, 20>& sysRegs) {
    const std::string_view reply(reinterpret_cast<const char*>(m_reply), sizeof m_reply);
    // The registers' frames set the bar's end and leave its position where the step before put it.
    for (int i = 0; i < 5; ++i) {
        Progress(61678, m_nBarPos, 40);
        char letters[12];
        std::snprintf(letters, sizeof letters, "HRDR%02X04", 208 + 4 * i);
        if (!Request(letters, 16, 139))
            return false;
        const auto values = image::DecodeSystemRegisters(reply);
        for (int k = 0; k < 4; ++k)
            sysRegs[(size_t)(4 * i + k)] = values[(size_t)k];
    }
    return true;
}

bool CLadTransfer::ReadForCompare(CLadProgram& copy, const image::ImageTarget& target, std::array<int, 20>& sysRegs) {
    m_nExchanges = 0;
    m_entriesRead = image::BlockUsage();
    m_nGlyphsRead = 0;
    if (image::TakesOlderImage(target.strFirmware)) {
        // The older relay keeps no registers: they stay as the copy has them.
        if (!ReadOlderProgram(copy, target, true))
            return false;
        image::FinishOlderRead(copy, target.nModelCode & kModelBitPwm, target.nModelCode & kModelBitLink);
        return true;
    }
    // Lines of six cells are read under the caption the window shows.
    if (!ReadLines(copy, copy.m_nLineBytes == kWideLineBytes ? kKeepCaption : kCaptionReadLines))
        return false;
    static constexpr ReadStep kSteps[] = {
        {LadTable::T, "FRT", 83, 61607, 0, 50},   {LadTable::C, "FRC", 84, 61608, 0},
        {LadTable::G, "FRG", 86, 61609, 0},       {LadTable::R, "FRR", 87, 61610, 0},
        {LadTable::H, "FRH", 89, 61611, 0},       {LadTable::AS, "GRAS", 98, 61665, 0, 30},
        {LadTable::MD, "GRMD", 98, 61666, 0, 30}, {LadTable::MX, "GRMX", 100, 61669, 0},
    };
    static constexpr ReadStep kLaterSteps[] = {
        {LadTable::AR, "GRAR", 101, 61667, 0},   {LadTable::PI, "GRPI", 99, 61668, 0},
        {LadTable::Shift, "FRS", 97, 61664, 0},
    };
    static constexpr ReadStep kModelSteps[] = {
        {LadTable::P, "FRP", 90, 61613, 0x04}, {LadTable::L, "FRL", 91, 61614, 0x20},
        {LadTable::MU, "GRMU", 142, 61704, 0x20},
    };
    // The HMI records: only byte 1 of the entry is the compare's; the page text stays the copy's.
    auto readSteps = [&](const ReadStep* steps, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const ReadStep& s = steps[i];
            if (s.nModelBit != 0 && !(target.nModelCode & s.nModelBit))
                continue;
            BYTE pages[kHmiPages][kHmiPageBytes];
            if (s.table == LadTable::H)
                std::memcpy(pages, copy.m_hmiPages, sizeof pages);
            if (!ReadEntries(copy, s.table, s.letters, s.nCommand, s.nCaption, nullptr, s.nBarEnd))
                return false;
            if (s.table == LadTable::H)
                std::memcpy(copy.m_hmiPages, pages, sizeof pages);
        }
        return true;
    };
    if (!readSteps(kSteps, std::size(kSteps)) || !ReadAnalogOutputs(copy) || !ReadSystemRegisters(sysRegs) ||
        !readSteps(kLaterSteps, std::size(kLaterSteps)) || !ReadDataRegisters(copy) ||
        !readSteps(kModelSteps, std::size(kModelSteps)))
        return false;
    return true;
}

bool CLadTransfer::Read(CLadProgram& scratch, const image::ImageTarget& target,
                        const std::function<image::BlockUsage(const CLadProgram&)>& usage, ReadExtras& extras) {
    m_nExchanges = 0;
    m_entriesRead = image::BlockUsage();
    m_nGlyphsRead = 0;
    BYTE request[CRelayProtocol::kReplyRoom] = {};
    if (image::TakesOlderImage(target.strFirmware)) {
        // Four-cell lines only; no settings read before the lines.
        extras.bWideLines = false;
        scratch.m_bWideLines = 0;
        scratch.SetGridGeometry();
        return ReadOlderProgram(scratch, target, false) && ReadGlyphs(scratch, image::kOldGlyphs) && ReadSystemSettings(scratch) &&
               ReadExpansion(scratch, extras) && (image::FinishOlderRead(scratch, target.nModelCode & kModelBitPwm, target.nModelCode & kModelBitLink), true);
    }

    // Settings: the line width first, it decides the line frames.
    m_protocol.BuildSrmFrame(request);
    if (!Exchange(request, m_protocol.SrmCommand()))
        return false;
    auto takeSrm = [&] {
        extras.extSettings[0] = DigitAt(m_reply, 8);
        extras.extSettings[1] = DigitAt(m_reply, 9);
        extras.extSettings[2] = DigitAt(m_reply, 10);
        extras.extSettings[4] = DigitAt(m_reply, 12) * 10 + DigitAt(m_reply, 13);
        extras.extSettings[5] = DigitAt(m_reply, 14);
    };
    takeSrm();
    extras.bWideLines = DigitAt(m_reply, 11) == 1;
    scratch.m_bWideLines = extras.bWideLines ? 1 : 0;
    scratch.SetGridGeometry();

    // Lines.
    if (!ReadLines(scratch, kCaptionReadLines))
        return false;
    const image::BlockUsage used = usage ? usage(scratch) : image::BlockUsage::All();

    // Table entries.
    for (const ReadStep& s : kReadSteps) {
        if (s.nModelBit != 0 && !(target.nModelCode & s.nModelBit))
            continue;
        if (s.table != LadTable::A) {
            const bool always = s.table == LadTable::H;
            if (!ReadEntries(scratch, s.table, s.letters, s.nCommand, s.nCaption, always ? nullptr : &used,
                             s.nBarEnd))
                return false;
            continue;
        }
        if (!ReadAnalogInputs(scratch, target, s.nCommand))
            return false;
    }

    if (!ReadDataRegisters(scratch) || !ReadAnalogOutputs(scratch))
        return false;
    std::array<int, 20> regs{};
    if (!ReadSystemRegisters(regs))
        return false;
    extras.sysRegs = regs;
    if (!ReadGlyphs(scratch, kUserGlyphs))
        return false;

    // The closing settings.
    if (!ReadSystemSettings(scratch))
        return false;
    m_protocol.BuildSrmFrame(request);
    if (!Exchange(request, m_protocol.SrmCommand()))
        return false;
    takeSrm();
    // The daylight-saving mode and the user's rule ("SRN"), in the stored order.
    DstSettings dst;
    dst.nMode = scratch.m_nDstMode;
    dst.rules[2] = DstRule::FromStored(scratch.m_dstRuleUser);
    m_protocol.BuildSrnFrame(request);
    if (!Exchange(request, 95))
        return false;
    CRelayProtocol::DecodeSrnReply(m_reply, dst);
    scratch.m_nDstMode = dst.nMode;
    dst.rules[2].ToStored(scratch.m_dstRuleUser);
    if (!ReadExpansion(scratch, extras))
        return false;
    m_protocol.BuildErrorReadFrame(request);
    if (!Exchange(request, 70))
        return false;
    extras.nErSetting = DigitAt(m_reply, 8);
    return true;
}

bool CLadTransfer::ReadOlderEntries(CLadProgram& program, LadTable table, char cLetter, int nCount, int nCommand,
                                    UINT nCaption, bool bPageText) {
    const std::string_view reply(reinterpret_cast<const char*>(m_reply), sizeof m_reply);
    for (int n = 1; n <= nCount; ++n) {
        Progress(nCaption, n, nCount);
        // n is 1-15: two hex digits. The room covers any int, so the format never cuts.
        char request[16];
        std::snprintf(request, sizeof request, "FR%c%02X", cLetter, n);
        if (!Request(request, 13, nCommand))
            return false;
        if (bPageText) {
            image::DecodeOldEntry(reply, table, n, program);
        } else {
            // The compare takes byte 1 of an HMI record only.
            BYTE page[kHmiPageBytes];
            std::memcpy(page, program.m_hmiPages[n], sizeof page);
            image::DecodeOldEntry(reply, table, n, program);
            std::memcpy(program.m_hmiPages[n], page, sizeof page);
        }
        m_entriesRead.Set(table, n);
    }
    return true;
}

bool CLadTransfer::ReadOlderProgram(CLadProgram& program, const image::ImageTarget& target, bool bCompare) {
    const std::string_view reply(reinterpret_cast<const char*>(m_reply), sizeof m_reply);
    constexpr int kOldPlaneBytes = image::kOldGridLines * image::kOldLineBytes;
    for (int k = 1; k <= image::kOldLineFrames; ++k) {
        Progress(kCaptionReadLines, k, image::kOldLineFrames);
        char letters[16];
        std::snprintf(letters, sizeof letters, "LR%02d", k);
        if (!Request(letters, 12, 102))
            return false;
        if (k == 1) {
            std::memset(program.m_cells, ' ', kOldPlaneBytes);
            std::memset(program.m_links, 0, kOldPlaneBytes);
        }
        image::DecodeOldLineFrame(reply, k, program.m_cells, program.m_links);
    }
    for (const OlderStep& s : kOlderSteps) {
        if (s.nModelBit != 0 && !(target.nModelCode & s.nModelBit))
            continue;
        if (!ReadOlderEntries(program, s.table, s.letter, image::OldTableEntries(s.table), s.nCommand, s.nCaption,
                              !(bCompare && s.table == LadTable::H)))
            return false;
        // The older record carries a comparator's mode alone: a Read gives the entry that mode and no option (the
        // compare keeps the copy's own low nibble, so that what was written compares equal).
        if (s.table == LadTable::G && !bCompare)
            for (int n = 1; n <= image::OldTableEntries(LadTable::G); ++n)
                if (BYTE* e = image::EntryBytes(program, LadTable::G, n); e && m_entriesRead.Used(LadTable::G, n))
                    e[1] &= 0xF0;
        // The Read asks the analog inputs after the HMI pages (they are no part of a compare).
        if (s.table == LadTable::H && !bCompare && !ReadAnalogInputs(program, target, 108))
            return false;
    }
    return true;
}

bool CLadTransfer::ReadAnalogInputs(CLadProgram& program, const image::ImageTarget& target, int nCommand) {
    const std::string_view reply(reinterpret_cast<const char*>(m_reply), sizeof m_reply);
    const int channels = (float)std::atof(target.strFirmware.GetString()) > 1.6f ? 8 : 4;
    for (int n = 1; n <= channels; ++n) {
        Progress(61612, n, channels);
        char letters[12];
        std::snprintf(letters, sizeof letters, "AR%X", n);
        if (!Request(letters, 11, nCommand))
            return false;
        image::DecodeEntry(reply, LadTable::A, n, program);
    }
    for (int n = channels + 1; n <= 8; ++n) {
        BYTE* e = image::EntryBytes(program, LadTable::A, n);
        e[1] = 0, e[2] = 0x10, e[3] = 0, e[4] = 0;
    }
    for (int n = 1; n <= 8; ++n)
        m_entriesRead.Set(LadTable::A, n);
    return true;
}

bool CLadTransfer::ReadGlyphs(CLadProgram& program, int nCount) {
    const std::string_view reply(reinterpret_cast<const char*>(m_reply), sizeof m_reply);
    for (int g = 0; g < nCount; ++g) {
        // The bar stands at the glyph's number, 0 for the first.
        Progress(61615, g, nCount);
        // The number is two hex digits; the room covers any int, so the format never cuts.
        char letters[16];
        std::snprintf(letters, sizeof letters, "UR%02X", g + 5);
        if (!Request(letters, 12, 64))
            return false;
        image::DecodeGlyphReply(reply, program.m_tbl60x32[g]);
        m_nGlyphsRead = g + 1;
    }
    return true;
}

bool CLadTransfer::ReadSystemSettings(CLadProgram& program) {
    BYTE request[CRelayProtocol::kReplyRoom] = {};
    m_protocol.BuildSrFrame(request);
    if (!Exchange(request, 59))
        return false;
    program.m_sysSettings[3] = DigitAt(m_reply, 9);
    program.m_sysSettings[1] = DigitAt(m_reply, 10);
    program.m_sysSettings[2] = DigitAt(m_reply, 11);
    program.m_sysSettings[4] = DigitAt(m_reply, 12);
    return true;
}

bool CLadTransfer::ReadExpansion(CLadProgram& program, ReadExtras& extras) {
    BYTE request[CRelayProtocol::kReplyRoom] = {};
    m_protocol.BuildXrFrame(request);
    if (!Exchange(request, 68))
        return false;
    program.m_sysSettings[6] = DigitAt(m_reply, 7);
    extras.nRelayExpCount = DigitAt(m_reply, 7);
    extras.nXrSetting = DigitAt(m_reply, 8);
    program.m_sysSettings[5] = extras.nXrSetting % 2;
    program.m_sysSettings[0] = extras.nXrSetting / 2;
    return true;
}

} // namespace lad::transfer

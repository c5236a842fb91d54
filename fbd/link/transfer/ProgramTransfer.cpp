/*
 * Moves a whole program between the project and a relay, one request/reply exchange at a time.
 * Write sends the records of a program image in order and feeds the progress window phase by
 * phase. Read picks the newer or older sequence of requests; each sequence checks the fields of
 * every reply and hands the reply to one CProgramImageReader, then shares ReadTail for the analog
 * channels, glyphs and SR settings. After that the reader places the blocks and resolves the
 * sources. Every exchange overwrites m_reply, so a reply must be decoded before the next request
 * goes out; a damaged record ends the read through DataError, which sets m_strError.
 */
#include "fbd/link/transfer/ProgramTransfer.h"

#include "fbd/link/image/ProgramImageReader.h"

#include "common/HexDigits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fbd::transfer {

using image::CProgramImageReader;
using image::ImageFrame;
using image::ReadResult;

namespace {

bool Digit(BYTE c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Bytes 5 and 6 are the record's letters and byte 7 its area, so a record shorter than 8 bytes has
// no caption. Only "OW" looks at the area: "OW" with 'M' gives "Write M Coils", and an area letter
// outside the list gives null.
const char* WriteCaptionOf(const ImageFrame& frame) {
    const std::string& b = frame.bytes;
    if (b.size() < 8)
        return nullptr;
    const std::string letters = b.substr(5, 2);
    if (letters == "DW")
        return "Write Blocks";
    if (letters == "PW")
        return "Write Q Coils";
    if (letters == "UW")
        return "Write Editabel Character Points";
    if (letters != "OW")
        return nullptr;
    switch (b[7]) {
        case 'Q':
            return "Write Q Coils";
        case 'M':
            return "Write M Coils";
        case 'N':
            return "Write N Coils";
        case 'Y':
            return "Write Y Coils";
        case 'L':
            return "Write L Coils";
        case 'H':
            return "Write H Coils";
        case 'P':
            return "Write P Coils";
        case 'S':
            return "Write S Coils";
        default:
            return nullptr;
    }
}

namespace {

// The progress phase of a record: its letters, and for a coil its area ("DW", "PW", "OWQ", "UW"); empty for
// the records that show no progress.
std::string WritePhaseOf(const ImageFrame& frame) {
    // A record with no caption starts no phase, so it neither resets nor advances the progress
    // count.
    if (WriteCaptionOf(frame) == nullptr)
        return std::string();
    const std::string letters = frame.bytes.substr(5, 2);
    // Coil records are told apart by area so that each area gets its own count: "OW" with 'Q' is
    // "OWQ", with 'M' "OWM".
    return letters == "OW" ? letters + frame.bytes[7] : letters;
}

} // namespace

// A transfer may run without a progress window, and a record without a caption shows nothing.
void CProgramTransfer::Progress(const char* pszCaption, int nPos, int nRange) {
    if (m_pProgress != nullptr && pszCaption != nullptr)
        m_pProgress->ShowProgress(CString(pszCaption), nPos, nRange);
}

int CProgramTransfer::Exchange(BYTE* pRequest, int nCommand) {
    // Cleared first so that the search for the ETX never finds a byte left from an earlier, longer
    // reply.
    std::memset(m_reply, 0, sizeof m_reply);
    const int result = m_protocol.SendCommand(pRequest, nCommand, m_reply, CRelayProtocol::kReplyRoom);
    if (result == CRelayProtocol::kFailed)
        return 0;
    int length = 0;
    // The length runs through the first ETX (0x03); a reply with none in the room gives 0, which
    // callers treat like a failed exchange.
    for (int i = 0; i < CRelayProtocol::kReplyRoom && length == 0; ++i)
        if (m_reply[i] == 0x03)
            length = i + 1;
    // The exchange also answers "settled" when the relay was still there after a reply it could not take
    // (cut off, garbled, missing): only a whole reply with a right checksum goes on. Anything else ends the
    // transfer with the exchange's message, as any failed exchange does.
    if (result != CRelayProtocol::kReplyOk && !ReplyIntact(length)) {
        m_protocol.ReportNoReply();
        return 0;
    }
    return length;
}

bool CProgramTransfer::ReplyIntact(int nLength) const {
    // A reply starts with STX (0x02) and '#', and its last three bytes are two checksum digits and
    // the ETX, so six bytes is the shortest that can hold anything.
    if (nLength < 6 || m_reply[0] != 0x02 || m_reply[1] != '#')
        return false;
    // The checksum is the sum of every byte before the two digits, written as two upper-case hex
    // digits of its low byte: a sum of 0x1A3 must be followed by 'A' and '3'.
    unsigned sum = 0;
    for (int i = 0; i < nLength - 3; ++i)
        sum += m_reply[i];
    const char hex[] = "0123456789ABCDEF";
    return m_reply[nLength - 3] == (BYTE)hex[(sum >> 4) & 0xF] && m_reply[nLength - 2] == (BYTE)hex[sum & 0xF];
}

void CProgramTransfer::BuildRequest(BYTE* pFrame, const char* pszBody, int nCommand) {
    const int length = m_protocol.RequestLength(nCommand);
    // The frame is all '0' first, so any field the body leaves out goes out as zeros; a negative
    // request length fills nothing.
    std::memset(pFrame, '0', (size_t)std::max(length, 0));
    const int station = g_nStationId.load();
    pFrame[0] = 0x02;
    pFrame[1] = '?';
    // The station goes out as its last two decimal digits: station 7 gives "07", station 123 gives
    // "23".
    pFrame[2] = BYTE('0' + (station / 10) % 10);
    pFrame[3] = BYTE('0' + station % 10);
    pFrame[4] = BYTE(CRelayProtocol::GetBrandLetter());
    const size_t n = std::strlen(pszBody);
    // The body, without its terminator, goes in only when it ends before the last three bytes; a
    // longer body is dropped whole and the frame stays '0' after the header.
    if (5 + (int)n <= length - 3)
        std::memcpy(pFrame + 5, pszBody, n);
    CRelayProtocol::AppendChecksum(pFrame, length);
}

// Returns false so that a read can end with return DataError(); the caller then shows this message
// instead of an exchange dialog.
bool CProgramTransfer::DataError() {
    m_strError = image::kModuleDataError;
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Write

bool CProgramTransfer::Write(const std::vector<ImageFrame>& frames) {
    // m_nSent counts only the records a reply came back for; a failed station or analog record is
    // not counted.
    m_nSent = 0;
    bool analogFailed = false;
    // The progress window runs each phase (blocks, analog outputs, each coil area, glyphs) from 0 over the
    // phase's own count. The analog outputs and the Q coils share their caption but not their count.
    std::string phase;
    int pos = 0, range = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const ImageFrame& f = frames[i];
        const std::string letters = f.bytes.size() >= 7 ? f.bytes.substr(5, 2) : std::string();
        if (const std::string p = WritePhaseOf(f); !p.empty()) {
            if (p != phase) {
                phase = p;
                pos = 0;
                range = 0;
                // The range is the unbroken run of records of this phase starting here: DW, DW,
                // DW, OWQ gives the blocks a range of 3. It is counted again only when the phase
                // changes.
                for (size_t j = i; j < frames.size() && WritePhaseOf(frames[j]) == p; ++j)
                    ++range;
            }
            Progress(WriteCaptionOf(f), pos++, range);
        }
        // Once one analog record has failed, the later analog records are not sent at all.
        if (letters == "AW" && analogFailed)
            continue;
        std::vector<BYTE> request(f.bytes.begin(), f.bytes.end());
        // The copy is padded with zeros to at least 256 bytes, so the buffer handed to the
        // exchange is never shorter than that, even for a short record.
        request.resize(std::max<size_t>(request.size(), 256), 0);
        if (Exchange(request.data(), f.nCommand) == 0) {
            if (letters == "IW")
                continue; // the station record's answer is not looked at
            if (letters == "AW") {
                analogFailed = true; // ends the analog records, not the Write
                continue;
            }
            return false;
        }
        ++m_nSent;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Read

bool CProgramTransfer::Read(bool bNewer, const CString& strFirmwareText, CFbdProgramData& program,
                            COperandPool& pool, ReadExtras& extras, CPoint origin) {
    // Cleared before each read so that a message or flag from an earlier read is not shown for
    // this one.
    m_strError.Empty();
    m_bElementUnavailable = false;
    return bNewer ? ReadNewer(strFirmwareText, program, pool, extras, origin)
                  : ReadOlder(strFirmwareText, program, pool, extras, origin);
}

bool CProgramTransfer::ReadNewer(const CString& strFirmwareText, CFbdProgramData& program, COperandPool& pool,
                                 ReadExtras& extras, CPoint origin) {
    BYTE f[256];
    CProgramImageReader reader(program, pool, origin);
    reader.Begin();
    m_protocol.BuildModeReadFrame(f);
    // Command 3 reads the relay's mode before any record; its reply is not looked at, but a failed
    // exchange ends the read.
    if (Exchange(f, 3) == 0)
        return false;
    Progress("Read Blocks", 0, 260);

    // The map of used blocks: 65 hex digits, digit i the blocks 4i+1 to 4i+4, lowest bit first.
    m_protocol.BuildBlockReadFrame3(f, 999);
    const int mapLength = Exchange(f, 129);
    if (mapLength == 0)
        return false;
    // The map's 65 digits start at byte 7, and the checksum and ETX follow them, so a reply under
    // 75 bytes cannot hold the map.
    if (mapLength < 7 + 65 + 3)
        return DataError();
    int used[65];
    for (int i = 0; i < 65; ++i) {
        used[i] = HexDigitValue((char)m_reply[7 + i]);
        if (used[i] < 0)
            return DataError();
    }
    for (int n = 1; n <= 260; ++n) {
        Progress("Read Blocks", n, 260);
        // Block n is bit (n-1)%4 of digit (n-1)/4, so block 6 is bit 1 of digit 1. The progress
        // moves for every number, used or not, so the bar always runs to 260.
        if (!(used[(n - 1) / 4] >> ((n - 1) % 4) & 1))
            continue;
        m_protocol.BuildBlockReadFrame3(f, n);
        const int len = Exchange(f, 97);
        if (len == 0)
            return false;
        // Only Refused ends the read; any other result of the reader lets the next block go on.
        if (reader.DecodeBlockReply(m_reply, len) == ReadResult::Refused)
            return DataError();
    }

    // Data registers D0-E3, four a request.
    for (int start = 208; start <= 224; start += 4) {
        char body[16];
        // Each body asks for four registers from a hex start: 208 gives "HRDRD004". The five
        // starts from 208 to 224 fill the twenty entries of drTable.
        std::snprintf(body, sizeof body, "HRDR%02X04", start);
        BuildRequest(f, body, 124);
        const int len = Exchange(f, 124);
        if (len == 0)
            return false;
        // The four six-byte values start at byte 13, so a reply needs 13 + 24 bytes before its
        // checksum and ETX.
        if (len < 13 + 24 + 3)
            return DataError();
        for (int i = 0; i < 4; ++i) {
            // A sign ('0' positive; '-', or '1' in the record a firmware above 3.09 gets again, negative)
            // and five digits.
            const BYTE* p = m_reply + 13 + 6 * i;
            if (p[0] != '0' && p[0] != '-' && p[0] != '1')
                return DataError();
            long v = 0;
            for (int k = 1; k < 6; ++k) {
                if (!Digit(p[k]))
                    return DataError();
                v = v * 10 + (p[k] - '0');
            }
            // Any sign other than '0' makes the value negative: "-00123" gives -123 and "100045"
            // gives -45.
            if (p[0] != '0')
                v = -v;
            extras.drTable[start - 208 + i] = (int)v;
        }
    }
    extras.drTableRead = true;

    // At most eight analog outputs are read, one request each, however many the pool holds.
    const int aqCount = std::min(pool.Count(OperandKind::AnalogOutput), 8);
    for (int i = 0; i < aqCount; ++i) {
        Progress("Read Q Coils", i, 8);
        m_protocol.BuildProgramReadFrame(f, 115, i);
        const int len = Exchange(f, 115);
        if (len == 0)
            return false;
        if (reader.DecodeAnalogOutputReply(m_reply, len, i) == ReadResult::Refused)
            return DataError();
    }

    struct Area {
        const char* caption;
        int range;
        int command;
        OperandKind kind;
    };
    const Area areas[] = {
        {"Read Q Coils", 12, 75, OperandKind::Output},  {"Read Y Coils", 12, 110, OperandKind::YOutput},
        {"Read M Coils", 63, 111, OperandKind::Marker}, {"Read N Coils", 63, 112, OperandKind::NMarker},
        {"Read H Coils", 31, 113, OperandKind::Hmi},    {"Read L Coils", 8, 116, OperandKind::DataLink},
        {"Read P Coils", 2, 118, OperandKind::Pwm},     {"Read S Coils", 1, 117, OperandKind::Shift},
    };
    for (const Area& a : areas) {
        // An element number goes out as two hex digits: no model numbers more than 255.
        const int count = std::min(pool.Count(a.kind), 255);
        for (int k = 0; k < count; ++k) {
            Progress(a.caption, k, a.range);
            m_protocol.BuildOperandReadFrame(f, a.command, k + 1);
            const int len = Exchange(f, a.command);
            if (len == 0)
                return false;
            if (reader.DecodeCoilReply(m_reply, len) == ReadResult::Refused)
                return DataError();
        }
    }
    if (!ReadTail(strFirmwareText, true, program, reader))
        return false;

    // Relay settings of the newer firmware: SRM (the five settings and the value range), SRN (the
    // daylight-saving mode and the user's rule).
    m_protocol.BuildSrmFrame(f);
    const int srm = Exchange(f, m_protocol.SrmCommand());
    if (srm == 0)
        return false;
    // A reply shorter than 18 bytes is not an error: the five settings and the value range keep
    // the project's values, and the read goes on.
    if (srm >= 15 + 3) {
        bool ok = true;
        for (int i = 8; i <= 14; ++i)
            ok = ok && Digit(m_reply[i]);
        if (!ok)
            return DataError();
        // Settings 0 to 3 are one digit each (bytes 8 to 11). Setting 4 is two digits (bytes 12
        // and 13, so "12" gives 12), and byte 14's digit becomes the value range.
        for (int i = 0; i < 4; ++i)
            program.m_relaySettings[i] = m_reply[8 + i] - '0';
        program.m_relaySettings[4] = (m_reply[12] - '0') * 10 + (m_reply[13] - '0');
        program.m_bSignedValues = m_reply[14] - '0';
    }
    // The daylight-saving mode and the user's rule (SRN), taken as the clock dialog takes them: each field
    // only within its list; a reply that does not come whole leaves them as the project had them.
    DstSettings dst;
    // dst starts from the project's values so that a field the decoder does not take keeps what
    // the project had; only rule 2 is read back and stored.
    dst.nMode = program.m_nDstMode;
    dst.rules[2] = DstRule::FromStored(program.m_dstRules[2]);
    m_protocol.BuildSrnFrame(f);
    // A failed or short SRN exchange does not end the read: its length is then below the command's
    // reply length, and the project's values stay.
    if (Exchange(f, 95) >= m_protocol.ReplyLength(95)) {
        CRelayProtocol::DecodeSrnReply(m_reply, dst);
        program.m_nDstMode = dst.nMode;
        dst.rules[2].ToStored(program.m_dstRules[2]);
    }
    m_protocol.BuildXrFrame(f);
    // The XR reply is optional: a failed exchange skips it and the read still succeeds.
    if (const int len = Exchange(f, 68))
        reader.DecodeXrReply(m_reply, len);

    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    // Sources are resolved only after every record has been decoded and the blocks placed. The
    // inputs whose source no block answers go back to the caller in extras.
    extras.unresolvedPins = reader.ResolveSources();
    m_bElementUnavailable = reader.m_bElementUnavailable;
    return true;
}

// The analog channels, the glyphs and the SR settings, read alike by both generations.
bool CProgramTransfer::ReadTail(const CString& strFirmwareText, bool bNewer, CFbdProgramData& program,
                                CProgramImageReader& reader) {
    BYTE f[64];
    // The firmware text is read as a number: "1.7" gives eight channels, while "1.6" or a text
    // that is no number (read as 0) gives four.
    const int channels = std::atof(strFirmwareText.GetString()) > 1.6 ? 8 : 4;
    for (int c = 1; c <= channels; ++c) {
        m_protocol.BuildAnalogReadFrame(f, c);
        if (const int len = Exchange(f, 61))
            reader.DecodeAnalogReply(m_reply, len, c); // a damaged channel is skipped like a failed one
    }
    for (int g = 0; g < 40; ++g) {
        Progress("Read Editabel Character Points", g, 40);
        char body[8];
        // Glyph g is asked for as two hex digits of g + 5: glyph 0 is "UR05", glyph 39 is "UR2C".
        std::snprintf(body, sizeof body, "UR%02X", g + 5);
        BuildRequest(f, body, 64);
        const int len = Exchange(f, 64);
        // Unlike the analog channels and the SR settings, a failed glyph exchange ends the read.
        if (len == 0)
            return false;
        if (!reader.DecodeGlyphReply(m_reply, len, g))
            return DataError();
    }
    m_protocol.BuildSrFrame(f);
    if (const int len = Exchange(f, 59))
        reader.DecodeSrReply(m_reply, len);
    (void)bNewer;
    (void)program;
    return true;
}

bool CProgramTransfer::ReadOlder(const CString& strFirmwareText, CFbdProgramData& program, COperandPool& pool,
                                 ReadExtras& extras, CPoint origin) {
    BYTE f[64];
    CProgramImageReader reader(program, pool, origin);
    reader.Begin();
    m_protocol.BuildModeReadFrame(f);
    if (Exchange(f, 3) == 0)
        return false;
    // The older relays have 99 block numbers and no map of used blocks, so every number is asked
    // for.
    Progress("Read Blocks", 0, 99);
    for (int n = 1; n <= 99; ++n) {
        Progress("Read Blocks", n, 99);
        m_protocol.BuildBlockReadFrame(f, n);
        const int len = Exchange(f, 8);
        if (len == 0)
            return false;
        // A '0' at byte 11 marks an empty block number, which is skipped without decoding.
        if (len > 11 && m_reply[11] == '0')
            continue;
        if (reader.DecodeBlockReplyOld(m_reply, len) == ReadResult::Refused)
            return DataError();
    }
    struct Area {
        const char* caption;
        int range;
        int command;
        int count;
    };
    // Only the Q and Y areas depend on the pool; the other areas are read to a fixed count
    // whatever the model holds.
    const Area areas[] = {
        {"Read Q Coils", 12, 16, pool.Count(OperandKind::Output)},
        {"Read Y Coils", 12, 17, pool.Count(OperandKind::YOutput)},
        {"Read M Coils", 15, 18, 15},
        {"Read N Coils", 15, 19, 15},
        {"Read H Coils", 15, 20, 15},
        {"Read L Coils", 8, 21, 8},
        {"Read P Coils", 1, 22, 1},
        {"Read S Coils", 1, 66, 1},
    };
    for (const Area& a : areas)
        for (int c = 1; c <= a.count; ++c) {
            // Elements are numbered from 1 in the request and from 0 in the progress.
            Progress(a.caption, c - 1, a.range);
            m_protocol.BuildOperandReadFrame(f, a.command, c);
            const int len = Exchange(f, a.command);
            if (len == 0)
                return false;
            if (reader.DecodeCoilReplyOld(m_reply, len) == ReadResult::Refused)
                return DataError();
        }
    if (!ReadTail(strFirmwareText, false, program, reader))
        return false;
    // The older read asks for no data registers, SRM or SRN, so extras.drTableRead stays as the
    // caller set it.
    m_protocol.BuildXrFrame(f);
    if (const int len = Exchange(f, 68))
        reader.DecodeXrReply(m_reply, len);
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    extras.unresolvedPins = reader.ResolveSources();
    m_bElementUnavailable = reader.m_bElementUnavailable;
    return true;
}

} // namespace fbd::transfer

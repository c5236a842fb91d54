// The transfer of a whole program through the request/reply exchange, on the thread that runs it (the
// window thread: every failure is reported by the exchange with its dialog).
//
// Write: the records of a program image, in their order, each under its command number, with the progress
// captions; the first record the relay does not take ends the Write (the station record's reply is not
// looked at, a failed analog record ends only the analog records).
//
// Read: the relay's program into a diagram the caller gives (empty, of the relay's model, with that model's
// unused operand pool), record by record, then the operand blocks the records refer to and the sources of
// every linked input (each input's m_nSourceId names the output pin that feeds it; the links are drawn from
// them afterwards). A read that fails at any point leaves the caller to throw the half-read diagram away: the
// open program is never touched here.
#pragma once

#include "common/link/RelayProtocol.h"
#include "common/link/TransferProgress.h"
#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageReader.h"

#include "platform/core/String.h"

#include <vector>

namespace fbd::transfer {

// What a Read brings besides the diagram, where the program has no member of its own for it.
struct ReadExtras {
    int drTable[20] = {}; // data registers D0-E3 (the HW records' values)
    bool drTableRead = false; // the relay gave them (the older relays' Read asks for none)
    std::vector<int> unresolvedPins; // inputs whose source name no block answers (left unconnected)
};

class CProgramTransfer {
public:
    explicit CProgramTransfer(CRelayProtocol& protocol, ITransferProgress* pProgress = nullptr)
        : m_protocol(protocol), m_pProgress(pProgress) {}

    // Sends the records; true when the program went out whole. m_nSent counts the records the relay took.
    bool Write(const std::vector<image::ImageFrame>& frames);

    // The read of a relay with firmware above 2.5 (bNewer) or 2.5 and lower, into program and pool. The
    // firmware text decides the number of analog channels read (8 above 1.6, else 4). False when an exchange
    // failed (the exchange has reported it) or a record was damaged (m_strError holds the message to show).
    // Every block the read makes stands at origin until the caller aligns the diagram.
    bool Read(bool bNewer, const CString& strFirmwareText, CFbdProgramData& program, COperandPool& pool,
              ReadExtras& extras, CPoint origin = CPoint(10, 10));

    int m_nSent = 0;
    // The message of a damaged record ("module data error!"), empty when the exchange reported the failure.
    CString m_strError;
    // The program needs an element the relay's model does not offer.
    bool m_bElementUnavailable = false;

    // Sends one request (built for nCommand) and returns the length of the reply (through its ETX), or 0 when
    // the exchange failed.
    int Exchange(BYTE* pRequest, int nCommand);
    const BYTE* Reply() const { return m_reply; }

private:
    bool ReadNewer(const CString& strFirmwareText, CFbdProgramData& program, COperandPool& pool,
                   ReadExtras& extras, CPoint origin);
    bool ReadOlder(const CString& strFirmwareText, CFbdProgramData& program, COperandPool& pool,
                   ReadExtras& extras, CPoint origin);
    bool ReadTail(const CString& strFirmwareText, bool bNewer, CFbdProgramData& program,
                  image::CProgramImageReader& reader);
    // A reply through its ETX with the checksum the relay computes.
    bool ReplyIntact(int nLength) const;
    void Progress(const char* pszCaption, int nPos, int nRange);
    bool DataError();
    // A request of its header, letters and checksum over nCommand's request length.
    void BuildRequest(BYTE* pFrame, const char* pszBody, int nCommand);

    CRelayProtocol& m_protocol;
    ITransferProgress* m_pProgress;
    BYTE m_reply[256] = {};
};

// The progress caption of a record by its letters and area ("Write Blocks" for "DW", ...); null for records
// that keep the caption of the phase before them.
const char* WriteCaptionOf(const image::ImageFrame& frame);

} // namespace fbd::transfer

// Fixtures of the transfer tests: the emulator on loopback TCP or a pseudo-terminal (LinkFixture), a
// recorder of the progress captions, a Write and a Read through CProgramTransfer, and the comparison of a
// written program with the one read back: blocks by the fields their records carry, which output feeds which
// input (split points resolved into the block they stand for) and the operands the pool marks used.
#pragma once

#include "tests/common/link/LinkFixture.h"
#include "tests/fbd/link/image/ImageTestSupport.h"

#include "fbd/program/OperandPool.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "fbd/link/transfer/ProgramTransfer.h"

#include <map>
#include <string>
#include <vector>

namespace fbd::transfer::test {

class ProgressRecorder : public ITransferProgress {
public:
    void ShowProgress(const CString& strCaption, int nPos, int nRange) override {
        if (captions.empty() || captions.back() != (const char*)strCaption)
            captions.emplace_back((const char*)strCaption);
        lastPos = nPos;
        lastRange = nRange;
    }
    std::vector<std::string> captions;
    int lastPos = -1, lastRange = -1;
};

// Loads the FBD resource library for the refusal texts; false when it is not built.
bool UseFbdResources();

// "input block/pin" -> "source block/output pin" for every linked input; a split point stands for the first
// name of its label.
std::map<std::string, std::string> Feeds(const CFbdProgramData& program);

// The request frames the relay received, oldest first, as FrameForLog shows them.
std::vector<std::string> Requests(relayemu::Relay& relay);
std::string LogForm(const std::string& frame);

} // namespace fbd::transfer::test

/*
 * Helpers for the transfer tests: one installs a resource library as the resource handle, one maps
 * each linked input pin to the block and output pin feeding it, and two write request frames in
 * the relay log's form and pick such lines from the log.
 */
#include "TransferTestSupport.h"

#include "platform/os/Resource.h"

namespace fbd::transfer::test {

bool UseFbdResources() {
    // Kept across calls so the library loads once; a failed load leaves it null, so the next call
    // tries again.
    static HINSTANCE pack = nullptr;
    if (pack == nullptr)
        pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\VEVuvu.dll");
    if (pack == nullptr)
        return false;
    AfxSetResourceHandle(pack);
    return true;
}

std::map<std::string, std::string> Feeds(const CFbdProgramData& program) {
    std::map<std::string, std::string> feeds;
    for (const PinRecord& pin : program.m_pinTable.m_pins) {
        if (pin.m_nPinKind != 0 || pin.m_strConnection.IsEmpty())
            continue;
        std::string source;
        const CString& c = pin.m_strConnection;
        const PinRecord* out = program.m_pinTable.FindById(pin.m_nSourceId);
        // A connection starting with a digit names a block by symbol; the source is that block's
        // label up to the first '/', and the last matching block wins.
        if (c[0] >= '1' && c[0] <= '9') {
            for (const CItemBase* b : program.m_blockList.m_blocks)
                if (b->m_strSymbol == c) {
                    const int slash = b->m_strLabel.Find('/');
                    source = (const char*)(slash < 0 ? b->m_strLabel : b->m_strLabel.Left(slash));
                }
        } else if (out != nullptr) {
            source = (const char*)out->m_strBlockSymbol;
        }
        if (source.empty())
            continue;
        // The output pin as well: a value input fed from the wrong output of the right block is a fault.
        const bool pinKnown = out != nullptr && out->m_nPinKind != 0 && source == (const char*)out->m_strBlockSymbol;
        source += "/" + std::string(pinKnown ? (const char*)out->m_strPinNo : "?");
        feeds[std::string((const char*)pin.m_strBlockSymbol) + "/" + (const char*)pin.m_strPinNo] = source;
    }
    return feeds;
}

std::string LogForm(const std::string& frame) {
    return "> " + relayemu::FrameForLog(frame);
}

std::vector<std::string> Requests(relayemu::Relay& relay) {
    std::vector<std::string> out;
    for (const std::string& line : relay.Log())
        if (line.rfind("> ", 0) == 0)
            out.push_back(line);
    return out;
}

} // namespace fbd::transfer::test

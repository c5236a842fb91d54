// Fixtures shared by the block tests.
#include "BlockTestSupport.h"

#include "platform/os/Resource.h"

#include <cstdio>
#include <cstdlib>

namespace fbd::test {

ActiveViewScope::ActiveViewScope() {
    g_nPageWidth = kDefaultPageWidth;
    g_nPageHeight = kDefaultPageHeight;
}

ActiveViewScope::~ActiveViewScope() {
    // The blocks of the fixture's list are the test's own; the list never deletes them.
    for (CItemBase* block : view.m_blockList.m_blocks)
        delete block;
    view.m_blockList.m_blocks.clear();
    view.m_blockList.m_nCount = 0;
}

bool UseFbdResources() {
    static HINSTANCE pack = nullptr;
    if (pack == nullptr) {
        g_strAppDir = QUARN_BIN_DIR;
        pack = ::LoadLibrary(g_strAppDir + "\\VEVuvu.dll");
    }
    if (pack == nullptr)
        return false;
    AfxSetResourceHandle(pack);
    return true;
}

CString Caption(UINT nID) {
    return ResourceText(nID);
}

Canvas::Canvas(int width, int height) : m_target(width, height, 0xFFFFFFFFu) {
    m_dc.Attach(platform::GetTargetDC(&m_target));
    platform::SetDcObserver(m_dc.GetSafeHdc(), this);
}

Canvas::~Canvas() {
    platform::SetDcObserver(m_dc.GetSafeHdc(), nullptr);
    HDC hdc = m_dc.Detach();
    platform::ReleaseTargetDC(&m_target, hdc);
}

std::vector<platform::DcCall> Canvas::Calls(const std::string& name) const {
    std::vector<platform::DcCall> out;
    for (const auto& call : calls)
        if (call.name == name)
            out.push_back(call);
    return out;
}

bool Canvas::SavePng(const std::string& fileName) {
    return Surface().SavePng(std::string(QUARN_ARTEFACT_DIR) + "/" + fileName);
}

CString TextArg(const platform::DcCall& call, std::size_t index) {
    if (index >= call.args.size())
        return CString();
    const std::string& quoted = call.args[index];
    std::string text;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        char ch = quoted[i];
        if (ch == '\\' && i + 2 < quoted.size()) {
            char next = quoted[++i];
            text += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
        } else {
            text += ch;
        }
    }
    return CString(text.c_str());
}

int IntArg(const platform::DcCall& call, std::size_t index) {
    return index < call.args.size() ? std::atoi(call.args[index].c_str()) : -999999;
}

CRect RectArg(const platform::DcCall& call, std::size_t index) {
    int l = 0, t = 0, r = 0, b = 0;
    if (index < call.args.size())
        std::sscanf(call.args[index].c_str(), "(%d,%d,%d,%d)", &l, &t, &r, &b);
    return CRect(l, t, r, b);
}

CString DrawnText(CItemBase& block, bool bPrint) {
    Canvas canvas;
    block.m_ptPos = CPoint(100, 100);
    if (bPrint)
        block.Print(canvas.DC(), 0, 0, 0, 0, 1.0f);
    else
        block.Draw(canvas.DC(), 0, 0, 0, 0, 1.0f);
    CString text;
    for (const auto& call : canvas.Calls("DrawText"))
        if (IntArg(call, 2) == 0)
            text = TextArg(call, 0);
    return text;
}

} // namespace fbd::test

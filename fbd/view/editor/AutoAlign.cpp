// Automatic alignment: blocks on a grid of 8 columns from right to left (sinks rightmost, their feeders to
// the left, new bands of rows below), then every link made again from the pins. Bounded on any diagram: a
// block is passed on once by the feedback rule, rows end at the grid, and the search for a start point ends.
#include "fbd/view/editor/SheetEditor.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace fbd {

namespace {

constexpr int kAlignRows = 100;
constexpr int kAlignColumns = 8;
constexpr int kMaxColumnBlocks = 50;
// Rows of the grid on one page of the sheet: every page starts its rows afresh 40 units below its top, so no
// row stands across the line between two pages.
constexpr int kRowsPerPage = 5;

} // namespace

int CSheetEditor::AutoAlign() {
    PushUndoSnapshot();
    m_alignRemoved.clear();
    ArrangeBlocks();
    if (m_bAligning == 1) {
        // Every link cut to find a start point comes back, as far as net tracing allows; a link into a cut
        // wire's split point, which net tracing never takes, comes back as it was.
        for (const auto& [src, dst] : m_alignRemoved) {
            const int s = FindPinIndexById(src.m_nPinId), d = FindPinIndexById(dst.m_nPinId);
            if (s >= 0 && d >= 0)
                UpdatePinsAndLinks(PinAt(s), PinAt(d), IsSplitSymbol(PinAt(d).m_strBlockSymbol) ? 1 : 0);
        }
        m_bAligning = 0;
    }
    m_alignRemoved.clear();
    int maxX = 0, maxY = 0;
    for (int i = 0; i < m_blockList.Size(); ++i) {
        maxX = std::max(maxX, (int)BlockAt(i)->m_ptPos.x);
        maxY = std::max(maxY, (int)BlockAt(i)->m_ptPos.y);
    }
    const int pagesDown = (maxY + 64) / g_nPageHeight + 1;
    const int pagesAcross = (maxX + 64) / g_nPageWidth + 1;
    if (pagesDown > 8 || pagesAcross > 8) {
        ShowViewMessage(kTextTooManyToAlign);
        // Back to the state the first snapshot holds; that entry stays as the redo part.
        RestoreUndoEntry(0);
        StepUndoIndexBack();
        SetDocModified();
        m_nHoverItem = -1;
        InvalidateSheet(TRUE);
        return 0;
    }
    m_nPagesDown = pagesDown;
    m_nPagesAcross = pagesAcross;
    StepUndoIndexBack();
    RelinkFromPins();
    return 1;
}

void CSheetEditor::RelinkFromPins() {
    m_linkTable.m_links.clear();
    m_linkTable.m_nCount = 0;
    for (PinRecord& p : m_pinTable.m_pins)
        p.m_nLinkCount = 0;
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        if (PinAt(i).m_strConnection.IsEmpty())
            continue;
        const PinRecord in = PinAt(i);
        for (int j = 0; j < m_pinTable.Size(); ++j) {
            const PinRecord& out = PinAt(j);
            if (out.m_strBlockSymbol == in.m_strConnection && out.m_nPinKind == 1 &&
                out.m_nPinId == in.m_nSourceId)
                UpdatePinsAndLinks(out, PinAt(i), 1);
        }
    }
}

void CSheetEditor::ArrangeBlocks() {
    // Each pass either lays the blocks out or cuts one more link from a marker or output to find a start
    // point; a pass that cuts nothing ends the search.
    const int nMaxPasses = m_linkTable.Size() + 2;
    for (int pass = 0; pass < nMaxPasses; ++pass) {
        for (int r = 0; r < kAlignRows; ++r)
            for (int c = 0; c < kAlignColumns; ++c)
                m_alignGrid[r][c] = CPoint(65 + c * ((g_nPageWidth - 60) / 8),
                                           40 + (r / kRowsPerPage) * g_nPageHeight +
                                               (r % kRowsPerPage) * ((g_nPageHeight - 60) / kRowsPerPage));
        for (PinRecord& p : m_pinTable.m_pins)
            p.m_nLinkCount = 0;
        for (int i = 0; i < m_pinTable.Size(); ++i) {
            const PinRecord& in = PinAt(i);
            if (in.m_strConnection.IsEmpty())
                continue;
            for (int j = 0; j < m_pinTable.Size(); ++j) {
                PinRecord& out = PinAt(j);
                if (out.m_strBlockSymbol == in.m_strConnection && out.m_nPinKind == 1 &&
                    out.m_nPinId == in.m_nSourceId)
                    out.m_nLinkCount++;
            }
        }
        m_alignPlaced.assign((size_t)m_blockList.Size(), 0);
        std::vector<int> start;
        for (int b = 0; b < m_blockList.Size(); ++b) {
            const CItemBase* p = BlockAt(b);
            const int t = p->m_nType;
            if (IsTypeIn(t, {BlockType::Hmi, BlockType::Pwm, BlockType::Shift, BlockType::DataLink,
                             BlockType::Split}))
                continue;
            if (!IsOutputPinLinked(p->m_strSymbol, 0) && !IsOutputPinLinked(p->m_strSymbol, 1) &&
                !IsOutputPinLinked(p->m_strSymbol, 2))
                start.push_back(b);
        }
        m_nAlignRows = 0;
        if (start.empty() && m_blockList.Size() > 0) {
            const CItemBase* sink = nullptr;
            for (int b = 0; b < m_blockList.Size() && sink == nullptr; ++b) {
                const int t = BlockAt(b)->m_nType;
                if (IsTypeIn(t,
                             {BlockType::Output, BlockType::Marker, BlockType::YOutput, BlockType::NMarker}))
                    sink = BlockAt(b);
            }
            if (sink == nullptr)
                return;
            m_bAligning = 1;
            m_alignSrcPin.m_nPinId = m_alignDstPin.m_nPinId = -1;
            // A cut wire the link leads into stays: its split points are laid out with it and the link is
            // made again after the layout.
            UnlinkPin(sink, 0, 1, 1);
            if (m_alignDstPin.m_nPinId == -1)
                return; // nothing left to cut: no layout
            m_alignRemoved.emplace_back(m_alignSrcPin, m_alignDstPin);
            continue;
        }
        PlaceBlockColumn(start, 7, 0);
        return;
    }
}

void CSheetEditor::PlaceBlockColumn(std::vector<int> list, int nColumn, int nFirstRow) {
    std::vector<char> passedOn((size_t)m_blockList.Size(), 0);
    if (m_alignPlaced.size() != (size_t)m_blockList.Size())
        m_alignPlaced.assign((size_t)m_blockList.Size(), 0);
    int c = nColumn, r0 = nFirstRow;
    while (!list.empty()) {
        if ((int)list.size() > kMaxColumnBlocks) {
            ShowViewMessage(kTextTooManyToAlign);
            return;
        }
        int r = r0;
        std::vector<int> next;
        auto inNext = [this, &next](const CString& sym) {
            for (int k : next)
                if (BlockAt(k)->m_strSymbol == sym)
                    return true;
            return false;
        };
        auto passOn = [&](int k) {
            next.push_back(k);
            ++r;
            m_nAlignRows = std::max(m_nAlignRows, r);
        };
        for (int b : list) {
            if (b < 0 || b >= m_blockList.Size())
                continue;
            if (r >= kAlignRows) {
                // The grid has no more rows: the rest keeps its place.
                ShowViewMessage(kTextTooManyToAlign);
                return;
            }
            CItemBase* B = BlockAt(b);
            // A block whose label, symbol and lines would run over the page's lower edge starts on the next
            // page: printed, it would stand half on one sheet and half on the next.
            r = FirstRowOnOnePage(B, r);
            if (r >= kAlignRows) {
                ShowViewMessage(kTextTooManyToAlign);
                return;
            }
            const int rStart = r;
            B->m_ptPos = m_alignGrid[r][c];
            m_alignPlaced[(size_t)b] = 1;
            AlignPinsOfBlock(B);
            int below = 0, above = 0;
            for (int i = 0; i < m_pinTable.Size(); ++i) {
                const PinRecord& P = PinAt(i);
                if (P.m_strBlockSymbol == B->m_strSymbol && P.m_bConnected == 1) {
                    const CString S = P.m_strConnection;
                    if (!inNext(S)) {
                        for (int k = 0; k < m_blockList.Size(); ++k) {
                            CItemBase* K = BlockAt(k);
                            if (K->m_strSymbol != S)
                                continue;
                            if (!m_alignPlaced[(size_t)k]) {
                                passOn(k);
                                break;
                            }
                            if (B->m_ptPos.x > K->m_ptPos.x)
                                continue;
                            if (B->m_ptPos.y < K->m_ptPos.y)
                                ++below;
                            if (B->m_ptPos.y > K->m_ptPos.y)
                                ++above;
                            // A feeder already laid out is passed on once at most, so loops end.
                            if (below > 1 && !passedOn[(size_t)k]) {
                                passedOn[(size_t)k] = 1;
                                passOn(k);
                                --below;
                                break;
                            }
                            if (above > 1 && !passedOn[(size_t)k]) {
                                passedOn[(size_t)k] = 1;
                                passOn(k);
                                --above;
                                break;
                            }
                        }
                    }
                }
                if (IsSplitSymbol(B->m_strSymbol)) {
                    const long v = std::strtol(B->m_strSymbol, nullptr, 10);
                    if (v % 2 == 0) {
                        CString partner;
                        partner.Format("%ld", v - 1);
                        if (!inNext(partner)) {
                            for (int k = 0; k < m_blockList.Size(); ++k)
                                if (BlockAt(k)->m_strSymbol == partner && !m_alignPlaced[(size_t)k]) {
                                    passOn(k);
                                    break;
                                }
                        }
                    }
                }
            }
            // At least one row, and as many as its parameter lines need: a timer's or a counter's lines
            // would otherwise be drawn over the name of the block in the next row.
            if (r < rStart + AlignRowsOfBlock(B)) {
                r = rStart + AlignRowsOfBlock(B);
                m_nAlignRows = std::max(m_nAlignRows, r);
            }
        }
        list = std::move(next);
        if (c - 1 >= 0) {
            --c;
        } else {
            c = 7;
            r0 = m_nAlignRows;
        }
    }
}

namespace {

// The kinds that draw parameter lines under their symbol.
bool DrawsParameterLines(int nType) {
    return IsTypeIn(nType, {BlockType::AnalogInput, BlockType::HsInput, BlockType::Pwm, BlockType::Timer,
                            BlockType::Counter, BlockType::Rtc, BlockType::Comparator, BlockType::AnalogValue,
                            BlockType::TempInput, BlockType::AnalogOutput, BlockType::DataRegister,
                            BlockType::AddSub, BlockType::MulDiv, BlockType::Pid, BlockType::Mx, BlockType::Ar,
                            BlockType::Mu});
}

// The lines a block draws under its symbol now (a copy draws them, so the block itself keeps its page
// fields); empty when the copy cannot be made.
CString ParameterLines(const CItemBase* pBlock) {
    CDC dc;
    std::unique_ptr<CItemBase> copy(pBlock->Clone());
    if (copy == nullptr || !dc.CreateCompatibleDC(nullptr))
        return CString();
    copy->Draw(&dc, 0, 0, 0, 0, 1.0f);
    return copy->m_strText3;
}

// The box of the lines under a block at (x, y), each a line of the sheet's font at the zoom, measured in
// device pixels and taken back to sheet units.
CRect LinesBox(const CString& text, int x, int top, float zoom) {
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return CRect(0, 0, 0, 0);
    CFont font;
    font.CreatePointFont(static_cast<int>(zoom * 100.0f), "Courier New");
    CFont* old = dc.SelectObject(&font);
    const int lineHeight = std::max<int>(1, dc.GetTextExtent(CString("Xg")).cy);
    int lines = 0, width = 0;
    for (int i = 0; i < text.GetLength();) {
        int j = i;
        while (j < text.GetLength() && text[j] != '\n')
            ++j;
        width = std::max<int>(width, dc.GetTextExtent(text.Mid(i, j - i)).cx);
        ++lines;
        i = j + 1;
    }
    dc.SelectObject(old);
    return CRect(x, top, x + (int)std::ceil(width / zoom), top + (int)std::ceil(lines * lineHeight / zoom));
}

int LinesTop(const CItemBase* pBlock) {
    return pBlock->m_ptPos.y + (IsTallType(pBlock->m_nType) ? 120 : 60);
}

} // namespace

CRect CSheetEditor::CaptionRect(const CItemBase* pBlock, float zoom) const {
    if (!DrawsParameterLines(pBlock->m_nType))
        return CRect(0, 0, 0, 0);
    return LinesBox(ParameterLines(pBlock), pBlock->m_ptPos.x, LinesTop(pBlock), zoom);
}

CRect CSheetEditor::CaptionReach(const CItemBase* pBlock) const {
    // The sheet's font is a point size scaled by the zoom, its glyphs fitted to whole pixels: at the first
    // zoom (0.8) a character of the lines takes 7 pixels, 8.75 units, where at 1 it takes 8. The lines reach
    // as far as the widest of the zooms a user reads them at (from 0.64 up to the largest).
    if (!DrawsParameterLines(pBlock->m_nType))
        return CRect(0, 0, 0, 0);
    const CString text = ParameterLines(pBlock);
    CRect reach(0, 0, 0, 0);
    for (float zoom = 0.64f; zoom < 5.0f; zoom *= 1.25f) {
        const CRect r = LinesBox(text, pBlock->m_ptPos.x, LinesTop(pBlock), zoom);
        reach = reach.IsRectEmpty() ? r
                                    : CRect(std::min(reach.left, r.left), std::min(reach.top, r.top),
                                            std::max(reach.right, r.right), std::max(reach.bottom, r.bottom));
    }
    return reach;
}

int CSheetEditor::FirstRowOnOnePage(const CItemBase* pBlock, int nRow) const {
    // How far the block reaches below its cell: its symbol, and the lines drawn under it.
    int reach = IsTallType(pBlock->m_nType) ? 120 : 60;
    if (DrawsParameterLines(pBlock->m_nType)) {
        const CRect caption = CaptionReach(pBlock);
        if (!caption.IsRectEmpty())
            reach = std::max<int>(reach, caption.bottom - pBlock->m_ptPos.y);
    }
    const int row = nRow % kRowsPerPage, offset = 40 + row * ((g_nPageHeight - 60) / kRowsPerPage);
    // At a page's first row the block stays where it is: no later row has more room.
    if (row == 0 || offset + reach <= g_nPageHeight)
        return nRow;
    return nRow - row + kRowsPerPage;
}

int CSheetEditor::AlignRowsOfBlock(const CItemBase* pBlock) const {
    if (!DrawsParameterLines(pBlock->m_nType))
        return 1;
    const CRect caption = CaptionRect(pBlock);
    const int textBottom = caption.bottom - pBlock->m_ptPos.y;
    // The next block down in the column draws its label 32 units above its cell.
    const int pitch = (g_nPageHeight - 60) / 5;
    int rows = 1;
    while (rows < kAlignRows && textBottom > rows * pitch - 32)
        ++rows;
    return rows;
}

void CSheetEditor::OnAutoAlign() {
    AutoAlign();
    ClearEditMarks();
    PushUndoSnapshot();
    SetDocModified();
    InvalidateSheet(TRUE);
}

BOOL CSheetEditor::CanAutoAlign() const {
    return m_blockList.Size() > 0 && !m_bMonitoring && !m_bKeyPad && !m_bSimulation;
}

} // namespace fbd

// Drawing and hit testing of sheet comments.
#include "fbd/blocks/CommentTable.h"

#include "fbd/blocks/ItemBase.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"

#include <algorithm>
#include <climits>

namespace fbd {

// Sets the zoom and page fields, measures and draws the text, then marks a selected comment with
// four red squares just outside the corners of the measured rectangle. m_rcText is left in screen
// units, and SheetBox divides it by the m_fZoom stored here.
void CommentRecord::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    // A comment off every sheet (only a damaged diagram has one) is not drawn: its positions would not fit
    // an int.
    if (!IsSheetPoint(m_ptPos))
        return;
    pDC->SetBkMode(TRANSPARENT);
    CFont font;
    // The point size is given in tenths, so zoom 1.5 asks for 150, a 15-point font.
    font.CreatePointFont(static_cast<int>(zoom * 100.0f), "Syetem");
    CFont* pOldFont = pDC->SelectObject(&font);
    // Stored before measuring so that SheetBox converts the rectangle measured below with this
    // draw's zoom.
    m_fZoom = zoom;
    // The page fields compare with the screen position of the previous draw.
    UpdatePageFields(m_ptPos, m_ptScreen, m_nPage, m_nPageBelow, m_nPageRight, m_nPageBelowRight);
    // When printing, the scroll is shifted by the zoomed origin of the page that holds the
    // comment. For example, with page height 680, y 1500 and zoom 1, row is 2 and scrollY grows by
    // 1360.
    if (m_bPrinting) {
        const int row = m_ptPos.y / PageHeight(), col = m_ptPos.x / PageWidth();
        scrollY =
            static_cast<int>(static_cast<float>(row * PageHeight()) * zoom + static_cast<float>(scrollY));
        scrollX =
            static_cast<int>(zoom * static_cast<float>(col * PageWidth()) + static_cast<float>(scrollX));
    }
    m_ptScreen.x = static_cast<int>(static_cast<float>(m_ptPos.x) * zoom) + offX;
    m_ptScreen.y = offY + static_cast<int>(zoom * static_cast<float>(m_ptPos.y));
    // The rectangle starts as a single point so that DT_CALCRECT grows it from the top-left corner
    // to the text's extent; the second DrawText draws into that measured rectangle.
    m_rcText.left = m_rcText.right = m_ptScreen.x - scrollX;
    m_rcText.top = m_rcText.bottom = m_ptScreen.y - scrollY;
    pDC->DrawText(m_strText, &m_rcText, DT_CALCRECT);
    pDC->DrawText(m_strText, &m_rcText, 0);
    pDC->SelectObject(pOldFont);

    if (m_bSelected) {
        // Handle size in pixels: zoom 1 gives 8-pixel squares.
        const int v = static_cast<int>(zoom * 8.0f);
        CBrush brush(RGB(250, 0, 0));
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        const CRect& r = m_rcText;
        pDC->Rectangle(r.left - v, r.top - v, r.left, r.top);
        pDC->Rectangle(r.left - v, r.bottom, r.left, r.bottom + v);
        pDC->Rectangle(r.right, r.top - v, r.right + v, r.top);
        pDC->Rectangle(r.right, r.bottom, r.right + v, r.bottom + v);
        pDC->SelectObject(pOldBrush);
    }
}

// The width comes from the screen span divided by the draw zoom. Text 120 pixels wide drawn at
// zoom 2 gives a box 60 units wide from m_ptPos.
CRect CommentRecord::SheetBox() const {
    // The negated test also catches a NaN zoom, which yields the empty box.
    if (!(m_fZoom > 0))
        return CRect(m_ptPos.x, m_ptPos.y, m_ptPos.x, m_ptPos.y);
    // Divided in float as ever, but the difference taken wide and the result bounded: the rectangle and zoom
    // of a damaged comment may be anything.
    auto extent = [this](LONG a, LONG b) {
        const float span = static_cast<float>(static_cast<long long>(b) - static_cast<long long>(a));
        const double v = static_cast<double>(span / m_fZoom);
        return static_cast<int>(
            std::clamp(v, -static_cast<double>(kSheetCoordLimit), static_cast<double>(kSheetCoordLimit)));
    };
    const int width = extent(m_rcText.left, m_rcText.right);
    const int height = extent(m_rcText.top, m_rcText.bottom);
    // The sum is clamped into the int range so a far-out position plus a large extent cannot wrap.
    auto add = [](LONG a, int b) {
        return static_cast<LONG>(std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN),
                                            static_cast<long long>(INT_MAX)));
    };
    return CRect(m_ptPos.x, m_ptPos.y, add(m_ptPos.x, width), add(m_ptPos.y, height));
}

BOOL CommentRecord::HitTest(int x, int y) const {
    const CRect box = SheetBox();
    // Right and bottom edges are out, so an empty box is never hit.
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

BOOL CommentRecord::TouchesRect(RECT r) const {
    const CRect box = SheetBox();
    // Strict comparisons: rectangles that only share an edge do not touch, and an empty box
    // touches nothing.
    return std::max<LONG>(r.left, box.left) < std::min<LONG>(r.right, box.right) &&
           std::max<LONG>(r.top, box.top) < std::min<LONG>(r.bottom, box.bottom);
}

CommentTable::~CommentTable() {
    m_comments.clear();
}

int CommentTable::Size() const {
    // The public m_nCount may be larger than the deque; taking the minimum keeps every loop inside
    // it.
    return std::min(m_nCount, static_cast<int>(m_comments.size()));
}

void CommentTable::Add(const CommentRecord& comment) {
    m_comments.push_back(comment);
    // The count follows the deque, so every stored comment counts after an add.
    m_nCount = static_cast<int>(m_comments.size());
}

void CommentTable::DrawAll(CDC* pDC, int page, int offX, int offY, int scrollX, int scrollY, float zoom) {
    for (int i = 0; i < Size(); ++i) {
        CommentRecord& comment = m_comments[static_cast<std::size_t>(i)];
        // Compares with m_nPage as it stood before this draw updates it.
        if (page == -1 || comment.m_nPage == page)
            comment.Draw(pDC, offX, offY, scrollX, scrollY, zoom);
    }
}

int CommentTable::HitTest(int x, int y) const {
    // The last match wins: later comments are drawn over earlier ones, so the topmost is picked.
    int hit = -1;
    for (int i = 0; i < Size(); ++i)
        if (m_comments[static_cast<std::size_t>(i)].HitTest(x, y))
            hit = i;
    return hit;
}

} // namespace fbd

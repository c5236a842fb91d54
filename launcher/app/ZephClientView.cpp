// The launcher's picture and its buttons.
#include "launcher/app/ZephClientView.h"

#include "launcher/app/LauncherIds.h"
#include "launcher/app/LauncherLayout.h"

#include "platform/os/Resource.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>

namespace launcher {

// Each click handler below posts by its own id, looked up in kPictureButtons, so the ids 140 to
// 143 here must match the table's; an id absent from the table posts nothing.
IMPLEMENT_DYNCREATE(CZephClientView, CView)

BEGIN_MESSAGE_MAP(CZephClientView, CView)
ON_BN_CLICKED(140, OnButtonNewLad)
ON_BN_CLICKED(141, OnButtonNewFbd)
ON_BN_CLICKED(142, OnButtonOpenLad)
ON_BN_CLICKED(143, OnButtonOpenFbd)
END_MESSAGE_MAP()

namespace {

// A linear search of the four entries; nullptr for an id the table does not hold.
const PictureButton* LayoutOf(UINT nID) {
    for (const PictureButton& b : kPictureButtons)
        if (b.id == nID)
            return &b;
    return nullptr;
}

// The size of bitmap 138 of the program's own pack; the layout's size when it cannot be read.
CSize PictureSize() {
    CSize size(kPictureWidth, kPictureHeight);
    // The bitmap is loaded only to read its size and is deleted at once; when the load or
    // GetObject fails, the layout's 338 by 184 stands.
    if (HBITMAP hBitmap = ::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDB_PICTURE))) {
        BITMAP bm{};
        if (::GetObject(hBitmap, sizeof bm, &bm))
            size = CSize(bm.bmWidth, bm.bmHeight);
        ::DeleteObject(hBitmap);
    }
    return size;
}

} // namespace

CZephClientView::CZephClientView() = default;

CZephClientView::~CZephClientView() = default;

// Any id other than 140, 141 or 142 lands on m_pBtnOpenFbd, so callers pass only table ids; Button
// checks the range 140 to 143 first.
std::unique_ptr<CHoverBitmapButton>& CZephClientView::Slot(UINT nID) {
    switch (nID) {
        case 140:
            return m_pBtnNewLad;
        case 141:
            return m_pBtnNewFbd;
        case 142:
            return m_pBtnOpenLad;
        default:
            return m_pBtnOpenFbd;
    }
}

CHoverBitmapButton* CZephClientView::Button(UINT nID) const {
    return nID < 140 || nID > 143 ? nullptr : const_cast<CZephClientView*>(this)->Slot(nID).get();
}

void CZephClientView::OnDraw(CDC* pDC) {
    // The picture is loaded for every drawing and copied one to one from the top-left corner.
    HBITMAP hBitmap = ::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDB_PICTURE));
    if (!hBitmap)
        return;
    BITMAP bm{};
    ::GetObject(hBitmap, sizeof bm, &bm);
    CDC memDC;
    if (memDC.CreateCompatibleDC(pDC)) {
        // The old object goes back into memDC before DeleteObject, so the bitmap is no longer
        // selected when it is deleted.
        HGDIOBJ hOld = ::SelectObject(memDC.GetSafeHdc(), hBitmap);
        CRect rcClient;
        GetClientRect(&rcClient);
        // Clipped to the smaller of client area and bitmap: a client 300 wide copies columns 0 to
        // 299 of the 338.
        pDC->BitBlt(0, 0, std::min(rcClient.Width(), (int)bm.bmWidth),
                    std::min(rcClient.Height(), (int)bm.bmHeight), &memDC, 0, 0, SRCCOPY);
        ::SelectObject(memDC.GetSafeHdc(), hOld);
    }
    ::DeleteObject(hBitmap);
}

void CZephClientView::FitFrameToPicture() {
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame)
        return;
    const CSize picture = PictureSize();
    // Twice: the first move may change where the view sits in the frame (the toolbar's layout).
    for (int pass = 0; pass < 2; ++pass) {
        CRect rcFrame, rcView;
        pFrame->GetWindowRect(&rcFrame);
        GetWindowRect(&rcView);
        // The frame height that puts the view's bottom picture.cy below the view's top: a frame
        // top of 200 and a view top of 260 give 60 + 184 = 244.
        const int nHeight = rcView.top + picture.cy - rcFrame.top;
        pFrame->MoveWindow(rcFrame.left, rcFrame.top, picture.cx, nHeight, TRUE);
        pFrame->RecalcLayout();
    }
}

void CZephClientView::OnInitialUpdate() {
    FitFrameToPicture();
    for (const PictureButton& b : kPictureButtons) {
        std::unique_ptr<CHoverBitmapButton>& slot = Slot(b.id);
        // Buttons are created once; a later initial update only refits the frame.
        if (slot)
            continue;
        auto pButton = std::make_unique<CHoverBitmapButton>();
        // A failed creation leaves the slot empty, so that button is missing and the next initial
        // update tries again.
        if (!pButton->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                             CRect(b.left, b.top, b.right, b.bottom), this, b.id))
            continue;
        pButton->ShowWindow(SW_SHOW);
        pButton->LoadBackground();
        slot = std::move(pButton);
    }
    CView::OnInitialUpdate();
}

void CZephClientView::PostButtonCommand(UINT nID) {
    if (CHoverBitmapButton* pButton = Button(nID))
        pButton->ResetHover();
    // Posted without a window, the command runs from the queue after this click handler has
    // returned; PreTranslateMessage tells the requests apart by wParam and lParam.
    if (const PictureButton* b = LayoutOf(nID))
        ::PostThreadMessage(::GetCurrentThreadId(), WM_COMMAND, (WPARAM)b->wParam, (LPARAM)b->lParam);
}

void CZephClientView::OnButtonNewLad() {
    PostButtonCommand(140);
}

void CZephClientView::OnButtonNewFbd() {
    PostButtonCommand(141);
}

void CZephClientView::OnButtonOpenLad() {
    PostButtonCommand(142);
}

void CZephClientView::OnButtonOpenFbd() {
    PostButtonCommand(143);
}

} // namespace launcher

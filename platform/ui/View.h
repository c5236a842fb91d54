// Views: CView (painting through OnPrepareDC and OnDraw, updates from the document, activation, the print
// loop on the PDF printer), CScrollView (scroll sizes, bars shown only when the document exceeds the client,
// the viewport origin at minus the scroll position), and the print framework's CPrintInfo and CPrintDialog.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"
#include "platform/ui/Wnd.h"

#include <functional>
#include <optional>

class CDC;
class CBrush;
class CFrameWnd;
class CPrintInfo;
class CSplitterWnd;
class CPreviewView;
class CPrintPreviewState;

// The print dialog's data (only the fields the programs use are meaningful).
struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
};
typedef PRINTDLG* LPPRINTDLG;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

// The print and print set-up dialog: page range and output file (print), paper and orientation (set-up).
class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;
    INT_PTR DoModal() override;
    // A printer DC for the chosen settings (also stored in m_pd.hDC); NULL when printing is off.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    int GetFromPage() const;
    int GetToPage() const;
    BOOL PrintAll() const { return !(m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    DEVMODE* GetDevMode() const;

    PRINTDLG m_pd{};
    BOOL m_bPrintSetupOnly;
    CString m_strOutputPath; // the PDF file chosen (empty: the settings' file)
    CString m_strPrinter;    // the printer chosen (empty: the settings' printer)
};

class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage);
    void SetMaxPage(UINT nMaxPage);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    UINT GetFromPage() const;
    UINT GetToPage() const;
    UINT GetOffsetPage() const { return 0; }

    CPrintDialog* m_pPD;
    BOOL m_bDocObject = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

    // The print framework
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
    // Shows the print dialog unless previewing or printing directly; FALSE on Cancel or without a printer.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState);
    CSplitterWnd* GetParentSplitter(const CWnd* pWnd = nullptr, BOOL bAnyState = FALSE) const {
        return nullptr;
    }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    CDocument* m_pDocument = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    static const SIZE sizeDefault;

    // Page and line default to a tenth of the total and of the page.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    void ScrollToPosition(POINT pt);
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

protected:
    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate = FALSE;
    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);
    DECLARE_MESSAGE_MAP()
};

namespace platform {

// Answers the print dialog (print and set-up) without showing it: nothing shows the dialog, false cancels it,
// true accepts it with the dialog's data as changed by the hook.
using PrintDialogHook = std::function<std::optional<bool>(CPrintDialog& dialog)>;
void SetPrintDialogHook(PrintDialogHook hook);

// The layer's own print and print set-up dialogs, shown when the hook gives no answer. The responder
// addresses them by these template ids; the control ids name their fields.
inline constexpr UINT kPrintDialogTemplateId = 1538;
inline constexpr UINT kPrintSetupDialogTemplateId = 1539;
inline constexpr int kPrintPrinterName = 1100; // drop list: the printers (the PDF printer first)
inline constexpr int kPrintOutputFile = 1101;  // edit: the PDF file
inline constexpr int kPrintPaperSize = 1102;   // drop list: "A4", "Letter", "A3" (set-up)
inline constexpr int kPrintPortrait = 1103;    // radio buttons (set-up)
inline constexpr int kPrintLandscape = 1104;
inline constexpr int kPrintRangeAll = 1105; // radio buttons (print)
inline constexpr int kPrintRangePages = 1106;
inline constexpr int kPrintFromPage = 1107; // edits (print)
inline constexpr int kPrintToPage = 1108;
inline constexpr int kPrintCopies = 1109; // edit: copies (print)
// Runs the dialog's window for a CPrintDialog: IDOK with its data updated, else IDCANCEL.
INT_PTR RunPrintDialogWindow(CPrintDialog& dialog);

} // namespace platform

// CFbdPrintJob, the view's print job: the pages of an FBD program on paper and in print preview. A job prints
// up to three parts in this order, each page framed and, when chosen, with the title block at its bottom:
// the sheet pages (one printed page per sheet page), the parameter-list pages and the LCD-screen pages.
//
// The job follows the framework's print protocol: PreparePrinting (landscape, paper, page count, a test DC of
// the printer), PrintPage per page, EndPrinting. On a real print (File Print) the blocks also get their
// vector symbols; print preview shows the sheet's pictures only. What the job needs of its view (the model,
// the junction dots of the sheet, the LCD pages, the framework's own preparation, a message) comes through
// IPrintHost.
#pragma once

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/ProgramData.h"

#include "platform/ui/Ui.h"

#include <vector>

namespace fbd {

inline constexpr UINT IDS_NO_PRINTER_DEVICE = 62105; // "Can not find printer device!"

class IPrintHost {
public:
    virtual ~IPrintHost() = default;
    // The current relay model, or null.
    virtual const CModelTypeRec* PrintModel() const = 0;
    // The project uses the second capacity file.
    virtual bool PrintUsesTyp2() const = 0;
    // One more than the highest function block number the project's capacity file gives (the parameter
    // list's limit, the same as the Parameters List window's).
    virtual int PrintBlockNumberLimit() const = 0;
    // The junction dots the sheet painter recorded, one list per row of sheet pages (8 rows).
    virtual const std::vector<CPoint>* PrintJunctionDots() const = 0;
    // The framework's standard preparation (the print dialog, or the printer for a preview).
    virtual BOOL StandardPreparePrinting(CPrintInfo* pInfo) = 0;
    // The relay's glyph map for the LCD pages, and LCD page i of the HMI screens.
    virtual void PrintBuildGlyphMap() = 0;
    virtual void PrintLcdScreens(CDC* pDC, int nLcdPage, int nLeftMargin, int nRightMargin, int nTopMargin,
                                 int nBottomMargin, CRect rectDraw, float fScale) = 0;
    virtual void ShowPrintMessage(const CString& strText) = 0;
    // The print preview has ended (the main frame's flag).
    virtual void PrintPreviewEnded() = 0;
};

// Margins and scale of one printed page, from the drawing rectangle and the paper.
struct PrintGeometry {
    int mX = 0;      // left and right margin, device units
    int mY = 0;      // top and bottom margin
    float scale = 0; // device units per sheet unit
    // The sheet pages' scale: at most scale, and small enough that a whole sheet page stands above the
    // frame's bottom line over the title block (the white masks cover everything below it).
    float sheetScale = 0;
};
PrintGeometry PrintGeometryFor(int nPaperSize, const CRect& rectDraw);

// Which part a printed page belongs to.
enum class PrintPart { None, Sheet, ParamList, Lcd };
struct PrintPageRoute {
    PrintPart part = PrintPart::None;
    int nIndex = 0; // the sheet page, the parameter-list page or the LCD page (1-based)
};

class CFbdPrintJob {
public:
    CFbdPrintJob(CFbdProgram& program, IPrintHost& host) : m_prog(program), m_host(host) {}

    // ---- the protocol
    BOOL PreparePrinting(CPrintInfo* pInfo);
    void PrintPage(CDC* pDC, CPrintInfo* pInfo);
    void EndPrinting();
    // File Print: the next job draws for paper.
    void BeginRealPrint() { m_bNotPrinting = 0; }

    // ---- pages
    int SheetPageCount() const;
    int PageCount() const;
    PrintPageRoute RoutePage(int nPage) const;

    // ---- the pieces of a page
    void PrintTitleBlock(CDC* pDC, int nRightMargin, int nLeftMargin, int nTopMargin, int nBottomMargin,
                         RECT rectPage, float fScale, int nPage);
    void PrintBlock(CDC* pDC, int nPage, float fLeftMargin, float fScale);

    // ---- the paper and page size of the print setup: combo row 0 A3, 1 A4, 2 A5
    static int PaperOfRow(int nRow, int nCurrent);
    static bool PageSizeOfRow(int nRow, int& nWidth, int& nHeight);

    int m_nPrintOptions[4] = {1, 1, 1, 1}; // title block, sheet pages, parameter list, LCD screens
    int m_nPrintPaperChoice = 1;
    int m_nPaperSize = 0; // 0 A4, 1 A3, 2 A5
    int m_nParamListPages = 0;
    int m_nParamListFirst = 0;
    int m_nParamListEnd = 0;
    int m_nLcdPages = 2;
    int m_bNotPrinting = 1;

private:
    void PrintSheetPage(CDC* pDC, int nPage, const PrintGeometry& g);
    void ClearPrintFlags();

    CFbdProgram& m_prog;
    IPrintHost& m_host;
};

} // namespace fbd

// CLadPrintJob, the view's print job: the pages of a ladder program on paper and in print preview. A printout
// has up to three runs of portrait pages in this order: ladder pages (the program rows in a framed table),
// parameter pages (the listing of the blocks the program uses, by group) and HMI pages (the text screens
// drawn glyph by glyph); with the title block every page carries the project information and "page/last".
//
// The job works on the program value and the device context of each page; what it needs of the view comes
// through ILadPrintHost: the framework's preparation, the editor's listing preparation, the panel's glyph map
// and field builder, the options dialog and the message dialog. Four- and six-cell programs print through one
// painter with a row geometry per width: OnPrint takes every page and hands six-cell ones to PrintPage.
#pragma once

#include "lad/program/LadProgram.h"
#include "lad/program/PrintListing.h"
#include "lad/view/print/HmiPageText.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Ui.h"

#include <array>
#include <ctime>
#include <vector>

namespace lad {

class CLadPrintJob;

// Paper codes of the printer settings, and the options dialog's paper rows (0 Letter, 1 A4, 2 A3).
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperA3 = 8;
inline constexpr int kPaperA4 = 9;
int PaperIndexOfCode(int nPaperCode);
int PaperCodeOfIndex(int nIndex);

// The parameter listing the preparation builds (lad/program/PrintListing.h): one list of lines per group, in
// the order T, C, R, G, H, AS, MD, SHIFT, PI, MX, AR, DR, MU. A line holds three fields separated by ';': the
// block's name, its settings, the rest.
inline constexpr int kParamGroups = kPrintLists;
using ParamListing = LadPrintLists;

// Vertical-link marks: for each row and joint k, 1 when a vertical connection joins the row's wire to the
// previous row's wire at joint k.
inline constexpr int kVLinkJoints = kLinkMarks;
using PrintVLinks = BYTE[kDisplayRows][kVLinkJoints];

// The options dialog's answer.
enum PrintDialogResult { kPrintDlgOk = 1, kPrintDlgCancel = 2, kPrintDlgPreview = 3 };

// The text strings of the printout.
inline constexpr UINT IDS_PRINT_DAY0 = 61486;      // day names 61486-61492, 0 Sunday
inline constexpr UINT IDS_PRINT_PROJECT = 61546;   // title block labels 61546-61552
inline constexpr UINT IDS_PRINT_COMPANY = 61547;
inline constexpr UINT IDS_PRINT_DESIGNER = 61548;
inline constexpr UINT IDS_PRINT_REMARK = 61549;
inline constexpr UINT IDS_PRINT_DATE = 61550;
inline constexpr UINT IDS_PRINT_VERSION = 61551;
inline constexpr UINT IDS_PRINT_PAGE = 61552;
inline constexpr UINT IDS_PRINT_LADDER = 61553;
inline constexpr UINT IDS_PRINT_LINE = 61554;
inline constexpr UINT IDS_PRINT_ELEMENT = 61555;
inline constexpr UINT IDS_PRINT_PARAM_LIST = 61556;
inline constexpr UINT IDS_PRINT_NUMBER = 61557; // parameter page column headings: 61555, 61557-61559
inline constexpr UINT IDS_PRINT_MODE = 61558;
inline constexpr UINT IDS_PRINT_PARAMETERS = 61559;
inline constexpr UINT IDS_PRINT_DATE_TIME = 61561;
inline constexpr UINT IDS_PRINT_NO_PRINTER = 61776;
inline constexpr UINT IDS_PRINT_PREVIEW_FAILED = 61781;

// What the job needs of its view. Every entry answers as a view without that part would.
class ILadPrintHost {
public:
    virtual ~ILadPrintHost() = default;
    // The framework's standard preparation (the print dialog, or the printer for a preview or a direct print).
    virtual BOOL StandardPreparePrinting(CPrintInfo* pInfo) { return FALSE; }
    // The panel's character-to-glyph map (256 entries), or null (every character prints blank).
    virtual const int* PrintGlyphMap() const { return nullptr; }
    // The panel's glyphs of an embedded HMI field; without it the field's cells print blank.
    virtual void BuildHmiFieldGlyphs(int nLetter, int nNumber, int nFormat, int nCell, int nScreen,
                                     HmiGlyphBuffer& glyphs) {}
    virtual HmiRunState PrintRunState() const { return {}; }
    // The print options dialog: it writes the options and the range into the job (and the paper row into
    // nPaperIndex) on OK and Preview; without it the stored options stand and the answer is OK.
    virtual int RunPrintOptionsDialog(CLadPrintJob& job, int nRange[2], int& nPaperIndex) { return kPrintDlgOk; }
    // The message dialog with a string of the resource library.
    virtual void ShowPrintMessage(UINT nTextId) {}
    // The time the first parameter page shows, as local calendar seconds (the local date and time counted as if
    // it were UTC, so gmtime gives it back), read from the program's clock; and the brand word that orders its
    // date ("QZR": day first).
    virtual std::time_t PrintTime() const;
    virtual CString PrintBrandWord() const;
};

// Which run a printed page belongs to.
enum class LadPrintPart { None, Ladder, Param, Hmi };
struct LadPageRoute {
    LadPrintPart part = LadPrintPart::None;
    int nIndex = 0; // the ladder, parameter or HMI page (1-based)
};

// Page geometry from the page's DC: scales in device units per millimetre, origins, and the body top.
struct LadPageGeometry {
    float H = 0, V = 0;
    int Q = 0, S0 = 0, x0 = 0, y0 = 0, S = 0;
    CPoint Body(float a, float b) const { return CPoint((int)((float)Q + a * H), (int)((float)S + b * V)); }
    CPoint Title(float a, float b) const { return CPoint((int)((float)x0 + a * H), (int)((float)y0 + b * V)); }
};
// nBottom is the bottom of the page's drawing rectangle.
LadPageGeometry LadPageGeometryFor(CDC* pDC, int nBottom, bool bTitleBlock);
// The rows of a parameter page on this paper: kParamPageRows (the frame down to 260 mm) where the paper holds
// them, else as many as end above the paper's bottom nBottom (Letter with the title block: 45), at least 3.
int ParamPageRowsFor(const LadPageGeometry& g, int nBottom);

// The ladder row geometry of one line width, in mm.
struct LadderRowGeometry {
    int nContacts;
    float cellLeft[5], cellRight[5];
    float plateLeft[5], plateRight[5];
    float labelX[5], noteX[5];
    float joints[5];
    float coilWireIn;            // left end of the wire into the coil
    float coilLabel4, coilLabel3; // "%c%c%c%c" and "%c%c%c"
    float coilNoteX;
    int nCoilLetterByte; // index of the coil's letter byte in the line
    float slashTop, slashBottom; // the slash of the other contact form, from the row's top
};
const LadderRowGeometry& FourCellRowGeometry();
const LadderRowGeometry& SixCellRowGeometry();

class CLadPrintJob {
public:
    CLadPrintJob(CLadProgram& program, ILadPrintHost& host) : m_program(program), m_host(host) {
        Reset(program.m_nGridLines);
    }

    // Construction and File New: the options' defaults and the range 1 .. the grid's lines; the paper stays.
    void Reset(int nGridLines);

    // ---- the commands
    // File Print: the options dialog with the used rows as its range, then (on OK) the framework's print
    // command runFramePrint; Preview posts its own command and Cancel changes nothing. Returns the dialog's
    // answer.
    int OnFilePrint(const std::function<void()>& runFramePrint);
    // The used rows a new range ends at: the last comment row (when comment rows print and it lies below the
    // last ladder line that is not empty), else that ladder line, counting rows from 1; 0 when neither. The
    // walk goes on past comment rows, so a program ending in one still prints its ladder.
    int UsedRowCount() const { return PrintRangeLast(m_program, m_bPrintComments != 0); }

    // ---- the framework's print protocol
    BOOL PreparePrinting(CPrintInfo* pInfo);
    // One page: four-cell programs here, six-cell programs through PrintPage.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    void PrintPage(CDC* pDC, CPrintInfo* pInfo);

    // ---- pages
    // The range as printed: the last row clamped to the rows in use, a first row of 0 raised to 1.
    void EffectiveRange(int& nFirst, int& nLast) const;
    LadPrintOptions Options() const;
    // The pages of the effective range with the listing as it stands (rows a page from the title block).
    LadPrintPages Pages() const;
    int LadderPageCount() const { return Pages().nLadderPages; }
    int ParamLineCount() const { return m_paramList.LineCount(); }
    int ParamPageCount() const { return Pages().nListingPages; }
    int HmiPageCount() const { return Pages().nExtraPages; }
    int PageCount() const { return Pages().Total(); }
    // The run of page nPage (1-based) of a printout of nMaxPage pages.
    LadPageRoute RoutePage(int nPage, int nMaxPage) const;

    // ---- one page: the tools made, the title block, then the page of its run
    void DrawPage(CDC* pDC, int nPage, int nMaxPage, int nLastPage, int nBottom, const LadderRowGeometry& row);
    // One LCD glyph with its top-left corner at (x, y): kind 1216 or 1210 with the pattern index (16 x 16
    // dots), or 0 with the glyph id (the library's 8 x 18 picture, combined by AND); scale in device units
    // per glyph pixel. An id without a picture or an index outside its table draws nothing.
    void DrawDllBitmap(CDC* pDC, int x, int y, int nKind, int nGlyph, float fScale);
    // Fills m_hmiGlyphs from the program's screens. The preparation blanks the buffer first, and so does a page
    // drawn while nothing runs; a page drawn while the simulation or the monitor runs (a preview paged on after
    // the start) builds the panel's screen again over the prepared glyphs, which the other screens keep.
    void BuildHmiPageText(bool bPreparing = false);

    // ---- options (none saved with the project)
    int m_bPrintHeader = 1;
    int m_bPrintNotes = 1;
    int m_bPrintComments = 1;
    int m_bPrintParams = 1;
    int m_bPrintHmi = 1;
    int m_bPrintOption6 = 1;
    int m_bPrintOptsSet = 0;
    int m_printRange[2] = {1, kNarrowGridLines};
    int m_nPrintLinesPerPage = 12;
    int m_nPaperSize = kPaperLetter; // kept by File New
    // Rows of a parameter page on the printer's paper, set by the preparation; the page count follows it.
    int m_nParamPageRows = kParamPageRows;

    // ---- what the preparation leaves
    ParamListing m_paramList;
    PrintVLinks m_printVLinks = {};
    HmiGlyphBuffer m_hmiGlyphs = {};

private:
    struct PageTools;
    // The rows of a parameter page on the paper of a printer DC (kParamPageRows without one).
    int ParamPageRowsOf(HDC hdc) const;
    void DrawTitleBlock(CDC* pDC, const LadPageGeometry& g, int nPage, int nLastPage);
    void DrawLadderPage(CDC* pDC, const LadPageGeometry& g, int nLadderPage, const LadderRowGeometry& row);
    void DrawLadderRow(CDC* pDC, const LadPageGeometry& g, int nLine, float t, const LadderRowGeometry& row);
    void PrintParamPage(CDC* pDC, const LadPageGeometry& g, int nParamPage);
    // Group nGroup (the view's order) from its line nFirstLine on, that line on page row nRow.
    void PrintParamBlock(CDC* pDC, const LadPageGeometry& g, int nGroup, int nFirstLine, int nRow);
    void DrawHmiPage(CDC* pDC, const LadPageGeometry& g, int nHmiPage, bool bSixCell);
    void Line(CDC* pDC, CPen* pPen, CPoint a, CPoint b);
    void Text(CDC* pDC, CFont* pFont, CPoint at, const CString& text);

    PageTools* m_pTools = nullptr; // while a page is drawn
    CLadProgram& m_program;
    ILadPrintHost& m_host;
};

} // namespace lad

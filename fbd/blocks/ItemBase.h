// CItemBase, the base of every FBD block, and BlockList, the view's list of block pointers. A block knows its
// kind, texts, place, live state and print pages; pins and links live in their own tables. Drawing is one
// routine shared by every kind (BlockLook says how a kind differs), so the page rules and coordinates are
// written once: a sheet coordinate X becomes trunc(zoom * X - scroll + offset), computed in float.
#pragma once

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Dib.h"

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

#include <cstddef>
#include <deque>

class CDC;

namespace fbd {

// Sheet to device coordinates of one draw call.
struct SheetXform {
    float zoom = 1.0f;
    int offX = 0, offY = 0, scrollX = 0, scrollY = 0;

    int X(int sheetX) const {
        return static_cast<int>(zoom * static_cast<float>(sheetX) - static_cast<float>(scrollX) +
                                static_cast<float>(offX));
    }
    int Y(int sheetY) const {
        return static_cast<int>(zoom * static_cast<float>(sheetY) - static_cast<float>(scrollY) +
                                static_cast<float>(offY));
    }
};

// Page numbering of the sheet: pages run down the first column, then down the next; D is the active view's
// pages down. Page of a sheet point: (x / W) * D + y / H + 1, with integer divisions.
int PageOfPoint(int x, int y);
// Page width and height in force, never below 1.
int PageWidth();
int PageHeight();

// The page fields of a block or comment at sheet position pos whose last device position is screen. A field
// whose condition does not hold keeps its value.
void UpdatePageFields(const CPoint& pos, const CPoint& screen, int& nPage, int& nPageBelow, int& nPageRight,
                      int& nPageBelowRight);

// Kind-specific parts of the shared drawing.
struct BlockLook {
    const char* face = "Syetem";  // point font face
    UINT bitmapId = 0;            // 0: no picture
    int imageW = 60, imageH = 60; // picture size in sheet units
    int srcW = 48, srcH = 48;     // source rectangle of the picture in pixels
    int labelWidth = 60;          // label and symbol are centred over this width
    bool drawSymbol = true;
    const CString* text = nullptr; // parameter lines drawn under the picture, or none
    bool blueText = true;          // set the text colour to blue for the lines and back to black after
    int textTop = 60;              // sheet y offset of the lines
    int markW = 60, markH = 60;    // the box whose corners carry the selection marks
};

// The look of a block with its own drawing: "Courier New", its picture and its lines in blue; tall kinds
// draw a 60 x 120 picture from a 48 x 96 source with the lines below it.
inline BlockLook ParameterLook(UINT nBitmapId, const CString* pText, bool bTall = false) {
    BlockLook look;
    look.face = "Courier New";
    look.bitmapId = nBitmapId;
    look.text = pText;
    if (bTall) {
        look.imageH = 120;
        look.srcH = 96;
        look.textTop = 120;
        look.markH = 120;
    }
    return look;
}

// The sheet coordinates a diagram may hold. The largest sheet is 8 pages of at most 1360 units across by 8 of
// at most 1090 down, drawn at a zoom of at most about 4.2: under 50,000 device units either way. The limit
// lies twenty times beyond that, so no diagram comes near it, while every sum the drawing forms from a
// coordinate (and its product with the zoom) stays far inside the int range. The project reader refuses
// points outside it; the painters skip them.
inline constexpr int kSheetCoordLimit = 1000000;
inline bool IsSheetCoord(long long v) {
    return v >= -kSheetCoordLimit && v <= kSheetCoordLimit;
}
inline bool IsSheetPoint(const CPoint& pt) {
    return IsSheetCoord(pt.x) && IsSheetCoord(pt.y);
}

// The split item has a geometry of its own; the tall kinds are told by their row (IsTallType).
inline constexpr int kTypeSplit = Code(BlockType::Split);

class CItemBase : public CObject {
    DECLARE_SERIAL(CItemBase)
public:
    CItemBase();
    ~CItemBase() override;
    CItemBase(const CItemBase&) = delete;
    CItemBase& operator=(const CItemBase&) = delete;

    // Every block's record lies in the records' own memory (fbd/blocks/RecordArena.h): a scan reads each one.
    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n) noexcept;

    // Blocks are written field by field by the document, never by themselves.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;
    // A new block of the same class with the copied fields; the caller owns it. The base has no kind: null.
    virtual CItemBase* Clone() const;
    virtual void SetSymbol(CString strSymbol);
    virtual void SetLabel(CString strLabel);
    virtual void SetText3(CString strText);
    virtual void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom);
    virtual void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom);

    // Hit box: x + 6 .. x + 54 by y .. y + 60 (tall kinds y + 120, split items 48 by 24); right and bottom
    // edges excluded.
    BOOL HitTest(int x, int y) const;
    // Nonzero when any part of r lies in the selection box (x .. x + 60 for the ordinary kinds).
    BOOL TouchesRect(RECT r) const;

    CDib m_dib;
    float m_fScale = 1.0f;
    int m_bSelected = 0;
    int m_nType = 0;
    CString m_strSymbol;
    CString m_strLabel;
    CString m_strText3;
    CPoint m_ptPos{0, 20};
    int m_nPrevValue = 0;
    int m_nValue = 0;
    int m_bEvaluated = 0;
    int m_bEvaluating = 0;
    int m_nPinCount = 0;
    CPoint m_ptScreen{0, 0};
    int m_nPage = 0;
    int m_nPageBelow = 0;
    int m_nPrintPage = 0;
    int m_nPageRight = 0;
    int m_nPageBelowRight = 0;
    int m_bPrinting = 0;
    int m_bSimulating = 0;
    int m_bMonitoring = 0;

    // The picture of the base kinds: on screen the live images need the simulation or monitor flag, on paper
    // a nonzero value is enough. 0 for a type without a picture.
    UINT BaseBitmapId(bool bPrinting) const;

protected:
    // The copy contract of every Clone: scale, pin count, type, position, label, symbol and third text.
    void CopyBaseTo(CItemBase* pCopy, bool bWithText3 = true) const;
    // The shared drawing of every kind, on screen (bPrint false) or on a printed page.
    void DrawBlock(CDC* pDC, SheetXform xf, const BlockLook& look, bool bPrint);
    // The live rule of the kinds with their own drawing: a nonzero value shows the simulation image while
    // simulating, else the monitor image; a zero value the normal image.
    UINT LiveBitmap(UINT nNormal, UINT nSimulation, UINT nMonitor) const;

private:
    void UpdateScreenAndPages(SheetXform& xf);
    void DrawPicture(CDC* pDC, const SheetXform& xf, const BlockLook& look, bool bPrint);
};

// Draws a bitmap of the program's resources stretched onto dc with SRCAND; nothing when the id is missing.
void BlitResourceBitmap(CDC* pDC, UINT nId, int x, int y, int cx, int cy, int srcW, int srcH);
// Draws a bitmap of the default resource library file (g_strAppDir + "\VEVuvu.dll") through dib, as printing
// does; nothing when the file or the bitmap is missing.
void PrintLibraryBitmap(CDib& dib, CDC* pDC, UINT nId, int x, int y, int cx, int cy, int srcW, int srcH);

// The view's list of blocks. It holds pointers and deletes nothing; m_nCount is the bound of every walk and
// is kept by the owner with the queue (walks also stop at the queue's end).
// The run-time marks of the elements a person switches by hand while the diagram runs (inputs I, X and Z,
// markers M and N, the analog output and the data register): the switch marks the element changed so the next
// scan takes the new value as set from outside, and a forced element (held by the relay or driven by a data
// link) refuses the switch. Neither mark is stored in the project.
class CSwitchedElement {
public:
    virtual ~CSwitchedElement() = default;
    int m_bJustSet = 0; // switched from outside since the last scan
    int m_bForced = 0;  // held from outside: a click or key does not change it
};

// The switch marks of a block, or null for the kinds nobody switches by hand.
CSwitchedElement* SwitchMarksOf(CItemBase* pBlock);

class BlockList {
public:
    BlockList() = default;
    virtual ~BlockList();

    void DrawAll(CDC* pDC, int page, int offX, int offY, int scrollX, int scrollY, float zoom);
    void PrintAll(CDC* pDC, int page, int offX, int offY, int scrollX, int scrollY, float zoom);
    // Index of the last block whose hit box holds the point; -1 when none.
    int HitTest(int x, int y) const;
    // 1 when a block of the type carries exactly the symbol, else 0 (the view's BlockExists: the HMI screens'
    // upkeep asks it for the bit operands their rows and fields name).
    int BlockExists(const CString& strSymbol, int nType) const;

    // Appends a block and counts it.
    void Add(CItemBase* pBlock);
    int Size() const;

    int m_nCount = 0;
    std::deque<CItemBase*> m_blocks;
};

} // namespace fbd

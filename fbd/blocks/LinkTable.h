// Link records and the view's link table. A link joins two pins of the pin table by id and is drawn as a
// polyline through its bend points, coloured by its live value; it also knows the printed pages it touches.
// Every operation reads the pin table it is given; a link whose end pin is missing is skipped.
#pragma once

#include "fbd/blocks/PinTable.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

#include <deque>

class CDC;

namespace fbd {

inline constexpr int kMaxPages = 64;

class LinkRecord {
public:
    LinkRecord() = default;
    virtual ~LinkRecord() = default;
    LinkRecord(const LinkRecord&) = default;
    LinkRecord& operator=(const LinkRecord&) = default;

    // Removes the bend points and clears the selection and both pin ids.
    void Reset();
    void DrawLink(CDC* pDC, int offX, int offY, const PinTable& pins, int scrollX, int scrollY, float zoom);
    // As DrawLink, relative to the origin of page m_nPrintPage; a link without bend points is routed first.
    void PrintLink(CDC* pDC, int offX, int offY, const PinTable& pins, int scrollX, int scrollY, float zoom);
    BOOL HitTest(int x, int y, const PinTable& pins) const;
    // Nonzero when the point lies on the segment a-b: within its box widened by 3 and no farther than 1 from
    // the line (projection against distance).
    static BOOL HitSegment(int px, int py, int ax, int ay, int bx, int by);
    // Nonzero when the bounding box of both end pins and every bend point lies in r.
    BOOL IsInsideRect(RECT r, const PinTable& pins) const;
    // Sets the page flags of the pages one segment runs through (straight within one page row or column).
    void MarkPages(int x1, int y1, int x2, int y2);
    // End pages, the first four bend points when the link has none, and the page flags.
    void Route(const PinTable& pins);
    // Whether the link shows no live value (0) in simulation and monitoring: its source is an analog input
    // ("Ai"), a high-speed input ("HS-I") or a block's second output (a source pin numbered other than "0").
    bool ShowsNoValue(const PinTable& pins) const;

    CString m_strFrom;
    CString m_strTo;
    int m_bSelected = 0;
    CPoint m_ptCutA{0, 0}; // positions the cutter writes and the sheet's dragging reads
    CPoint m_ptCutB{0, 0};
    int m_nFromId = 0;
    int m_nToId = 0;
    std::deque<CPoint> m_points;
    CPoint m_ptCutC{0, 0}; // further positions of the cutter
    CPoint m_ptCutD{0, 0};
    int m_nPrintPage = 0;
    int m_nFromPage = 0;
    int m_nToPage = 0;
    int m_bPrinting = 0;
    int m_nSheetA = 0; // written by the sheet drawing
    int m_nSheetB = 0;
    int m_bOnPage[kMaxPages] = {};
    int m_nValue = 0;
    int m_bSimulating = 0;
    int m_bMonitoring = 0;
    CString m_strText;

    bool operator==(const LinkRecord&) const = default;

private:
    bool FindEnds(const PinTable& pins, const PinRecord*& from, const PinRecord*& to) const;
    void AddFirstRoute(const PinRecord& from, const PinRecord& to);
    void DrawPolyline(CDC* pDC, const PinRecord& from, const PinRecord& to, int offX, int offY, int scrollX,
                      int scrollY, float zoom);
    void SetPageFlag(int nPage);
};

class LinkTable {
public:
    LinkTable() = default;
    LinkTable(const LinkTable&) = default;
    LinkTable& operator=(const LinkTable&) = default;
    virtual ~LinkTable();

    void DrawAll(CDC* pDC, int page, int offX, int offY, const PinTable& pins, int scrollX, int scrollY,
                 float zoom);
    void PrintAll(CDC* pDC, int page, int offX, int offY, const PinTable& pins, int scrollX, int scrollY,
                  float zoom);
    // Index of the last link hit; -1 when none.
    int HitTest(int x, int y, const PinTable& pins) const;
    void RouteAll(const PinTable& pins);

    void Add(const LinkRecord& link);
    int Size() const;

    int m_nCount = 0;
    std::deque<LinkRecord> m_links;

    bool operator==(const LinkTable&) const = default;
};

// The number of input pins the routing staggers by, for a block's type code and mode.
int RouteInputCount(int nType, int nMode);

} // namespace fbd

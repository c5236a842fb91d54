// Sheet comments: free texts anywhere on the FBD sheet, and the view's table of them. A comment's box is the
// text size measured by its last draw, turned back into sheet units with the zoom of that draw.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

#include <deque>

class CDC;

namespace fbd {

class CommentRecord {
public:
    CommentRecord() = default;
    virtual ~CommentRecord() = default;
    CommentRecord(const CommentRecord&) = default;
    CommentRecord& operator=(const CommentRecord&) = default;

    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom);
    // Nonzero when the sheet point lies in the box of the last draw (left and top edges in).
    BOOL HitTest(int x, int y) const;
    // Nonzero when any part of r lies in the same box.
    BOOL TouchesRect(RECT r) const;
    // The box in sheet units; empty before the first draw (no zoom known).
    CRect SheetBox() const;

    int m_bSelected = 0;
    CPoint m_ptPos{0, 0};
    CString m_strText;
    CRect m_rcText{0, 0, 0, 0};
    int m_nAfterText[2] = {0, 0}; // kept and copied; no operation of the comment reads them
    int m_nFontSize = 16;
    int m_nAfterFont[2] = {0, 0}; // the project file stores these two (second first)
    int m_nPage = 0;
    int m_nPageBelow = 0;
    int m_nPrintPage = 0;
    int m_nPageRight = 0;
    int m_nPageBelowRight = 0;
    float m_fZoom = 0;
    CPoint m_ptScreen{0, 0};
    int m_bPrinting = 0;
    int m_nTail[2] = {0, 0}; // kept and copied

    bool operator==(const CommentRecord&) const = default;
};

class CommentTable {
public:
    CommentTable() = default;
    CommentTable(const CommentTable&) = default;
    CommentTable& operator=(const CommentTable&) = default;
    virtual ~CommentTable();

    // With page -1 every comment; otherwise those whose top-left corner lies on the page.
    void DrawAll(CDC* pDC, int page, int offX, int offY, int scrollX, int scrollY, float zoom);
    // Index of the last comment whose box holds the point; -1 when none.
    int HitTest(int x, int y) const;

    void Add(const CommentRecord& comment);
    int Size() const;

    int m_nCount = 0;
    std::deque<CommentRecord> m_comments;

    bool operator==(const CommentTable&) const = default;
};

} // namespace fbd

// The printed parameter list of an FBD program: which blocks it lists and in which order, where its pages
// break, and what it prints for each block (its symbol, a function text and parameter texts in three columns,
// the user's label below in pieces of 60 characters).
//
// The order lists the I/O and operand blocks group by group up to the model's capacities, then the High and
// Low constants sorted by number, then the function blocks B001 onwards; a block whose symbol is none of the
// generated ones, a second block with a symbol already listed and every split point stay out. A page holds
// 22 estimated rows below its header.
#pragma once

#include "fbd/program/ModelTypeRec.h"
#include "fbd/blocks/ItemBase.h"

#include "platform/core/String.h"
#include "platform/gdi/Dc.h"

#include <deque>
#include <vector>

namespace fbd {

// The list positions the parameter list prints, as block indexes, and the list position of the last block
// of each page (-1 when a first block alone needs more than a page). Rebuilt by every print preparation.
extern std::deque<int> g_paramListOrder;
extern std::deque<int> g_paramListPageEnds;

inline constexpr int kParamListRowsPerPage = 22;
inline constexpr int kParamListLabelPiece = 60;

// Empties and fills g_paramListOrder: the order of the Parameters List window (fbd/view/hmi/ParamList.h).
void BuildParamListOrder(const BlockList& blocks, const CModelTypeRec& model, int nBlockNumberLimit);
// Appends the page ends of g_paramListOrder to g_paramListPageEnds (the caller empties it first).
void PaginateParamList(const BlockList& blocks);
// The rows a block is estimated to take (its kind's rows plus its label's).
int ParamListEstimate(const CItemBase& block);

// Where a text of a block's entry stands: the column (x-units from the left margin) and the row relative to
// the block's first row.
struct ParamListText {
    int nRow = 0;
    int nColumn = 0;
    CString strText;
    bool operator==(const ParamListText&) const = default;
};

// The x-unit columns of the table for a paper (0 A4, 1 A3, 2 A5): the second and third column lines.
struct ParamListColumns {
    int c2;
    int c3;
};
ParamListColumns ParamListColumnsFor(int nPaperSize);

// The function and parameter texts of one block (without its symbol and label), at the columns of the paper.
std::vector<ParamListText> ParamListBlockTexts(const CItemBase& block, int nPaperSize);
// The label's rows: pieces of 60 characters (none for an empty label).
std::vector<CString> ParamListLabelPieces(const CString& strLabel);

// Texts of the list as the printed page shows them.
CString TimerTimeText(float fValue, int nTimeBase);
CString PwmSourceText(int nSource, int nValue);

// Draws one page of the parameter list: list positions [nFirst, nEnd) of g_paramListOrder.
void PrintParameterList(CDC* pDC, const BlockList& blocks, int nPaperSize, int nFirst, int nEnd,
                        int nLeftMargin, int nRightMargin, int nTopMargin, int nBottomMargin, CRect rectDraw,
                        float fScale);

} // namespace fbd

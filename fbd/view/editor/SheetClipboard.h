// The sheet editor's clipboard (the system clipboard is not used): self-contained copies of the selection and
// the split pairs and links a paste may re-create. The application owns one and gives it to every editor, so
// a Copy in one project can be pasted into another; a test gives its editors one of its own.
#pragma once

#include "fbd/app/Globals.h"
#include "fbd/program/ProgramData.h"

#include <vector>

namespace fbd {

class CSheetClipboard {
public:
    ProgramBlockList m_blocks; // clones; deleted with the clipboard
    PinTable m_pins;
    CommentTable m_comments;
    LinkTable m_links;
    std::vector<int> m_splitList; // indexes into m_blocks of the kept split points
    std::vector<int> m_linkList;  // indexes into m_links of the kept links
    // The user glyphs of the project copied from (blocks refer to them by number).
    BYTE m_userGlyphs[kUserGlyphBytes] = {};
    // A Copy or Cut found anything since the clipboard was last emptied.
    int m_bFilled = 0;

    // Empties the tables (the block clones are deleted); the glyph snapshot stays.
    void Clear();
};

} // namespace fbd

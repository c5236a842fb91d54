// Shared fixtures of the sheet editor tests: an editor with a document of a generous relay model, gestures in
// sheet units (zoom 1, the client area one page, so client pixels and sheet units coincide), builders that
// make blocks and links without the mouse, and a checker of the netlist invariants.
#pragma once

#include "fbd/view/editor/SheetEditor.h"

#include <gtest/gtest.h>

#include <functional>

// Points and rectangles print as their coordinates in failure messages.
inline void PrintTo(const CPoint& p, std::ostream* os) {
    *os << "(" << p.x << "," << p.y << ")";
}
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace fbd::test {

// A model with room for everything: 12 inputs, 8 outputs, 16 of most kinds.
CModelTypeRec TestModel();

// Loads the FBD resource library from the program folder (pictures and captions of the blocks).
bool UseFbdResources();

// The window of an editor under test: records what the editor asks of it.
class RecordingSheetHost : public ISheetHost {
public:
    SheetViewport GetViewport() const override { return m_viewport; }
    void SetDocModified() override { ++m_nModifiedMarks; }
    void InvalidateSheet(BOOL bErase = TRUE) override { ++m_nInvalidations; }
    void SetStatusPane(int nPane, const CString& strText) override {
        if (nPane >= 0 && nPane < 7)
            m_statusPanes[nPane] = strText;
    }
    void ShowViewMessage(const CString& strText) override { m_messages.push_back(strText); }
    void ShowSystemMessage(const CString& strText) override { m_messages.push_back(strText); }
    void SetSheetCursor(UINT nCursor) override { m_nCursor = nCursor; }
    void ShowContextMenu(UINT nMenu, CPoint ptScreen) override { m_nLastMenu = nMenu; }
    void ShowLinkTip(const CString* pText) override { m_bLinkTipRegistered = pText != nullptr; }

    SheetViewport m_viewport;
    int m_nModifiedMarks = 0;
    int m_nInvalidations = 0;
    CString m_statusPanes[7];
    std::vector<CString> m_messages;
    UINT m_nCursor = kCursorArrow;
    UINT m_nLastMenu = 0;
    bool m_bLinkTipRegistered = false;
};

// The clipboard every editor of the tests shares (as the editors of one program do).
CSheetClipboard& TestClipboard();

// The program an editor under test edits; a base, so it is made before the editor.
struct EditedProgram {
    CFbdProgram program;
};

// An editor with no window at all: its program, a recording host and the tests' clipboard.
class TestEditor : public EditedProgram, public RecordingSheetHost, public CSheetEditor {
public:
    explicit TestEditor(const CModelTypeRec& model = TestModel());
    ~TestEditor() override;

    CFbdDocData doc;
    // A block limit of its own (0: the document's), so the byte limit can be reached in a test.
    int maxBlocks = 0;
    int MaxBlocks() const override { return maxBlocks > 0 ? maxBlocks : CSheetEditor::MaxBlocks(); }
    // The placing dialog: sets values on the block and may change the number; IDOK (1) by default.
    std::function<INT_PTR(PlaceDialogData&)> placeDialog;
    // The comment dialog: the text to give, or IDCANCEL when empty.
    CString commentText;

    INT_PTR RunPlacingDialog(PlaceDialogData& data) override;
    INT_PTR RunCommentTextDialog(CString& strText, CPoint ptScreen) override;
    void SetElementState(int nType, int n, int nState) override {
        lastState = {nType, n, nState};
        CSheetEditor::SetElementState(nType, n, nState);
    }
    void ForceElement(const CString& strName, int nState) override { forced.emplace_back(strName, nState); }
    using CSheetEditor::GetViewport;
    using CSheetEditor::InvalidateSheet;
    using CSheetEditor::SetStatusPane;
    struct State {
        int type = 0, n = 0, state = 0;
    } lastState;
    std::vector<std::pair<CString, int>> forced;

    // Mouse in sheet units.
    void Move(int x, int y, UINT flags = 0);
    void Press(int x, int y, UINT flags = MK_LBUTTON);
    void Release(int x, int y, UINT flags = 0);
    void Click(int x, int y);
    void DragTo(CPoint from, CPoint to);
    // Arms the tool of a command, moves onto the sheet and clicks: the block placed, or null.
    CItemBase* PlaceWithMouse(UINT nToolCmd, int x, int y);
    // Connect tool: from the pin at a to the pin at b.
    void ConnectWithMouse(CPoint a, CPoint b);

    // Builders without the mouse: a block with its pins (and the mode set before the pins are made).
    CItemBase* Add(int nType, const char* pszSymbol, int x, int y, int nMode = 0);
    int Pin(const char* pszSymbol, const char* pszNo, int nKind) const;
    const PinRecord& PinOf(const char* pszSymbol, const char* pszNo, int nKind) const;
    // A forced link between two pins (output first), routed.
    void Link(const char* pszFrom, const char* pszFromNo, const char* pszTo, const char* pszToNo);
    int LinkIndex(const char* pszFrom, const char* pszTo) const;

    // The six invariants of the netlist.
    testing::AssertionResult Consistent() const;

private:
    // Blocks a test draws on its own read this editor's program (the editor's paint names it itself).
    BlockViewScope m_drawn{&program};
};

// The pin count a block of the kind has in the mode, as placing gives it.
int PinCountFor(int nType, int nMode);

// Draws with the mouse: inputs I01 (100, 100) and I02 (100, 250), an AND B001 (300, 100), a timer B002
// (500, 100) and an output Q01 (700, 100), linked I01 -> B001/1, I02 -> B001/2, B001 -> B002/1, B002 -> Q01.
// Ends with the Select tool.
void DrawSmallProgram(TestEditor& e);

// Everything an undo entry must restore, as text: blocks, pins, links with bend points, comments, sheet size,
// and the operand pool's free counts and used flags.
std::string DumpDiagram(const TestEditor& e);
std::string DumpPool(const TestEditor& e);

} // namespace fbd::test

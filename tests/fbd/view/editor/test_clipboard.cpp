// The editor's clipboard: which split pairs and links a copy may re-create, deletion with its pool upkeep,
// and paste with new addresses, symbols and pin ids, its capacity refusals, the per-glyph merge of user
// glyphs and the offset that keeps copies on the sheet.
#include "EditorTestSupport.h"

#include "fbd/app/Globals.h"
#include "fbd/program/OperandPool.h"

#include <algorithm>
#include <cstring>

using namespace fbd;
using fbd::test::TestClipboard;
using fbd::test::TestEditor;

namespace {

class Clipboard : public testing::Test {
protected:
    void SetUp() override {
        TestClipboard().Clear();
        TestClipboard().m_bFilled = 0;
        std::memset(TestClipboard().m_userGlyphs, 0, sizeof TestClipboard().m_userGlyphs);
    }
    void TearDown() override { TestClipboard().Clear(); }
};

void Select(TestEditor& e, std::initializer_list<const char*> blocks,
            std::initializer_list<std::pair<const char*, const char*>> links = {}) {
    e.ClearEditMarks();
    for (const char* b : blocks)
        e.SelectBlock(e.FindBlockIndex(b));
    for (const auto& [from, to] : links)
        e.SelectLink(e.LinkIndex(from, to));
}

// A comment "note" added at a point and made the whole selection.
void SelectNewClipNote(TestEditor& e, CPoint pt) {
    CommentRecord note;
    note.m_strText = "note";
    note.m_ptPos = pt;
    e.m_commentTable.Add(note);
    e.ClearEditMarks();
    e.SelectComment(e.m_commentTable.Size() - 1);
}

// I01 feeds input 2 of B002 through a cut wire (1001 labelled B002/2, 1002 labelled I01); B001 and B003 to
// B006 are further gates.
void CutWireDiagram(TestEditor& e) {
    e.Add(2, "I01", 100, 100);
    for (int i = 1; i <= 6; ++i) {
        CString s;
        s.Format("B%.3d", i);
        e.Add(24, s, 300, 60 + 90 * i);
    }
    e.Link("I01", "0", "B002", "2");
    e.CutLink(e.LinkIndex("I01", "B002"), 0, 0);
    e.RecountOperands();
}

} // namespace

TEST_F(Clipboard, PasteExampleGivesI04AndB005) {
    TestEditor e;
    e.Add(2, "I01", 100, 100);
    e.Add(2, "I02", 100, 200);
    e.Add(2, "I03", 100, 300);
    for (int i = 1; i <= 4; ++i) {
        CString s;
        s.Format("B%.3d", i);
        e.Add(24, s, 300, 100 * i);
    }
    e.Link("I01", "0", "B001", "1");
    e.RecountOperands();
    const int maxId = e.m_pinTable.GetMaxId();
    Select(e, {"I01", "B001"}, {{"I01", "B001"}});
    e.OnEditorCommand(ID_EDIT_COPY);
    EXPECT_EQ(TestClipboard().m_linkList, std::vector<int>{0});
    e.OnEditorCommand(ID_EDIT_PASTE);

    CItemBase* in = e.FindBlock("I04");
    CItemBase* gate = e.FindBlock("B005");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(in->m_ptPos, CPoint(150, 150));
    EXPECT_EQ(gate->m_ptPos, CPoint(350, 150));
    EXPECT_TRUE(in->m_bSelected);
    EXPECT_TRUE(gate->m_bSelected);
    EXPECT_EQ(e.m_nSelBlocks, 2);
    EXPECT_EQ(e.m_nSelLinks, 1);
    EXPECT_GE(e.LinkIndex("I04", "B005"), 0);
    EXPECT_STREQ(e.PinOf("B005", "1", 0).m_strConnection, "I04");
    for (const char* sym : {"I04", "B005"}) {
        for (const PinRecord& p : e.m_pinTable.m_pins) {
            if (p.m_strBlockSymbol == sym) {
                EXPECT_GT(p.m_nPinId, maxId);
            }
        }
    }
    EXPECT_TRUE(e.doc.m_pOperandPool->IsUsed(OperandKind::Input, 3));
    EXPECT_TRUE(e.Consistent());
    EXPECT_EQ(e.m_nModifiedMarks, 1);
}

TEST_F(Clipboard, RepeatedPastesStepUntilTheRightEdge) {
    TestEditor e;
    e.Add(24, "B001", 100, 100);
    e.Add(24, "B002", 960, 100);
    Select(e, {"B001", "B002"});
    e.OnEditCopy();
    e.OnEditPaste();
    EXPECT_EQ(e.FindBlock("B003")->m_ptPos, CPoint(150, 150));
    e.OnEditPaste();
    EXPECT_EQ(e.FindBlock("B005")->m_ptPos, CPoint(166, 200))
        << "the extent 1010 + 64 + 50 is cut to the page";
    e.OnEditPaste();
    EXPECT_EQ(e.FindBlock("B007")->m_ptPos, CPoint(166, 250)) << "the copies stop moving right";

    // A clipboard wider than the target's sheet is never pushed off the sheet's left edge.
    TestEditor wide;
    wide.m_nPagesAcross = 2;
    wide.Add(24, "B001", 100, 100);
    wide.Add(24, "B002", 1500, 100);
    Select(wide, {"B001", "B002"});
    wide.OnEditCopy();
    TestEditor narrow;
    narrow.OnEditPaste();
    ASSERT_EQ(narrow.m_blockList.Size(), 2);
    EXPECT_GE(narrow.BlockAt(0)->m_ptPos.x, 0);
    EXPECT_GE(narrow.BlockAt(1)->m_ptPos.x, 0);
    EXPECT_EQ(narrow.m_nPagesAcross, 2) << "the sheet grows to hold the copy";

    // The right-hand bound is one page width, whatever the sheet's width: a copy from the second page of a
    // sheet two pages wide lands with its extent (x + 64) on the first page's right edge.
    TestEditor two;
    two.m_nPagesAcross = 2;
    two.Add(24, "B001", 1500, 100);
    Select(two, {"B001"});
    two.OnEditorCommand(ID_EDIT_COPY);
    two.OnEditorCommand(ID_EDIT_PASTE);
    ASSERT_NE(two.FindBlock("B002"), nullptr);
    EXPECT_EQ(two.FindBlock("B002")->m_ptPos, CPoint(1026, 150)) << "1500 + (1090 - 1564), 100 + 50";
    two.OnEditorCommand(ID_EDIT_PASTE);
    ASSERT_NE(two.FindBlock("B003"), nullptr);
    EXPECT_EQ(two.FindBlock("B003")->m_ptPos, CPoint(1026, 200)) << "the copy stays at the page's edge";
}

// After a paste the page counts fit the blocks and comments, grown or shrunk: (largest x + 60) / 1090 + 1
// across and (largest y + 60) / 680 + 1 down. The copy lands 50 right and below, or, near the right edge,
// with its extent (x + 64) on the page's edge (1090 - 64 = 1026).
TEST_F(Clipboard, PasteFitsThePageCountsToTheItems) {
    struct Case {
        int x, y;
        int across, down;
    } cases[] = {
        {100, 100, 1, 1},  // copy at (150, 150): a 2 x 2 sheet goes back to 1 x 1
        {1029, 100, 1, 1}, // the original at 1029: 1089 / 1090 + 1
        {1030, 100, 2, 1}, // the original at 1030: 1090 / 1090 + 1
        {100, 569, 1, 1},  // copy at y 619: 679 / 680 + 1
        {100, 570, 1, 2},  // copy at y 620: 680 / 680 + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        TestClipboard().Clear();
        TestEditor e;
        e.m_nPagesAcross = 2;
        e.m_nPagesDown = 2;
        e.Add(24, "B001", c.x, c.y);
        Select(e, {"B001"});
        e.OnEditorCommand(ID_EDIT_COPY);
        e.OnEditorCommand(ID_EDIT_PASTE);
        ASSERT_NE(e.FindBlock("B002"), nullptr);
        EXPECT_EQ(e.m_nPagesAcross, c.across);
        EXPECT_EQ(e.m_nPagesDown, c.down);
    }
}

TEST_F(Clipboard, CapacityRefusals) {
    struct Case {
        const char* name;
        std::function<void(TestEditor& source)> build;
        std::function<void(TestEditor& target)> prepare;
        bool accepted;
    } cases[] = {
        {"mode-6 timer with one timer number free", [](TestEditor& s) { s.Add(20, "B001", 100, 100, 6); },
         [](TestEditor& t) { t.doc.m_pOperandPool->Group(OperandKind::Timer).m_nFree = 1; }, false},
        {"mode-6 timer with two numbers free", [](TestEditor& s) { s.Add(20, "B001", 100, 100, 6); },
         [](TestEditor& t) { t.doc.m_pOperandPool->Group(OperandKind::Timer).m_nFree = 2; }, true},
        {"three high-speed counters",
         [](TestEditor& s) {
             s.Add(21, "B001", 100, 100, 6);
             s.Add(21, "B002", 100, 200, 6);
             s.Add(21, "B003", 100, 300, 7);
         },
         [](TestEditor&) {}, false},
        {"one high-speed counter on a model without them",
         [](TestEditor& s) { s.Add(21, "B001", 100, 100, 6); },
         [](TestEditor& t) { t.doc.m_nModelCode = 0x08; }, false},
        {"a counter in mode 8 on that model", [](TestEditor& s) { s.Add(21, "B001", 100, 100, 8); },
         [](TestEditor& t) { t.doc.m_nModelCode = 0x08; }, true},
        {"no input address left", [](TestEditor& s) { s.Add(2, "I01", 100, 100); },
         [](TestEditor& t) { t.doc.m_pOperandPool->Group(OperandKind::Input).m_nFree = 0; }, false},
        // These kinds are checked too: a paste never drives a free count below zero.
        {"no V address left", [](TestEditor& s) { s.Add(33, "V01", 100, 100); },
         [](TestEditor& t) { t.doc.m_pOperandPool->Group(OperandKind::AnalogValue).m_nFree = 0; }, false},
        {"no AQ address left", [](TestEditor& s) { s.Add(38, "AQ01", 100, 100); },
         [](TestEditor& t) { t.doc.m_pOperandPool->Group(OperandKind::AnalogOutput).m_nFree = 0; }, false},
        {"a mode-7 timer without a number", [](TestEditor& s) { s.Add(20, "B001", 100, 100, 7); },
         [](TestEditor& t) { t.doc.m_pOperandPool->Group(OperandKind::Timer).m_nFree = 0; }, false},
        {"block limit", [](TestEditor& s) { s.Add(24, "B001", 100, 100); },
         [](TestEditor& t) {
             for (int i = 0; i < 260; ++i) {
                 CString sym;
                 sym.Format("B%.3d", i + 2);
                 t.Add(16, sym, 10, 10);
             }
         },
         false},
    };
    for (const Case& c : cases) {
        TestClipboard().Clear();
        TestEditor source;
        c.build(source);
        source.OnEditSelectAll();
        source.OnEditCopy();
        TestEditor target;
        c.prepare(target);
        const int blocks = target.m_blockList.Size();
        const std::string pool = fbd::test::DumpPool(target);
        target.OnEditPaste();
        EXPECT_EQ(target.m_blockList.Size() > blocks, c.accepted) << c.name;
        if (!c.accepted) {
            ASSERT_EQ(target.m_messages.size(), 1u) << c.name;
            EXPECT_STREQ(target.m_messages[0], "Block over range!") << c.name;
            EXPECT_EQ(fbd::test::DumpPool(target), pool) << c.name << ": no address taken";
        }
    }
}

TEST_F(Clipboard, ProgramBytesOfAPaste) {
    for (int extra : {12, 13}) {
        TestClipboard().Clear();
        TestEditor source;
        source.Add(24, "B001", 100, 100);
        source.OnEditSelectAll();
        source.OnEditCopy();
        TestEditor t;
        t.maxBlocks = 1000;
        for (int i = 0; i < 260; ++i) {
            CString s;
            s.Format("B%.3d", i + 2);
            t.Add(54, s, 10, 10); // 23 bytes each: 5980
        }
        if (extra == 12) {
            t.Add(20, "B900", 10, 10, 6); // 12
        } else {
            t.Add(24, "B900", 10, 10);    // 8
            t.Add(20, "B901", 10, 10, 7); // 5
        }
        const int blocks = t.m_blockList.Size();
        t.OnEditPaste();
        EXPECT_EQ(t.m_blockList.Size() > blocks, extra == 12) << "at " << 5980 + extra << " bytes";
    }
}

TEST_F(Clipboard, SplitPairsPasteWithNewNumbersAndLabels) {
    TestEditor e;
    CutWireDiagram(e);
    Select(e, {"I01", "B002", "1001", "1002"}, {{"I01", "1001"}, {"1002", "B002"}});
    e.OnEditCopy();
    EXPECT_EQ(TestClipboard().m_splitList.size(), 2u);
    EXPECT_EQ(TestClipboard().m_linkList.size(), 2u);
    e.OnEditPaste();
    CItemBase* first = e.FindBlock("1003");
    CItemBase* second = e.FindBlock("1004");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->m_strLabel, "B007/2");
    EXPECT_STREQ(second->m_strLabel, "I02");
    EXPECT_GE(e.LinkIndex("I02", "1003"), 0);
    EXPECT_GE(e.LinkIndex("1004", "B007"), 0);
    EXPECT_STREQ(e.PinOf("B007", "2", 0).m_strConnection, "1004");
    EXPECT_TRUE(e.Consistent());
}

TEST_F(Clipboard, WhichSplitPairsAndLinksAPasteMayMake) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> blocks;
        std::initializer_list<std::pair<const char*, const char*>> links;
        size_t splits, pastable;
    } cases[] = {
        {"everything", {"I01", "B002", "1001", "1002"}, {{"I01", "1001"}, {"1002", "B002"}}, 2, 2},
        {"without the far block", {"I01", "1001", "1002"}, {{"I01", "1001"}, {"1002", "B002"}}, 0, 0},
        {"without a half", {"I01", "B002", "1001", "1002"}, {{"I01", "1001"}}, 0, 0},
        {"without the partner", {"I01", "B002", "1001"}, {{"I01", "1001"}, {"1002", "B002"}}, 0, 0},
        {"blocks without their link", {"I01", "B001"}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        TestEditor e;
        CutWireDiagram(e);
        Select(e, c.blocks, c.links);
        e.OnEditCopy();
        EXPECT_EQ(TestClipboard().m_splitList.size(), c.splits) << c.name;
        EXPECT_EQ(TestClipboard().m_linkList.size(), c.pastable) << c.name;
    }
    // A wire cut from output 2 of a timer is labelled B001/3 at its source side: never complete.
    TestEditor t;
    t.Add(20, "B001", 100, 100, 6);
    t.Add(5, "Q01", 500, 100);
    t.Link("B001", "2", "Q01", "1");
    t.CutLink(0, 0, 0);
    t.OnEditSelectAll();
    t.OnEditCopy();
    EXPECT_TRUE(TestClipboard().m_splitList.empty());
    EXPECT_TRUE(TestClipboard().m_linkList.empty());
}

TEST_F(Clipboard, DeleteWithItsUpkeep) {
    TestEditor e;
    e.Add(2, "I01", 100, 100);
    e.Add(5, "Q01", 300, 100);
    e.Add(5, "Q02", 300, 200);
    e.Add(5, "Q03", 300, 300);
    e.Link("I01", "0", "Q01", "1");
    e.Link("I01", "0", "Q02", "1");
    e.Link("I01", "0", "Q03", "1");
    e.RecountOperands();
    const int q1 = e.PinOf("Q01", "1", 0).m_nPinId;
    Select(e, {"I01"});
    e.OnEditorCommand(ID_EDIT_DELETE_KEY);
    EXPECT_EQ(e.m_linkTable.Size(), 0);
    EXPECT_EQ(e.Pin("I01", "0", 1), -1);
    EXPECT_TRUE(e.PinOf("Q02", "1", 0).m_strConnection.IsEmpty());
    EXPECT_EQ(e.PinOf("Q01", "1", 0).m_nPinId, q1);
    EXPECT_FALSE(e.doc.m_pOperandPool->IsUsed(OperandKind::Input, 0));
    EXPECT_TRUE(e.Consistent());

    // Numbers come back: a mode-6 timer frees both, a high-speed counter lowers the count.
    TestEditor n;
    n.Add(20, "B001", 100, 100, 6);
    auto* t = static_cast<CTimer*>(n.FindBlock("B001"));
    t->m_nTimerNo = 1;
    t->m_nTimerNo2 = 2;
    n.Add(21, "B002", 100, 200, 6);
    static_cast<CCounter*>(n.FindBlock("B002"))->m_nCounterNo = 1;
    n.RecountOperands();
    EXPECT_EQ(n.doc.m_nHighModeCounters, 1);
    EXPECT_EQ(n.doc.m_pOperandPool->FreeCount(OperandKind::Timer), 14);
    n.OnEditSelectAll();
    n.OnEditDelete();
    EXPECT_EQ(n.doc.m_pOperandPool->FreeCount(OperandKind::Timer), 16);
    EXPECT_FALSE(n.doc.m_pOperandPool->IsUsed(OperandKind::Timer, 1));
    EXPECT_EQ(n.doc.m_nHighModeCounters, 0);

    // Selection order 2, 7, 4: exactly those go, the others keep their order.
    TestEditor o;
    for (int i = 1; i <= 9; ++i) {
        CString s;
        s.Format("B%.3d", i);
        o.Add(24, s, 100, 60 * i);
    }
    o.ClearEditMarks();
    o.SelectBlock(2);
    o.SelectBlock(7);
    o.SelectBlock(4);
    o.OnEditDelete();
    std::vector<std::string> left;
    for (const CItemBase* b : o.m_blockList.m_blocks)
        left.push_back(b->m_strSymbol.StdString());
    EXPECT_EQ(left, (std::vector<std::string>{"B001", "B002", "B004", "B006", "B007", "B009"}));

    // Deleting I03 lets the next input take I03 again.
    TestEditor p;
    p.PlaceWithMouse(ID_TOOL_INPUT, 100, 100);
    p.PlaceWithMouse(ID_TOOL_INPUT, 100, 200);
    p.PlaceWithMouse(ID_TOOL_INPUT, 100, 300);
    Select(p, {"I03"});
    p.OnEditDelete();
    EXPECT_STREQ(p.PlaceWithMouse(ID_TOOL_INPUT, 100, 400)->m_strSymbol, "I03");
}

// Only a counter in one of the two 1 kHz modes (6, 7) counts as a fast counter, whichever way the count is
// made: the project reader's count, the recount after an undo step or a delete, and a paste. A counter in a
// mode above 8 (as a file may hold) is no fast counter for any of them.
TEST_F(Clipboard, OnlyTheTwoFastCounterModesCountAsFast) {
    const struct {
        int mode;
        int fast;
    } cases[] = {{5, 0}, {6, 1}, {7, 1}, {8, 0}, {9, 0}, {12, 0}};
    for (const auto& c : cases) {
        TestClipboard().Clear();
        TestEditor source;
        source.Add(21, "B001", 100, 100, c.mode);
        static_cast<CCounter*>(source.FindBlock("B001"))->m_nCounterNo = 1;
        COperandPool read = *source.doc.m_pOperandPool;
        read.Reset();
        EXPECT_EQ(MarkDiagramOperands(read, source.m_blockList), c.fast) << "reader, mode " << c.mode;
        source.RecountOperands();
        EXPECT_EQ(source.doc.m_nHighModeCounters, c.fast) << "recount, mode " << c.mode;
        source.OnEditSelectAll();
        source.OnEditCopy();
        TestEditor target;
        target.doc.m_nModelCode = 0x10; // a model with the 1 kHz counters
        target.OnEditPaste();
        ASSERT_EQ(target.m_blockList.Size(), 1) << "mode " << c.mode;
        EXPECT_EQ(target.doc.m_nHighModeCounters, c.fast) << "paste, mode " << c.mode;
    }
}

TEST_F(Clipboard, DeleteWithNothingSelected) {
    struct Counting : TestEditor {
        int hmi = 0;
        void UpdateHmiReferences(int) override { ++hmi; }
    } e;
    e.Add(2, "I01", 100, 100);
    const std::string before = fbd::test::DumpDiagram(e);
    e.OnEditDelete();
    EXPECT_EQ(fbd::test::DumpDiagram(e), before);
    EXPECT_EQ(e.hmi, 31);
    EXPECT_EQ(e.m_undo.n, 1);
    EXPECT_EQ(e.m_nModifiedMarks, 1);
}

TEST_F(Clipboard, CommandStates) {
    TestEditor e;
    e.Add(2, "I01", 100, 100);
    EXPECT_FALSE(e.IsEditorCommandEnabled(ID_EDIT_COPY));
    EXPECT_FALSE(e.IsEditorCommandEnabled(ID_EDIT_PASTE));
    e.OnEditSelectAll();
    EXPECT_TRUE(e.IsEditorCommandEnabled(ID_EDIT_CUT));
    for (int* mode : {&e.m_bKeyPad, &e.m_bSimulation, &e.m_bMonitoring}) {
        *mode = 1;
        EXPECT_FALSE(e.IsEditorCommandEnabled(ID_EDIT_CUT));
        EXPECT_FALSE(e.IsEditorCommandEnabled(ID_EDIT_COPY));
        EXPECT_FALSE(e.IsEditorCommandEnabled(ID_EDIT_DELETE_KEY));
        *mode = 0;
    }
    e.m_bKeyPad = 1;
    EXPECT_TRUE(e.IsEditorCommandEnabled(ID_EDIT_DELETE))
        << "the Delete command stays enabled in keypad mode";
    e.m_bKeyPad = 0;
    e.OnEditCopy();
    EXPECT_TRUE(e.IsEditorCommandEnabled(ID_EDIT_PASTE));
    e.m_bKeyPad = 1;
    EXPECT_FALSE(e.IsEditorCommandEnabled(ID_EDIT_PASTE));
    EXPECT_TRUE(e.IsEditorCommandEnabled(ID_EDIT_PASTE_HERE));
}

TEST_F(Clipboard, UserGlyphsFillOnlyEmptyGlyphs) {
    TestEditor source;
    source.Add(2, "I01", 100, 100);
    source.m_userGlyphs[0 * kGlyphBytes + 4] = 0xFF; // glyph 1: one row
    source.m_userGlyphs[1 * kGlyphBytes + 6] = 0x81; // glyph 2: another row
    source.OnEditSelectAll();
    source.OnEditCopy();
    // The snapshot is a copy: the project's glyph changed afterwards leaves it as it was.
    source.ClearEditMarks();
    source.m_userGlyphs[0 * kGlyphBytes + 4] = 0;
    EXPECT_EQ(TestClipboard().m_userGlyphs[4], 0xFF);

    TestEditor target;
    target.m_userGlyphs[0 * kGlyphBytes + 20] = 0x3C; // glyph 1 holds dots of its own
    target.OnEditPaste();
    EXPECT_EQ(target.m_userGlyphs[0 * kGlyphBytes + 4], 0) << "a glyph with dots is never merged row by row";
    EXPECT_EQ(target.m_userGlyphs[0 * kGlyphBytes + 20], 0x3C);
    EXPECT_EQ(target.m_userGlyphs[1 * kGlyphBytes + 6], 0x81) << "an empty glyph takes the copied one";

    // A copy of comments alone empties the tables and fills the comments, but the glyph snapshot stays the
    // one the block copy took (the source's glyph 1 is empty by now).
    SelectNewClipNote(source, CPoint(10, 300));
    ASSERT_TRUE(source.IsEditorCommandEnabled(ID_EDIT_COPY));
    source.OnEditorCommand(ID_EDIT_COPY);
    EXPECT_EQ(TestClipboard().m_blocks.Size(), 0);
    EXPECT_EQ(TestClipboard().m_comments.Size(), 1);
    EXPECT_EQ(TestClipboard().m_bFilled, 1);
    EXPECT_EQ(TestClipboard().m_userGlyphs[0 * kGlyphBytes + 4], 0xFF);
    EXPECT_EQ(TestClipboard().m_userGlyphs[1 * kGlyphBytes + 6], 0x81);
}

TEST_F(Clipboard, PasteAtThePointAndCommentsOnly) {
    TestEditor e;
    e.Add(2, "I01", 200, 200);
    e.Add(24, "B001", 400, 260);
    e.RecountOperands();
    e.OnEditSelectAll();
    e.OnEditCopy();
    // The right press on empty sheet gives the point; Paste Here of the sheet menu pastes there.
    e.OnSheetRButtonDown(MK_RBUTTON, CPoint(500, 400));
    EXPECT_EQ(e.m_nLastMenu, kMenuSheet);
    ASSERT_TRUE(e.IsEditorCommandEnabled(ID_EDIT_PASTE_HERE));
    e.OnEditorCommand(ID_EDIT_PASTE_HERE);
    ASSERT_NE(e.FindBlock("I02"), nullptr);
    ASSERT_NE(e.FindBlock("B002"), nullptr);
    EXPECT_EQ(e.FindBlock("I02")->m_ptPos, CPoint(500, 400));
    EXPECT_EQ(e.FindBlock("B002")->m_ptPos, CPoint(700, 460));

    TestClipboard().Clear();
    TestEditor c;
    SelectNewClipNote(c, CPoint(10, 10));
    c.OnEditCopy();
    EXPECT_EQ(TestClipboard().m_bFilled, 1);
    c.OnEditPaste();
    ASSERT_EQ(c.m_commentTable.Size(), 2);
    EXPECT_EQ(c.m_commentTable.m_comments[1].m_ptPos, CPoint(60, 60));
    EXPECT_EQ(c.m_nSelComments, 1);
    EXPECT_EQ(c.m_undo.n, 1);
}

// A cut wire from an analog input pasted whole: the pasted input takes the next free address (Ai02, Ai01
// being in use), and the pasted split point at the source side is labelled with that new name, so the
// pasted comparator's input reads Ai02, the input its wire comes from. Drawn, cut, selected, copied and
// pasted with the mouse and the commands.
TEST_F(Clipboard, ACutWireFromAnAnalogInputPastesWithTheNewInputsName) {
    TestEditor e;
    ASSERT_NE(e.PlaceWithMouse(ID_TOOL_ANALOG_INPUT, 100, 100), nullptr);
    ASSERT_NE(e.PlaceWithMouse(ID_TOOL_ANALOG_COMPARE, 400, 100), nullptr);
    e.ConnectWithMouse(e.PinOf("Ai01", "0", 1).m_ptPin, e.PinOf("B001", "2", 0).m_ptPin);
    ASSERT_GE(e.LinkIndex("Ai01", "B001"), 0);
    // The Cuter on the wire's vertical run.
    const LinkRecord& wire = e.LinkAt(e.LinkIndex("Ai01", "B001"));
    const CPoint cut((wire.m_points[1].x + wire.m_points[2].x) / 2,
                     (wire.m_points[1].y + wire.m_points[2].y) / 2);
    e.OnEditorCommand(ID_TOOL_CUTER);
    e.Move(cut.x, cut.y);
    e.Click(cut.x, cut.y);
    ASSERT_NE(e.FindBlock("1001"), nullptr);
    ASSERT_NE(e.FindBlock("1002"), nullptr);
    EXPECT_STREQ(e.FindBlock("1002")->m_strLabel, "Ai01");
    EXPECT_STREQ(e.m_prog.InputSourceName(e.FindBlock("B001"), 2), " A01");

    e.OnEditorCommand(ID_TOOL_SELECT);
    e.OnEditorCommand(ID_EDIT_SELECT_ALL);
    e.OnEditorCommand(ID_EDIT_COPY);
    ASSERT_EQ(TestClipboard().m_splitList.size(), 2u) << "the pair is complete on the clipboard";
    e.OnEditorCommand(ID_EDIT_PASTE);
    ASSERT_NE(e.FindBlock("Ai02"), nullptr);
    ASSERT_NE(e.FindBlock("B002"), nullptr);
    ASSERT_NE(e.FindBlock("1003"), nullptr);
    ASSERT_NE(e.FindBlock("1004"), nullptr);
    EXPECT_STREQ(e.FindBlock("1003")->m_strLabel, "B002/2");
    EXPECT_STREQ(e.FindBlock("1004")->m_strLabel, "Ai02");
    EXPECT_GE(e.LinkIndex("Ai02", "1003"), 0);
    EXPECT_GE(e.LinkIndex("1004", "B002"), 0);
    EXPECT_STREQ(e.m_prog.InputSourceName(e.FindBlock("B002"), 2), " A02");
    // The diagram copied from keeps its own names.
    EXPECT_STREQ(e.FindBlock("1002")->m_strLabel, "Ai01");
    EXPECT_STREQ(e.m_prog.InputSourceName(e.FindBlock("B001"), 2), " A01");
    EXPECT_TRUE(e.Consistent());
}

// The .gfb project file: a hand-assembled file against the writer byte for byte, the round trip of a diagram
// with every block kind, the version gates, the trailing groups, the second capacity file, the type error and
// the refusal of damaged files with the open project left as it was.
#include "AppTestSupport.h"

#include "fbd/app/DocData.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/SheetClipboard.h"
#include "fbd/view/editor/SheetEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace fbd;
using test::Bytes;
using test::Common;
using test::FixtureModel;
using test::Head;
using test::MessageRecorder;
using test::ModelFolder;
using test::ReadFromBytes;
using test::SaveToBytes;
using test::Section8;
using test::Section9;
using test::WithStoredLanguage;

namespace {

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::UseFbdResources());
        folder = std::make_unique<ModelFolder>(std::vector<FixtureModel>{FixtureModel{}, FixtureModel{}});
    }
    void TearDown() override { folder.reset(); }

    // A document with model 0 current, as File New leaves it.
    void NewProject(CFbdDocData& doc) {
        ASSERT_TRUE(doc.ReadModelFiles());
        ASSERT_TRUE(doc.NewProjectFromChoice(nullptr, 0, 0, 0));
    }

    std::unique_ptr<ModelFolder> folder;
};

// A current-layout file: header, no comments, the given block section, no links, no pins, sections 8, 9,
// 10 when the version asks for it, and the trailing groups given.
std::string CurrentFile(const std::string& header, int nBlocks, const Bytes& blocks, bool bSection10,
                        const Bytes& trailing = Bytes{}) {
    Bytes b = Head(header);
    b.dw(0).dw(nBlocks).raw(blocks.s).dw(0).dw(0);
    Section8(b);
    Section9(b);
    if (bSection10)
        b.zeros(160);
    b.raw(trailing.s);
    return b.s;
}

template <class T> T& Block(CFbdProgramData& view, int i) {
    return *dynamic_cast<T*>(view.m_blockList.m_blocks.at((size_t)i));
}

std::string HmiLine(const CHMI& h, int nLine) {
    return std::string(h.m_screen + 16 * nLine, 16);
}

} // namespace

// The writer's bytes against a file assembled by hand from the layout tables.
TEST_F(ProjectFile, WriterMatchesTheLayout) {
    CFbdDocData doc;
    NewProject(doc);
    doc.m_nStationId = 12;
    CFbdProgramData view;
    view.m_nPassword = 77;
    view.m_nPagesDown = 2;
    for (int i = 0; i < kSysSettings; ++i)
        view.m_sysSettings[i] = 100 + i;
    view.m_analogGain[0] = 15;
    view.m_analogOffset[4] = -3;
    view.m_analogOffsetPos[7] = 1;
    view.m_userGlyphs[0] = 0x80;
    view.m_userGlyphs[40 * 32] = 0; // glyph 41 stays empty
    CommentRecord c;
    c.m_ptPos = CPoint(5, 6);
    c.m_strText = "Hi";
    c.m_rcText = CRect(1, 2, 3, 4);
    c.m_nAfterFont[0] = 8;
    c.m_nAfterFont[1] = 9;
    c.m_nPage = 3;
    c.m_fZoom = 0.5f;
    c.m_nFontSize = 30; // not stored
    view.m_commentTable.Add(c);
    CItemBase* in = CreateBlock(2);
    in->m_strSymbol = "I01";
    in->m_strLabel = "Start";
    in->m_ptPos = CPoint(40, 50);
    in->m_nPage = 1;
    in->m_strText3 = "not stored";
    view.m_blockList.Add(in);
    auto* link = static_cast<CLink*>(CreateBlock(13));
    link->m_strSymbol = "L01";
    for (int i = 0; i < 6; ++i)
        link->m_nParam[i] = i + 1;
    view.m_blockList.Add(link);
    auto* md = static_cast<CMD*>(CreateBlock(51));
    md->m_strSymbol = "B001";
    md->m_nCurValue = 1, md->m_nBlockNo = 2, md->m_nPreValue1 = 3, md->m_nPreValue2 = 4, md->m_nPreValue3 = 5;
    view.m_blockList.Add(md);
    auto* ar = static_cast<CAR*>(CreateBlock(54));
    ar->m_strSymbol = "B002";
    ar->m_nMode = 2, ar->m_fRatio = 0.5f, ar->m_nBlockNo = 3, ar->m_nCurValue = 4;
    ar->m_nLevel[0] = 5, ar->m_nLevel[1] = 6, ar->m_nLevel[2] = 7, ar->m_nLevel[3] = 11;
    ar->m_nOffset = 8, ar->m_nParam = 9, ar->m_nRate = 10;
    view.m_blockList.Add(ar);
    LinkRecord l;
    l.m_strFrom = "I01", l.m_strTo = "B001", l.m_nFromId = 1, l.m_nToId = 2;
    l.m_points = {CPoint(1, 1), CPoint(2, 2), CPoint(3, 3), CPoint(4, 4)};
    view.m_linkTable.Add(l);
    PinRecord p;
    p.m_nPinKind = 1, p.m_strBlockSymbol = "I01", p.m_strPinNo = "1", p.m_strConnection = "";
    p.m_bConnected = 0, p.m_nPinId = 1, p.m_ptPin = CPoint(90, 70), p.m_nLinkCount = 1, p.m_nSourceId = 0;
    p.m_nExtra = 5; // not stored
    view.m_pinTable.Add(p);
    view.m_strTitleBlock[2] = "T";
    StimulusRecord s;
    s.m_nOutputA = 1, s.m_strOutputA = "a", s.m_nEdgeA = 2, s.m_bUseB = 3, s.m_nOutputB = 4;
    s.m_strOutputB = "b", s.m_nEdgeB = 5, s.m_nDelayMs = 6, s.m_nInput = 7, s.m_strInput = "c",
    s.m_nInputLevel = 8;
    view.m_stimuli.push_back(s);
    view.m_nPagesAcross = 3;
    view.m_aqModes[1] = 3; // AQ2 a current output
    view.m_aqModes[38] = 41;
    view.m_aqRawValues[2] = 3000; // typed for AQ3 this session: no word of the file
    view.m_nMenuHideMask = 0x2402;
    view.m_nPanelLanguage = 2;
    view.m_nPanelCharset = 3;
    view.m_relaySettings[0] = 4;
    view.m_relaySettings[1] = 5;
    view.m_relaySettings[2] = 99; // not stored
    view.m_bSignedValues = 1;
    view.m_nDstMode = 0;

    Bytes b;
    b.str("DRAVIK Ver:3.6").dw(77).dw(2).dw(103).dw(105).dw(104).dw(0).dw(12).dw(100).dw(102);
    b.dw(15).dw(0).dw(0);
    for (int i = 1; i < 4; ++i)
        b.dw(10).dw(0).dw(0);
    b.byte(0x80).zeros(1279);
    b.dw(1).pt(5, 6).str("Hi").rect(1, 2, 3, 4).dw(9).dw(8).dw(3).f(0.5f);
    b.dw(4);
    Common(b, 2, 1, "I01", 40, 50);
    b.s.replace(b.s.size() - 1, 1, std::string("\x05Start", 6)); // label "Start"
    Common(b, 13, 1, "L01", 0, 20).dw(1).dw(2).dw(3).dw(6).dw(5).dw(4);
    Common(b, 51, 6, "B001", 0, 20).dw(1).dw(2).dw(3).dw(4).dw(5);
    Common(b, 54, 12, "B002", 0, 20).dw(2).f(0.5f).dw(3).dw(4).dw(5).dw(6).dw(7).dw(8).dw(9).dw(10).dw(11);
    b.dw(1).str("B001").dw(2).str("I01").dw(1).pt(1, 1).pt(2, 2).pt(3, 3).pt(4, 4);
    b.dw(1).dw(1).str("I01").str("1").str("").dw(0).dw(1).pt(90, 70).dw(1).dw(0);
    b.dw(101).zeros(2000).byte('T').zeros(999).zeros(3000).dw(106);
    for (int i = 4; i < 8; ++i)
        b.dw(10).dw(i == 4 ? -3 : 0).dw(i == 7 ? 1 : 0);
    b.dw(1).dw(3).dw(7).dw(8).dw(1).dw(4).dw(2).dw(5).dw(6).str("c").str("a").str("b").dw(3);
    // The table: the analog outputs' modes in words 0-38, the panel menu mask in its last word.
    b.dw(0).dw(3).zeros(36 * 4).dw(41).dw(0x2402);
    b.dw(2).dw(3).dw(4).dw(5).dw(1).dw(0).dw(0).dw(1).dw(2).dw(3).dw(4).dw(5).dw(108);

    // Block pages: the common part carries m_nPage; only the input was given page 1.
    for (CItemBase* blk : view.m_blockList.m_blocks)
        if (blk != in)
            blk->m_nPage = 1;
    std::string written = SaveToBytes(doc, view);
    ASSERT_EQ(written.size(), b.s.size());
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ((int)(unsigned char)written[i], (int)(unsigned char)b.s[i]) << "byte " << i;
    EXPECT_EQ(doc.m_strHeader, CString("DRAVIK Ver:3.6"));
    // The hand-made file reads back: the table's words and the menu mask after them.
    CFbdDocData doc2;
    CFbdProgramData view2;
    ASSERT_EQ(ReadFromBytes(b.s, doc2, view2), ProjectReadStatus::Ok);
    EXPECT_EQ(view2.m_aqModes[1], 3);
    EXPECT_EQ(view2.m_aqModes[38], 41);
    EXPECT_EQ(view2.m_aqRawValues[2], 0);
    EXPECT_EQ(view2.m_nMenuHideMask, 0x2402);
}

TEST_F(ProjectFile, EveryBlockKindRoundTrips) {
    CFbdDocData doc;
    NewProject(doc);
    doc.m_nStationId = 7;
    CFbdProgramData view;
    test::BuildEveryKindDiagram(view);
    std::string first = SaveToBytes(doc, view);

    CFbdDocData doc2;
    CFbdProgramData view2;
    ASSERT_EQ(ReadFromBytes(first, doc2, view2), ProjectReadStatus::Ok);

    // The tables.
    ASSERT_EQ(view2.m_blockList.Size(), view.m_blockList.Size());
    for (int i = 0; i < view.m_blockList.Size(); ++i) {
        const CItemBase& a = *view.m_blockList.m_blocks[(size_t)i];
        const CItemBase& b = *view2.m_blockList.m_blocks[(size_t)i];
        EXPECT_EQ(typeid(a), typeid(b)) << i;
        EXPECT_EQ(b.m_nType, a.m_nType);
        EXPECT_EQ(b.m_strSymbol, a.m_strSymbol);
        EXPECT_EQ(b.m_strLabel, a.m_strLabel);
        EXPECT_EQ(b.m_ptPos, a.m_ptPos);
        EXPECT_EQ(b.m_nPage, a.m_nPage);
        EXPECT_EQ(b.m_fScale, a.m_fScale);
        EXPECT_EQ(b.m_nPinCount, a.m_nPinCount);
    }
    int nHmi = 0;
    while (view2.m_blockList.m_blocks[(size_t)nHmi]->m_nType != 10)
        ++nHmi;
    const CHMI& hmi = Block<CHMI>(view2, nHmi);
    EXPECT_EQ(hmi.m_nParam, 1);
    EXPECT_EQ(HmiLine(hmi, 0), "Temp  =    C    ");
    EXPECT_EQ(hmi.m_nCellGlyph[15], 315);
    EXPECT_EQ(hmi.m_screen[63], 'Z');
    EXPECT_EQ(hmi.m_nCellGlyph[63], 337);
    for (int i = 0; i < view.m_blockList.Size(); ++i) {
        const CItemBase* p = view2.m_blockList.m_blocks[(size_t)i];
        if (auto* t = dynamic_cast<const CTimer*>(p)) {
            EXPECT_EQ(t->m_nMode, 6);
            EXPECT_EQ(t->m_fPreset2, 3.5f);
            EXPECT_EQ(t->m_nTimerNo2, 4);
        } else if (auto* r = dynamic_cast<const CRTC*>(p)) {
            EXPECT_EQ(r->m_strOffYear, CString("06"));
            EXPECT_EQ(r->m_nRtcNo, 5);
        } else if (auto* pw = dynamic_cast<const CPWM*>(p)) {
            EXPECT_EQ(pw->m_nMode, 2);
            EXPECT_EQ(pw->m_nPeriod[7], 207);
            EXPECT_EQ(pw->m_nWidthSource[2], 2);
        } else if (auto* a = dynamic_cast<const CAR*>(p)) {
            EXPECT_EQ(a->m_nMode, 2);
            EXPECT_EQ(a->m_nLevel[3], 40);
            EXPECT_EQ(a->m_fRatio, 1.5f);
        } else if (auto* mu = dynamic_cast<const CMU*>(p)) {
            EXPECT_EQ(mu->m_nSlaveId, 17);
        } else if (auto* bl = dynamic_cast<const CBoolean*>(p)) {
            EXPECT_EQ(bl->m_nTruthMask, 0xA5A5);
        } else if (auto* sp = dynamic_cast<const CSplitBlock*>(p)) {
            EXPECT_EQ(sp->m_nMode, sp->m_strSymbol == "2" ? 1 : 0);
        }
    }
    ASSERT_EQ(view2.m_pinTable.Size(), 6);
    for (int i = 0; i < 6; ++i) {
        const PinRecord& a = view.m_pinTable.m_pins[(size_t)i];
        const PinRecord& b = view2.m_pinTable.m_pins[(size_t)i];
        EXPECT_EQ(b.m_nPinId, a.m_nPinId);
        EXPECT_EQ(b.m_ptPin, a.m_ptPin);
        EXPECT_EQ(b.m_nPinKind, a.m_nPinKind);
        EXPECT_EQ(b.m_strBlockSymbol, a.m_strBlockSymbol);
        EXPECT_EQ(b.m_strPinNo, a.m_strPinNo);
        EXPECT_EQ(b.m_strConnection, a.m_strConnection);
        EXPECT_EQ(b.m_bConnected, a.m_bConnected);
        EXPECT_EQ(b.m_nLinkCount, a.m_nLinkCount);
        EXPECT_EQ(b.m_nSourceId, a.m_nSourceId);
    }
    ASSERT_EQ(view2.m_linkTable.Size(), 3);
    for (int i = 0; i < 3; ++i) {
        const LinkRecord& a = view.m_linkTable.m_links[(size_t)i];
        const LinkRecord& b = view2.m_linkTable.m_links[(size_t)i];
        EXPECT_EQ(b.m_strFrom, a.m_strFrom);
        EXPECT_EQ(b.m_strTo, a.m_strTo);
        EXPECT_EQ(b.m_nFromId, a.m_nFromId);
        EXPECT_EQ(b.m_nToId, a.m_nToId);
        EXPECT_EQ(b.m_points, a.m_points);
    }
    ASSERT_EQ(view2.m_commentTable.Size(), 2);
    const CommentRecord& c = view2.m_commentTable.m_comments[1];
    EXPECT_EQ(c.m_strText, view.m_commentTable.m_comments[1].m_strText);
    EXPECT_EQ(c.m_nAfterFont[0], 6);
    EXPECT_EQ(c.m_nAfterFont[1], 8);
    EXPECT_EQ(c.m_fZoom, 0.8f);
    EXPECT_EQ(std::memcmp(view2.m_userGlyphs, view.m_userGlyphs, sizeof view.m_userGlyphs), 0);
    EXPECT_EQ(view2.m_stimuli, view.m_stimuli);
    for (int i = 0; i < kTitleBlockTexts; ++i)
        EXPECT_EQ(view2.m_strTitleBlock[i], view.m_strTitleBlock[i]) << i;
    EXPECT_EQ(view2.m_strTitleBlock[1].GetLength(), kTitleFieldBytes);
    EXPECT_EQ(view2.m_nPagesAcross, 3);
    EXPECT_EQ(view2.m_nPagesDown, 2);
    EXPECT_EQ(view2.m_nPanelLanguage, 2);
    EXPECT_EQ(view2.m_dstRules[1][4], 44);
    EXPECT_EQ(view2.m_sysSettings[8], 28);
    EXPECT_EQ(doc2.m_nStationId, 7);
    EXPECT_EQ(doc2.m_bUntitled, 0);
    EXPECT_EQ(doc2.m_nModelCode, 0x08);

    // What the reader copies into the view and marks in the pool.
    EXPECT_EQ(view2.m_analogValues[2], 1.5f);
    EXPECT_EQ(view2.m_vValues[3], 4.25f);
    EXPECT_EQ(view2.m_nHsiModes[1], 7);
    const COperandPool& pool = *doc2.m_pOperandPool;
    EXPECT_TRUE(pool.IsUsed(OperandKind::Input, 0));
    EXPECT_TRUE(pool.IsUsed(OperandKind::Input, 9));
    EXPECT_EQ(pool.FreeCount(OperandKind::Input), 10);
    EXPECT_TRUE(pool.IsUsed(OperandKind::Timer, 2));
    EXPECT_TRUE(pool.IsUsed(OperandKind::Timer, 3));
    EXPECT_EQ(pool.FreeCount(OperandKind::Timer), 29);
    EXPECT_TRUE(pool.IsUsed(OperandKind::DataRegister, 6));
    EXPECT_TRUE(pool.IsUsed(OperandKind::HsInput, 1));
    // The MODBUS block (MU09) holds its number as the undo recount counts it, so no new block can take it.
    EXPECT_TRUE(pool.IsUsed(OperandKind::Mu, 8));
    EXPECT_EQ(pool.FreeCount(OperandKind::Mu), 249);
    {
        // The reader marks what the sheet editor's recount (after an undo step, a paste, a delete) marks:
        // every group's flags and free count agree.
        struct NoHost : ISheetHost {
        } host;
        CSheetClipboard clip;
        CSheetEditor editor(view2, host, clip);
        editor.m_pDoc = &doc2;
        const COperandPool read = pool;
        editor.RecountOperands();
        for (int k = 0; k < kOperandKinds; ++k) {
            const OperandKind kind = (OperandKind)k;
            EXPECT_EQ(pool.Group(kind).m_used, read.Group(kind).m_used) << "group " << k;
            EXPECT_EQ(pool.FreeCount(kind), read.FreeCount(kind)) << "group " << k;
        }
    }
    EXPECT_EQ(doc2.m_nHighModeCounters, 1);

    // Saving the loaded project gives the same bytes.
    EXPECT_EQ(SaveToBytes(doc2, view2), first);
}

// A block whose object is not of its type code's class (or whose type code has no class) cannot be written:
// the save is refused before a byte is written, where it used to write the bare common part.
TEST_F(ProjectFile, ABlockNoFileCanHoldRefusesTheSave) {
    CFbdDocData doc;
    NewProject(doc);
    struct Case {
        const char* what;
        std::function<CItemBase*()> make;
    };
    const Case cases[] = {
        {"a timer's code on a plain block",
         [] {
             auto* p = new CItemBase;
             p->m_nType = 20;
             return p;
         }},
        {"a timer's code on a counter",
         [] {
             CItemBase* p = CreateBlock(21);
             p->m_nType = 20;
             return p;
         }},
        {"a code without a class",
         [] {
             CItemBase* p = CreateBlock(24);
             p->m_nType = 40;
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFbdProgramData view;
        test::BuildEveryKindDiagram(view);
        CItemBase* bad = c.make();
        bad->m_strSymbol = "B099";
        view.m_blockList.Add(bad);
        const int nBad = view.m_blockList.Size() - 1;
        EXPECT_EQ(FirstUnwritableBlock(view), nBad);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            bool bThrown = false;
            try {
                doc.SaveProject(ar, view);
            } catch (CArchiveException* e) {
                e->Delete();
                bThrown = true;
            }
            EXPECT_TRUE(bThrown);
            ar.Abort();
        }
        EXPECT_EQ(file.GetLength(), 0u) << "nothing written";
        const CString msg = UnwritableBlockMessage(view, nBad);
        EXPECT_NE(msg.Find("B099"), -1);
        EXPECT_NE(msg.Find("not saved"), -1);
    }
    CFbdProgramData good;
    test::BuildEveryKindDiagram(good);
    EXPECT_EQ(FirstUnwritableBlock(good), -1);
}

TEST_F(ProjectFile, EmptyProjectRoundTrips) {
    CFbdDocData doc;
    NewProject(doc);
    CFbdProgramData view;
    std::string bytes = SaveToBytes(doc, view);
    CFbdDocData doc2;
    CFbdProgramData view2;
    ASSERT_EQ(ReadFromBytes(bytes, doc2, view2), ProjectReadStatus::Ok);
    EXPECT_EQ(view2.m_blockList.Size() + view2.m_pinTable.Size() + view2.m_linkTable.Size() +
                  view2.m_commentTable.Size() + (int)view2.m_stimuli.size(),
              0);
    EXPECT_EQ(SaveToBytes(doc2, view2), bytes);
}

TEST_F(ProjectFile, UserGlyphsTheFileCannotHoldAreReported) {
    CFbdDocData doc;
    NewProject(doc);
    CFbdProgramData view;
    view.m_userGlyphs[40 * 32 + 5] = 1;  // glyph 41
    view.m_userGlyphs[59 * 32 + 31] = 1; // glyph 60
    std::vector<int> lost;
    std::string bytes = SaveToBytes(doc, view, &lost);
    EXPECT_EQ(lost, (std::vector<int>{41, 60}));
    EXPECT_NE(UnstorableGlyphsMessage(lost).Find("41, 60"), -1);
    EXPECT_TRUE(UnstorableGlyphsMessage({}).IsEmpty());
    CFbdDocData doc2;
    CFbdProgramData view2;
    ASSERT_EQ(ReadFromBytes(bytes, doc2, view2), ProjectReadStatus::Ok);
    EXPECT_TRUE(view2.UnstorableUserGlyphs().empty());
}

TEST_F(ProjectFile, VersionGatesOfBlockRecords) {
    struct Case {
        const char* header;
        bool pwmModes, comparePre, hmiFourth, rampMode, section10;
    };
    const Case cases[] = {
        {"DRAVIK Ver:3.0", false, false, false, false, false},
        {"DRAVIK Ver:3.1", true, true, false, false, false},
        {"DRAVIK Ver:3.2", true, true, false, false, false},
        {"DRAVIK Ver:3.3", true, true, true, false, false},
        {"DRAVIK Ver:3.4", true, true, true, false, true},
        {"DRAVIK Ver:3.5", true, true, true, false, true},
        {"DRAVIK Ver:3.6", true, true, true, true, true},
        {"DRAVIK Ver:2.6", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Bytes blocks;
        Common(blocks, 11, 4, "P01");
        if (c.pwmModes) {
            blocks.dw(2).dw(2).dw(1);
            for (int i = 0; i < 16; ++i)
                blocks.dw(6);
        }
        for (int i = 0; i < 16; ++i)
            blocks.dw(50 + i);
        Common(blocks, 23, 4, "B001").dw(3).f(2.5f).dw(2).dw(1);
        if (c.comparePre)
            blocks.f(1.5f).f(0.5f);
        Common(blocks, 10, 1, "H01").dw(0);
        for (int k = 0; k < (c.hmiFourth ? 64 : 48); ++k)
            blocks.byte('a' + k % 26).dw(344 + k % 26);
        Common(blocks, 54, 12, "B002");
        if (c.rampMode)
            blocks.dw(3);
        blocks.f(2.0f).dw(1).dw(0).dw(1).dw(2).dw(3).dw(4).dw(5).dw(6).dw(7);
        CFbdDocData doc;
        CFbdProgramData view;
        ASSERT_EQ(ReadFromBytes(CurrentFile(c.header, 4, blocks, c.section10), doc, view),
                  ProjectReadStatus::Ok);
        const CPWM& pwm = Block<CPWM>(view, 0);
        EXPECT_EQ(pwm.m_nMode, c.pwmModes ? 2 : 1);
        EXPECT_EQ(pwm.m_nPeriodSource[0], c.pwmModes ? 6 : 0);
        EXPECT_EQ(pwm.m_nWidth[0], 50);
        EXPECT_EQ(pwm.m_nPeriod[7], 65);
        const CAnalogCompare& cmp = Block<CAnalogCompare>(view, 1);
        EXPECT_EQ(cmp.m_fPreValue1, c.comparePre ? 1.5f : 0.0f);
        const CHMI& hmi = Block<CHMI>(view, 2);
        EXPECT_EQ(HmiLine(hmi, 2), "ghijklmnopqrstuv");
        EXPECT_EQ(HmiLine(hmi, 3), c.hmiFourth ? "wxyzabcdefghijkl" : std::string(16, ' '));
        EXPECT_EQ(hmi.m_nCellGlyph[63], c.hmiFourth ? 344 + 63 % 26 : 279);
        const CAR& ar = Block<CAR>(view, 3);
        EXPECT_EQ(ar.m_nMode, c.rampMode ? 3 : 1);
        EXPECT_EQ(ar.m_fRatio, 2.0f);
        EXPECT_EQ(ar.m_nLevel[3], 7);
    }
}

TEST_F(ProjectFile, HmiRulesOfTheCurrentReader) {
    Bytes blocks;
    Common(blocks, 10, 1, "H01").dw(2);
    const std::string line0 = std::string("\xF2") + "T0123456789ABCD";
    const std::string line1 = std::string("\xF2") + "C01" + std::string(12, ' ');
    const std::string cells = line0 + line1 + std::string(32, 'x');
    for (int k = 0; k < 64; ++k)
        blocks.byte(cells[(size_t)k]).dw(500 + k);
    Common(blocks, 10, 1, "H02").dw(-1);
    for (int k = 0; k < 64; ++k)
        blocks.byte(' ').dw(279);
    CFbdDocData doc;
    CFbdProgramData view;
    ASSERT_EQ(ReadFromBytes(CurrentFile("DRAVIK Ver:3.6", 2, blocks, true), doc, view),
              ProjectReadStatus::Ok);
    const CHMI& h = Block<CHMI>(view, 0);
    EXPECT_EQ(h.m_nParam, 0); // above 1 becomes 0
    EXPECT_EQ(HmiLine(h, 0), std::string("\xF2") + "T012 456789ABCD");
    EXPECT_EQ(h.m_nCellGlyph[5], 279);
    EXPECT_EQ(h.m_nCellGlyph[6], 506);
    EXPECT_EQ(HmiLine(h, 1), line1);              // only 'T' fields lose the sixth cell
    EXPECT_EQ(Block<CHMI>(view, 1).m_nParam, -1); // a negative value stays
}

// A file of version 3.6 that ends right after the language pair: the pair is the language and character set,
// and the two words it stood in are no output modes: AQ01 and AQ02 stay voltage outputs (mode 0).
TEST_F(ProjectFile, SectionTenThatEndsEarlyHoldsTheLanguage) {
    Bytes tail;
    tail.dw(3).dw(1);
    Bytes b = Head("DRAVIK Ver:3.6");
    b.dw(0).dw(0).dw(0).dw(0);
    Section8(b);
    Section9(b);
    b.raw(tail.s);
    CFbdDocData doc;
    CFbdProgramData view;
    ASSERT_EQ(ReadFromBytes(b.s, doc, view), ProjectReadStatus::Ok);
    EXPECT_EQ(view.m_nPanelLanguage, 3);
    EXPECT_EQ(view.m_nPanelCharset, 1);
    EXPECT_EQ(view.m_aqModes[0], 0);
    EXPECT_EQ(view.m_aqModes[1], 0);
    EXPECT_EQ(view.m_relaySettings[1], 3); // later members unchanged
}

// The panel's language however the file ends. Group 11a gives a language below 1 back as 1. The pair in
// section 10's place, in a file that ends there, is taken as stored, 0 and negative words too (that path
// makes no language 1). A file that ends right after the pages-across word holds no language: it takes the
// table's first word as the reading found it, 0.
TEST_F(ProjectFile, PanelLanguageOnEveryPath) {
    struct Case {
        const char* what;
        Bytes tail;
        int nLanguage;
    };
    const Case cases[] = {
        {"ends after the pages across", Bytes{}, 0},
        {"language 0 where section 10 stands", Bytes{}.dw(0).dw(1), 0},
        {"language 4 where section 10 stands", Bytes{}.dw(4).dw(1), 4},
        {"negative language where section 10 stands", Bytes{}.dw(-5), -5},
        {"language 0 in group 11a", Bytes{}.zeros(160).dw(0).dw(1), 1},
        {"language 2 in group 11a", Bytes{}.zeros(160).dw(2).dw(1), 2},
        {"language 255 in group 11a", Bytes{}.zeros(160).dw(255).dw(1), 255},
        {"negative language in group 11a", Bytes{}.zeros(160).dw(-1).dw(1), 1},
        {"language 256 in group 11a", Bytes{}.zeros(160).dw(256).dw(1), 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = Head("DRAVIK Ver:3.6");
        b.dw(0).dw(0).dw(0).dw(0);
        Section8(b);
        Section9(b);
        b.raw(c.tail.s);
        CFbdDocData doc;
        CFbdProgramData view;
        ASSERT_EQ(ReadFromBytes(b.s, doc, view), ProjectReadStatus::Ok);
        EXPECT_EQ(view.m_nPanelLanguage, c.nLanguage);
        // The save writes the language as the project holds it, into group 11a; read from there, a language
        // below 1 comes back as 1, and the next save differs from the first in that word alone.
        const std::string saved = SaveToBytes(doc, view);
        EXPECT_EQ(WithStoredLanguage(saved, c.nLanguage), saved);
        CFbdDocData doc2;
        CFbdProgramData view2;
        ASSERT_EQ(ReadFromBytes(saved, doc2, view2), ProjectReadStatus::Ok);
        const int nReopened = std::max(1, c.nLanguage);
        EXPECT_EQ(view2.m_nPanelLanguage, nReopened);
        EXPECT_EQ(SaveToBytes(doc2, view2), WithStoredLanguage(saved, nReopened));
    }
}

TEST_F(ProjectFile, TrailingGroups) {
    // A language of 0 reads back as 1; a daylight-saving mode of 4 is written with group 3 and read without
    // it.
    CFbdDocData doc;
    NewProject(doc);
    CFbdProgramData view;
    view.m_nPanelLanguage = 0;
    view.m_nDstMode = 4;
    view.m_dstRules[2][0] = 77;
    std::string bytes = SaveToBytes(doc, view);
    EXPECT_EQ(bytes.substr(bytes.size() - 28, 8), Bytes{}.dw(4).dw(77).s);
    CFbdDocData doc2;
    CFbdProgramData view2;
    ASSERT_EQ(ReadFromBytes(bytes, doc2, view2), ProjectReadStatus::Ok);
    EXPECT_EQ(view2.m_nPanelLanguage, 1);
    EXPECT_EQ(view2.m_nDstMode, 4);
    EXPECT_EQ(view2.m_dstRules[2][0], 1);

    // Mode 0 writes 1, 2, 3, 4, 5 and reads nothing into the groups; modes 1-3 read into their group.
    for (int mode : {0, 1, 3}) {
        CFbdProgramData v;
        v.m_nDstMode = mode;
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 5; ++i)
                v.m_dstRules[g][i] = 10 * g + i + 50;
        std::string s = SaveToBytes(doc, v);
        CFbdDocData d2;
        CFbdProgramData v2;
        ASSERT_EQ(ReadFromBytes(s, d2, v2), ProjectReadStatus::Ok);
        if (mode == 0) {
            EXPECT_EQ(s.substr(s.size() - 24, 20), Bytes{}.dw(1).dw(2).dw(3).dw(4).dw(5).s);
            EXPECT_EQ(v2.m_dstRules[0][0], 3);
        } else {
            EXPECT_EQ(v2.m_dstRules[mode - 1][4], 10 * (mode - 1) + 54);
        }
    }
}

TEST_F(ProjectFile, SecondCapacityFileKeepsTheDiagramsOperands) {
    CFbdDocData doc;
    NewProject(doc);
    doc.m_bUseTyp2 = 1;
    CFbdProgramData view;
    test::BuildEveryKindDiagram(view);
    std::string bytes = SaveToBytes(doc, view);
    CFbdDocData doc2;
    CFbdProgramData view2;
    ASSERT_EQ(ReadFromBytes(bytes, doc2, view2), ProjectReadStatus::Ok);
    EXPECT_EQ(doc2.m_bUseTyp2, 1);
    EXPECT_EQ(doc2.BlockLimit(), 99);
    EXPECT_EQ(doc2.m_pModel->m_strName, CString("Test-Big-2"));
    EXPECT_EQ(doc2.m_pModels[1].m_nMuCount, 0);
    EXPECT_EQ(doc2.m_pOperandPool->Count(OperandKind::Mu), 0);
    // The used operands are marked in the new pool again.
    EXPECT_TRUE(doc2.m_pOperandPool->IsUsed(OperandKind::Input, 0));
    EXPECT_TRUE(doc2.m_pOperandPool->IsUsed(OperandKind::Timer, 3));
    EXPECT_EQ(doc2.m_nHighModeCounters, 1);
    EXPECT_EQ(view2.m_sysSettings[8], 28); // groups 11d and 11e are read after the switch
    EXPECT_EQ(SaveToBytes(doc2, view2), bytes);

    // Without the second capacity file: the message, and the rest of the file is not read.
    folder->Remove("LORVO2.typ");
    MessageRecorder messages;
    CFbdDocData doc3;
    doc3.m_pMessageSink = &messages;
    CFbdProgramData view3;
    ASSERT_EQ(ReadFromBytes(bytes, doc3, view3), ProjectReadStatus::Ok);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], CString("Can not  find the relative files,You should reinstall Zeph!"));
    EXPECT_EQ(view3.m_sysSettings[8], 0);
    EXPECT_EQ(doc3.m_pModel->m_strName, CString("Test-Big"));
}

TEST_F(ProjectFile, OldLayoutOpensWithWidenedBlockNumbers) {
    Bytes b = Head("DRAVIK Ver:2.5");
    b.dw(1).pt(7, 8).str("old note").rect(0, 0, 10, 10).dw(0).dw(0).dw(1).f(1.0f);
    b.dw(9);
    Common(b, 24, 4, "B01", 300, 100);                                            // AND gate
    Common(b, 20, 2, "B02", 100, 100).dw(1).dw(0).dw(0).f(2.5f).f(0).dw(1).dw(0); // timer
    Common(b, 36, 1, "1", 200, 100).dw(0);
    b.s.replace(b.s.size() - 5, 1,
                std::string("\x07"
                            "B01/B02",
                            8));               // label of the split item
    Common(b, 50, 6, "B03").dw(5).dw(6).dw(7); // AS: three pre values only
    Common(b, 11, 4, "P01");                   // PWM: widths and periods only
    for (int i = 0; i < 16; ++i)
        b.dw(i);
    Common(b, 12, 2, "S01").dw(1).dw(8);                               // shift: two params
    Common(b, 37, 1, "AT01");                                          // nothing
    Common(b, 52, 9, "B04").dw(1).dw(2).dw(3).dw(4).dw(5).dw(6).dw(7); // PID in declaration order
    Common(b, 10, 1, "H01").dw(3);
    const std::string lines[4] = {std::string("\xF1") + "x" + "abcdefghij",
                                  std::string("\xF2") + "I12rest....", std::string("\xF2") + "T12rest....",
                                  std::string("\xF2") + "A12rest...."};
    for (const std::string& line : lines)
        for (int k = 0; k < 12; ++k)
            b.byte(line[(size_t)k]).dw(1000 + k);
    // Links with two bend points: the first runs right to left.
    b.dw(2);
    b.str("B02").dw(3).str("B01").dw(1).pt(250, 80).pt(150, 80);
    b.str("1").dw(4).str("B02").dw(2).pt(160, 90).pt(190, 90);
    // Pins.
    b.dw(4);
    b.dw(1).str("B01").str("Q").str("").dw(0).dw(1).pt(360, 120).dw(1).dw(0);
    b.dw(1).str("B02").str("Q").str("").dw(0).dw(2).pt(160, 120).dw(1).dw(0);
    b.dw(0).str("B02").str("1").str("B01").dw(1).dw(3).pt(100, 110).dw(0).dw(1);
    b.dw(0).str("1").str("1").str("B02").dw(1).dw(4).pt(200, 110).dw(0).dw(2);
    Section8(b);

    CFbdDocData doc;
    CFbdProgramData view;
    view.m_nPagesAcross = 1;
    ASSERT_EQ(ReadFromBytes(b.s, doc, view), ProjectReadStatus::Ok);
    ASSERT_EQ(view.m_blockList.Size(), 9);
    EXPECT_EQ(view.m_blockList.m_blocks[0]->m_strSymbol, CString("B001"));
    EXPECT_EQ(view.m_blockList.m_blocks[1]->m_strSymbol, CString("B002"));
    EXPECT_EQ(view.m_blockList.m_blocks[2]->m_strSymbol, CString("1"));
    EXPECT_EQ(view.m_blockList.m_blocks[2]->m_strLabel, CString("B001/B02"));
    EXPECT_EQ(view.m_blockList.m_blocks[4]->m_strSymbol, CString("P01"));
    EXPECT_EQ(view.m_linkTable.m_links[0].m_strFrom, CString("B001"));
    EXPECT_EQ(view.m_linkTable.m_links[0].m_strTo, CString("B002"));
    EXPECT_EQ(view.m_pinTable.m_pins[2].m_strBlockSymbol, CString("B002"));
    EXPECT_EQ(view.m_pinTable.m_pins[2].m_strConnection, CString("B001"));
    EXPECT_EQ(view.m_pinTable.m_pins[3].m_strBlockSymbol, CString("1"));

    const CArithBlock& as = Block<CArithBlock>(view, 3);
    EXPECT_EQ(as.m_nPreValue3, 7);
    EXPECT_EQ(as.m_nBlockNo, 1); // the old record has no number: the lowest free one
    const CPWM& pwm = Block<CPWM>(view, 4);
    EXPECT_EQ(pwm.m_nMode, 1);
    EXPECT_EQ(pwm.m_nPeriod[0], 8);
    EXPECT_EQ(Block<CShift>(view, 5).m_nParam[2], 1);
    const CPID& pid = Block<CPID>(view, 7);
    EXPECT_EQ(pid.m_nPV, 2);
    EXPECT_EQ(pid.m_nParam, 7);

    // HMI lines of 12 cells widened to 16.
    const CHMI& hmi = Block<CHMI>(view, 8);
    EXPECT_EQ(hmi.m_nParam, 3);
    EXPECT_EQ(HmiLine(hmi, 0), std::string("\xF1") + "x0abcdefghij   ");
    EXPECT_EQ(hmi.m_nCellGlyph[2], 295);
    EXPECT_EQ(hmi.m_nCellGlyph[3], 1002);
    EXPECT_EQ(HmiLine(hmi, 1), std::string("\xF2") + "I012rest....   ");
    EXPECT_EQ(HmiLine(hmi, 2), std::string("\xF2") + "T01rest....    ");
    EXPECT_EQ(HmiLine(hmi, 3), std::string("\xF2") + "A01#rest....   ");
    EXPECT_EQ(hmi.m_nCellGlyph[48 + 4], 282);

    // Link bend points: right to left gets its end pins around the two points; the other doubles them.
    EXPECT_EQ(view.m_linkTable.m_links[0].m_points,
              (std::deque<CPoint>{CPoint(360, 120), CPoint(250, 80), CPoint(150, 80), CPoint(100, 110)}));
    EXPECT_EQ(view.m_linkTable.m_links[1].m_points,
              (std::deque<CPoint>{CPoint(160, 90), CPoint(160, 90), CPoint(190, 90), CPoint(190, 90)}));
    EXPECT_EQ(view.m_commentTable.m_comments[0].m_strText, CString("old note"));
    // Nothing after section 8: the members of the later sections keep the new view's values.
    EXPECT_EQ(view.m_nPagesAcross, 1);
    EXPECT_EQ(view.m_nPanelLanguage, 1);
    EXPECT_EQ(view.m_relaySettings[1], 3);
    EXPECT_EQ(doc.m_bUseTyp2, 0);
    EXPECT_TRUE(doc.m_pOperandPool->IsUsed(OperandKind::Timer, 0));
    EXPECT_TRUE(doc.m_pOperandPool->IsUsed(OperandKind::Pwm, 0));
    EXPECT_EQ(doc.m_pOperandPool->FreeCount(OperandKind::AddSub), 30);
    EXPECT_TRUE(doc.m_pOperandPool->IsUsed(OperandKind::AddSub, 0));
    EXPECT_EQ(pid.m_nBlockNo, 1);
    EXPECT_TRUE(doc.m_pOperandPool->IsUsed(OperandKind::Pid, 0));

    // Saving writes the current layout, which the current reader takes back.
    std::string saved = SaveToBytes(doc, view);
    EXPECT_EQ(saved.substr(0, 15), Bytes{}.str("DRAVIK Ver:3.6").s);
    CFbdDocData doc2;
    CFbdProgramData view2;
    ASSERT_EQ(ReadFromBytes(saved, doc2, view2), ProjectReadStatus::Ok);
    EXPECT_EQ(view2.m_blockList.m_blocks[0]->m_strSymbol, CString("B001"));
    EXPECT_EQ(view2.m_linkTable.m_links[0].m_points, view.m_linkTable.m_links[0].m_points);
}

TEST_F(ProjectFile, OldLayoutWithoutSectionEightAndTheUlvoHeader) {
    // Version 1.5: nothing after the pins; the Ulvo header adds the third text and one pin DWORD.
    Bytes b = Head("Ulvo Ver:0.1");
    b.dw(0).dw(1);
    Common(b, 2, 1, "I01").str("third");
    b.dw(0).dw(1).dw(1).str("I01").str("1").str("").dw(0).dw(1).pt(1, 2).dw(0).dw(0).dw(42);
    CFbdDocData doc;
    CFbdProgramData view;
    view.m_strTitleBlock[0] = "kept";
    ASSERT_EQ(ReadFromBytes(b.s, doc, view), ProjectReadStatus::Ok);
    EXPECT_EQ(view.m_blockList.m_blocks[0]->m_strText3, CString("third"));
    EXPECT_EQ(view.m_pinTable.m_pins[0].m_nExtra, 42);
    // The reading view is fresh: a title of the project open before is not carried over.
    EXPECT_EQ(view.m_strTitleBlock[0], CString(""));
    EXPECT_EQ(view.m_sysSettings[1], 0);
}

// Old records of the data register, add/subtract, multiply/divide, PID, multiplexer and ramp blocks carry no
// number. Each such block takes the lowest free number of its kind, marked in the pool, and keeps it through
// a save; a block beyond the model's capacity keeps 0.
TEST_F(ProjectFile, OldBlocksWithoutANumberTakeTheLowestFreeOne) {
    FixtureModel small;
    small.as = 2;
    small.pid = 1;
    ModelFolder smallFolder({small});
    Bytes b = Head("DRAVIK Ver:2.5");
    b.dw(0).dw(9);
    Common(b, 50, 6, "B01").dw(1).dw(2).dw(3);                            // AS
    Common(b, 50, 6, "B02").dw(4).dw(5).dw(6);                            // AS
    Common(b, 50, 6, "B03").dw(7).dw(8).dw(9);                            // AS beyond the two
    Common(b, 51, 6, "B04").dw(1).dw(1).dw(1);                            // MD
    Common(b, 52, 9, "B05").dw(1).dw(2).dw(3).dw(4).dw(5).dw(6).dw(7);    // PID
    Common(b, 53, 6, "B06").dw(1).dw(2).dw(3).dw(4);                      // MX
    Common(b, 54, 12, "B07").dw(1).dw(2).dw(3).dw(4).dw(5).f(1.0f).dw(0); // AR
    Common(b, 39, 2, "B08").dw(42);                                       // DR
    Common(b, 20, 2, "B09").dw(0).dw(0).dw(0).f(1.0f).f(0).dw(1).dw(0);   // a timer keeps its own
    b.dw(0).dw(0);
    Section8(b);
    CFbdDocData doc;
    CFbdProgramData view;
    ASSERT_EQ(ReadFromBytes(b.s, doc, view), ProjectReadStatus::Ok);
    EXPECT_EQ(Block<CArithBlock>(view, 0).m_nBlockNo, 1);
    EXPECT_EQ(Block<CArithBlock>(view, 1).m_nBlockNo, 2);
    EXPECT_EQ(Block<CArithBlock>(view, 2).m_nBlockNo, 0) << "the model has two";
    EXPECT_EQ(Block<CArithBlock>(view, 3).m_nBlockNo, 1) << "multiply/divide counts on its own";
    EXPECT_EQ(Block<CPID>(view, 4).m_nBlockNo, 1);
    EXPECT_EQ(Block<CMX>(view, 5).m_nMxNo, 1);
    EXPECT_EQ(Block<CAR>(view, 6).m_nBlockNo, 1);
    EXPECT_EQ(Block<CDR>(view, 7).m_nDrNo, 1);
    EXPECT_EQ(Block<CTimer>(view, 8).m_nTimerNo, 1);
    const COperandPool& pool = *doc.m_pOperandPool;
    EXPECT_TRUE(pool.IsUsed(OperandKind::AddSub, 0));
    EXPECT_TRUE(pool.IsUsed(OperandKind::AddSub, 1));
    EXPECT_EQ(pool.FreeCount(OperandKind::AddSub), -1) << "three blocks on two numbers";
    for (OperandKind kind : {OperandKind::MulDiv, OperandKind::Pid, OperandKind::Mx, OperandKind::Ar,
                             OperandKind::DataRegister}) {
        EXPECT_TRUE(pool.IsUsed(kind, 0));
        EXPECT_EQ(pool.FreeCount(kind), pool.Count(kind) - 1);
    }
    EXPECT_FALSE(pool.IsUsed(OperandKind::Mx, 1));

    // The numbers are written and read back; the next free numbers follow them.
    CFbdDocData doc2;
    CFbdProgramData view2;
    ASSERT_EQ(ReadFromBytes(SaveToBytes(doc, view), doc2, view2), ProjectReadStatus::Ok);
    EXPECT_EQ(Block<CArithBlock>(view2, 1).m_nBlockNo, 2);
    EXPECT_EQ(Block<CDR>(view2, 7).m_nDrNo, 1);
    EXPECT_EQ(doc2.m_pOperandPool->Take(OperandKind::Mx), 1);
}

TEST_F(ProjectFile, HeaderVersionRules) {
    EXPECT_EQ(HeaderVersion("DRAVIK Ver:3.6"), 3.6);
    EXPECT_EQ(HeaderVersion("Ver3.6"), 0.0); // no colon: atof of the whole header
    EXPECT_FALSE(ProjectVersion("DRAVIK Ver:2.5").IsCurrentLayout());
    EXPECT_TRUE(ProjectVersion("DRAVIK Ver:2.6").IsCurrentLayout());
    EXPECT_FALSE(ProjectVersion("DRAVIK Ver:3.0").HasComparePreValues());
    EXPECT_TRUE(ProjectVersion("DRAVIK Ver:3.1").HasPwmModes());
    EXPECT_FALSE(ProjectVersion("DRAVIK Ver:3.3").HasSection10());
    EXPECT_FALSE(ProjectVersion("DRAVIK Ver:3.5").HasRampMode());
    EXPECT_TRUE(ProjectVersion("Ulvo Ver:0.1").bUlvo);
    EXPECT_FALSE(ProjectVersion("Ulvo Ver:0.10").bUlvo);
}

// A DRAVIK project of model 30 (code 70), the last model of the list, maps back to model 30 of a DRAVIK build
// (it was refused with "Zeph type error!" although File New offers the model). A model list shorter than the
// index opens the project with model 0.
TEST_F(ProjectFile, TheLastModelOfTheListOpens) {
    std::vector<FixtureModel> models(31);
    models[30].name = "Test-Last";
    ModelFolder thirtyOne(models);
    CFbdDocData doc;
    ASSERT_TRUE(doc.ReadModelFiles());
    ASSERT_TRUE(doc.NewProjectFromChoice(nullptr, 0, 30, 0));
    EXPECT_EQ(doc.m_nModelCode, 0x70);
    CFbdProgramData view;
    const std::string bytes = SaveToBytes(doc, view);
    EXPECT_EQ(bytes.substr(15 + 5 * 4, 4), Bytes{}.dw(30).s) << "the file keeps index 30";
    CFbdDocData opened;
    CFbdProgramData openedView;
    ASSERT_EQ(ReadFromBytes(bytes, opened, openedView), ProjectReadStatus::Ok);
    EXPECT_EQ(opened.m_nModelIndex, 30);
    EXPECT_EQ(opened.m_nModelCode, 0x70);
    EXPECT_EQ(opened.m_pModel->m_strName, CString("Test-Last"));
    EXPECT_EQ(opened.m_bHeaderOk, 1);
    EXPECT_EQ(ProjectReadMessage(ProjectReadStatus::TypeError), CString("Zeph type error!"));
}

// No model list, and a model list that counts no models (nothing to make current): the open is refused with
// the one message.
TEST_F(ProjectFile, MissingModelFilesRefuseTheOpen) {
    const std::string file = CurrentFile("DRAVIK Ver:3.6", 0, Bytes{}, true);
    for (bool bListWithoutModels : {false, true}) {
        SCOPED_TRACE(bListWithoutModels ? "list without models" : "no list");
        std::unique_ptr<ModelFolder> noModels;
        if (bListWithoutModels)
            noModels = std::make_unique<ModelFolder>(std::vector<FixtureModel>{});
        else
            folder->Remove("LORVO.spe");
        MessageRecorder messages;
        CFbdDocData doc;
        doc.m_pMessageSink = &messages;
        CFbdProgramData view;
        EXPECT_EQ(ReadFromBytes(file, doc, view), ProjectReadStatus::ModelFilesMissing);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], CString("Can not  find the relative files,You should reinstall Zeph!"));
    }
}

TEST_F(ProjectFile, DamagedFilesAreRefusedAndTheOpenProjectStays) {
    CFbdDocData doc;
    NewProject(doc);
    CFbdProgramData view;
    test::BuildEveryKindDiagram(view);
    std::string before = SaveToBytes(doc, view);
    const size_t nBlocksAt = Head("DRAVIK Ver:3.6").s.size() + 4; // behind the empty comment section

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string empty = CurrentFile("DRAVIK Ver:3.6", 0, Bytes{}, true);
    auto withDword = [&](size_t at, int v) {
        std::string s = empty;
        s.replace(at, 4, Bytes{}.dw(v).s);
        return s;
    };
    Bytes unknown, oversizedPins, hugeString;
    Common(unknown, 34, 1, "B001");
    Common(oversizedPins, 24, 100000, "B001");
    hugeString.dw(1).dw(24).dw(4).f(1.0f).pt(0, 0).byte(0xFF).byte(0xFF).byte(0xFF).dw(0x7FFFFFFF);
    Bytes oldMu = Head("DRAVIK Ver:2.5");
    oldMu.dw(0).dw(1);
    Common(oldMu, 57, 2, "B001");
    auto oldFile = [](int x, int linkX) {
        Bytes b = Head("DRAVIK Ver:2.5");
        b.dw(0).dw(1);
        Common(b, 24, 4, "B01", x, 0);
        b.dw(1).str("B01").dw(1).str("B01").dw(2).pt(linkX, 0).pt(0, 0);
        b.dw(0);
        return Section8(b).s;
    };
    {
        CFbdDocData oldDoc;
        CFbdProgramData oldView;
        ASSERT_EQ(ReadFromBytes(oldFile(kSheetCoordLimit, -kSheetCoordLimit), oldDoc, oldView),
                  ProjectReadStatus::Ok);
    }
    const Case cases[] = {
        {"negative comment count", withDword(nBlocksAt - 4, -1)},
        {"negative block count", withDword(nBlocksAt, -2)},
        {"huge block count", withDword(nBlocksAt, 0x7FFFFFFF)},
        {"negative link count", withDword(nBlocksAt + 4, -1)},
        {"huge pin count", withDword(nBlocksAt + 8, 1 << 30)},
        {"negative stimulus count", withDword(nBlocksAt + 12 + 4 + 6000 + 4 + 48, -1)},
        {"no pages down", withDword(1 + 14 + 4, 0)},
        {"nine pages down", withDword(1 + 14 + 4, 9)},
        {"unknown type code", CurrentFile("DRAVIK Ver:3.6", 1, unknown, true)},
        {"pin count beyond any kind", CurrentFile("DRAVIK Ver:3.6", 1, oversizedPins, true)},
        {"string longer than the file", CurrentFile("DRAVIK Ver:3.6", 1, hugeString, true)},
        {"MODBUS block in an old file", oldMu.s},
        {"old file with a block off the sheet", oldFile(kSheetCoordLimit + 1, 0)},
        {"old file with a link point off the sheet", oldFile(0, -kSheetCoordLimit - 1)},
        {"capacity-file choice 5", empty + Bytes{}.dw(1).dw(0).dw(0).dw(0).dw(0).dw(5).s},
        {"empty file", std::string()},
        {"text only", std::string("\x0E"
                                  "DRAVIK Ver:3.6")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFromBytes(c.bytes, doc, view), ProjectReadStatus::Damaged);
        EXPECT_EQ(SaveToBytes(doc, view), before);
    }
    // Pages across beyond the 8 of a sheet.
    std::string across = empty;
    across.replace(empty.size() - 160 - 4, 4, Bytes{}.dw(9).s);
    EXPECT_EQ(ReadFromBytes(across, doc, view), ProjectReadStatus::Damaged);
    EXPECT_FALSE(ProjectReadMessage(ProjectReadStatus::Damaged).IsEmpty());
}

// Every truncation of a valid file is refused, except where the file may end: at a boundary inside section 10
// (files that stop there are read by its fallback) and in front of a trailing group.
TEST_F(ProjectFile, EveryTruncationIsRefusedCleanly) {
    CFbdDocData doc;
    NewProject(doc);
    CFbdProgramData view;
    test::BuildEveryKindDiagram(view);
    const std::string full = SaveToBytes(doc, view);
    const size_t n = full.size();
    const size_t nTrailing = 8 + 12 + 4 + 24 + 4;
    const size_t nSection10 = n - nTrailing - 160;
    auto mayEnd = [&](size_t len) {
        if (len >= nSection10 && len <= nSection10 + 160)
            return (len - nSection10) % 4 == 0;
        return len == n - nTrailing + 8 || len == n - nTrailing + 20 || len == n - nTrailing + 24 ||
               len == n - 4;
    };
    CFbdDocData target;
    NewProject(target);
    CFbdProgramData targetView;
    test::BuildEveryKindDiagram(targetView);
    targetView.m_nPassword = 4321;
    const std::string targetBytes = SaveToBytes(target, targetView);
    for (size_t len = 0; len < n; ++len) {
        CFbdDocData d;
        CFbdProgramData v;
        ProjectReadStatus status = ReadFromBytes(full.substr(0, len), d, v);
        ASSERT_EQ(status, mayEnd(len) ? ProjectReadStatus::Ok : ProjectReadStatus::Damaged)
            << "length " << len;
        if (len % 211 == 0) {
            ASSERT_EQ(ReadFromBytes(full.substr(0, len), target, targetView),
                      mayEnd(len) ? ProjectReadStatus::Ok : ProjectReadStatus::Damaged);
            if (!mayEnd(len)) {
                ASSERT_EQ(SaveToBytes(target, targetView), targetBytes) << "length " << len;
            } else {
                ASSERT_EQ(ReadFromBytes(targetBytes, target, targetView), ProjectReadStatus::Ok);
            }
        }
    }
}

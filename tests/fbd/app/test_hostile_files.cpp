// Damaged and hostile project files: the kept fixtures (fixtures/README.md), a generated file far larger than
// any model holds, and the limits of the reader at their edges. Every read runs on its own thread and must
// finish within a generous deadline, refused as damaged or opened with its values in range; the sanitizer
// build runs the same reads and stops on any overflow.
#include "AppTestSupport.h"

#include "fbd/app/DocData.h"
#include "fbd/app/ProjectLimits.h"
#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

using namespace fbd;
using test::ReadFromBytes;
using test::SaveToBytes;
using test::WithStoredLanguage;

namespace {

// Far more than a read of the largest accepted file takes, even in the sanitizer build on a loaded machine.
constexpr auto kReadDeadline = std::chrono::seconds(120);

std::string FixtureBytes(const char* name) {
    std::ifstream in(std::string(QUARN_SOURCE_DIR "/tests/fbd/app/fixtures/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads bytes into doc and view on a thread of its own and waits for it with the deadline. A read that has
// not finished by then ends the test program: it could not be stopped, and waiting on would hang the run.
ProjectReadStatus ReadWithDeadline(const std::string& bytes, CFbdDocData& doc, CFbdProgramData& view) {
    std::future<ProjectReadStatus> read =
        std::async(std::launch::async, [&] { return ReadFromBytes(bytes, doc, view); });
    if (read.wait_for(kReadDeadline) != std::future_status::ready) {
        ADD_FAILURE() << "the read did not finish within the deadline";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    return read.get();
}

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::UseFbdResources()); }
    // The shipped model files: the fixtures name models of the shipped list.
    test::ProgramFolderScope folder;

    // A document on model 0 of the shipped list, as File New leaves it.
    void NewProject(CFbdDocData& doc) {
        ASSERT_TRUE(doc.ReadModelFiles());
        ASSERT_TRUE(doc.NewProjectFromChoice(nullptr, 0, 0, 0));
    }

    // The status of reading a file saved from the view (which the test has filled).
    ProjectReadStatus SaveAndRead(CFbdProgramData& view) {
        CFbdDocData doc;
        NewProject(doc);
        const std::string bytes = SaveToBytes(doc, view);
        CFbdDocData opened;
        CFbdProgramData openedView;
        return ReadWithDeadline(bytes, opened, openedView);
    }
};

CItemBase* AddBlock(CFbdProgramData& view, int nType, const char* symbol, CPoint pos = CPoint(100, 100)) {
    CItemBase* p = CreateBlock(nType);
    p->m_strSymbol = symbol;
    p->m_ptPos = pos;
    view.m_blockList.Add(p);
    return p;
}

} // namespace

TEST_F(HostileFiles, KeptFixturesAreRefusedOrOpenInRange) {
    struct Case {
        const char* file;
        ProjectReadStatus expected;
    };
    const Case cases[] = {
        {"far-link-1000000000.gfb", ProjectReadStatus::Damaged},
        {"far-link-2000000000.gfb", ProjectReadStatus::Damaged},
        {"ub-raster-line.gfb", ProjectReadStatus::Damaged},
        {"ub-block-position.gfb", ProjectReadStatus::Damaged},
        {"ub-timer-mode.gfb", ProjectReadStatus::Damaged},
        {"ub-link-params.gfb", ProjectReadStatus::Damaged},
        {"ub-operand-number-intmin.gfb", ProjectReadStatus::Damaged},
        {"panel-language-0.gfb", ProjectReadStatus::Ok},
    };
    // The project open while the files are tried stays as it was.
    CFbdDocData openDoc;
    NewProject(openDoc);
    CFbdProgramData openView;
    test::BuildEveryKindDiagram(openView);
    const std::string openBytes = SaveToBytes(openDoc, openView);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = FixtureBytes(c.file);
        ASSERT_GT(bytes.size(), 1000u) << "fixture missing";
        CFbdDocData doc;
        CFbdProgramData view;
        ASSERT_EQ(ReadWithDeadline(bytes, doc, view), c.expected);
        if (c.expected != ProjectReadStatus::Ok) {
            EXPECT_EQ(ReadWithDeadline(bytes, openDoc, openView), c.expected);
            EXPECT_EQ(SaveToBytes(openDoc, openView), openBytes);
            continue;
        }
        // Opened: every value in range, and save, open, save give the same bytes (but for a stored language
        // below 1, which the second open gives back as 1).
        EXPECT_GE(view.m_nPanelLanguage, 0); // 0: no language chosen
        for (int i = 0; i < view.m_blockList.Size(); ++i)
            EXPECT_TRUE(BlockValuesInRange(*view.m_blockList.m_blocks[(size_t)i])) << "block " << i;
        const std::string saved = SaveToBytes(doc, view);
        CFbdDocData again;
        CFbdProgramData againView;
        ASSERT_EQ(ReadWithDeadline(saved, again, againView), ProjectReadStatus::Ok);
        const int nReopened = std::max(1, view.m_nPanelLanguage);
        EXPECT_EQ(againView.m_nPanelLanguage, nReopened);
        EXPECT_EQ(SaveToBytes(again, againView), WithStoredLanguage(saved, nReopened));
    }
}

// A diagram of 18,018 blocks and 4,004 links, far beyond what any model holds, is refused at its count.
TEST_F(HostileFiles, AFileOfEighteenThousandBlocksIsRefused) {
    CFbdProgramData view;
    for (int i = 0; i < 18018; ++i)
        AddBlock(view, 24, "B001", CPoint(40 + 70 * (i % 100), 40 + 90 * (i / 100)));
    for (int i = 0; i < 4004; ++i) {
        LinkRecord l;
        l.m_strFrom = "B001";
        l.m_strTo = "B001";
        l.m_points = {CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(20, 10)};
        view.m_linkTable.Add(l);
    }
    EXPECT_EQ(SaveAndRead(view), ProjectReadStatus::Damaged);
}

// Each table opens with as many records as its limit and is refused with one more.
TEST_F(HostileFiles, TableCountsUpToTheirLimits) {
    struct Case {
        const char* what;
        int nLimit;
        std::function<void(CFbdProgramData&, int)> fill;
    };
    const Case cases[] = {
        {"blocks", kMaxFileBlocks,
         [](CFbdProgramData& v, int n) {
             for (int i = 0; i < n; ++i)
                 AddBlock(v, 24, "B001", CPoint(70 * (i % 100), 90 * (i / 100)));
         }},
        {"links", kMaxFileLinks,
         [](CFbdProgramData& v, int n) {
             LinkRecord l;
             l.m_points = {CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(20, 10)};
             for (int i = 0; i < n; ++i)
                 v.m_linkTable.Add(l);
         }},
        {"pins", kMaxFilePins,
         [](CFbdProgramData& v, int n) {
             PinRecord p;
             for (int i = 0; i < n; ++i) {
                 p.m_nPinId = i + 1;
                 v.m_pinTable.Add(p);
             }
         }},
        {"comments", kMaxFileComments,
         [](CFbdProgramData& v, int n) {
             CommentRecord c;
             c.m_strText = "note";
             for (int i = 0; i < n; ++i)
                 v.m_commentTable.Add(c);
         }},
        {"stimuli", kMaxFileStimuli,
         [](CFbdProgramData& v, int n) { v.m_stimuli.assign((size_t)n, StimulusRecord{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFbdProgramData atLimit;
        c.fill(atLimit, c.nLimit);
        EXPECT_EQ(SaveAndRead(atLimit), ProjectReadStatus::Ok);
        CFbdProgramData beyond;
        c.fill(beyond, c.nLimit + 1);
        EXPECT_EQ(SaveAndRead(beyond), ProjectReadStatus::Damaged);
    }
}

// Points of blocks, links, pins and comments open up to the sheet limit and are refused beyond it; so are
// modes outside their kind's range, block numbers and data-link settings far beyond any model, and a comment
// zoom no sheet has; relay system settings, analog calibration and analog output values far beyond their
// digits.
TEST_F(HostileFiles, ValuesAtAndBeyondTheirRanges) {
    const int L = kSheetCoordLimit;
    struct Case {
        const char* what;
        std::function<void(CFbdProgramData&)> edit;
        ProjectReadStatus expected;
    };
    auto link = [](CPoint pt) {
        return [pt](CFbdProgramData& v) {
            LinkRecord l;
            l.m_points = {CPoint(0, 0), pt, CPoint(10, 10), CPoint(20, 10)};
            v.m_linkTable.Add(l);
        };
    };
    auto pin = [](CPoint pt) {
        return [pt](CFbdProgramData& v) {
            PinRecord p;
            p.m_ptPin = pt;
            v.m_pinTable.Add(p);
        };
    };
    auto comment = [](CPoint pt, CRect rc, float zoom) {
        return [=](CFbdProgramData& v) {
            CommentRecord c;
            c.m_ptPos = pt;
            c.m_rcText = rc;
            c.m_fZoom = zoom;
            v.m_commentTable.Add(c);
        };
    };
    auto block = [](int nType, CPoint pos, std::function<void(CItemBase&)> set = nullptr) {
        return [=](CFbdProgramData& v) {
            CItemBase* p = AddBlock(v, nType, nType == 13 ? "L01" : "B001", pos);
            if (set)
                set(*p);
        };
    };
    auto timer = [&](std::function<void(CTimer&)> set) {
        return block(20, CPoint(0, 0), [set](CItemBase& b) { set(static_cast<CTimer&>(b)); });
    };
    const Case cases[] = {
        {"block at the limit", block(24, CPoint(-L, L)), ProjectReadStatus::Ok},
        {"block beyond x", block(24, CPoint(L + 1, 0)), ProjectReadStatus::Damaged},
        {"block at y = INT_MIN", block(24, CPoint(0, INT_MIN)), ProjectReadStatus::Damaged},
        {"link point at the limit", link(CPoint(L, -L)), ProjectReadStatus::Ok},
        {"link point beyond", link(CPoint(0, -L - 1)), ProjectReadStatus::Damaged},
        {"link point at x = 2,000,000,000", link(CPoint(2000000000, 0)), ProjectReadStatus::Damaged},
        {"pin at the limit", pin(CPoint(L, L)), ProjectReadStatus::Ok},
        {"pin beyond", pin(CPoint(INT_MAX, 0)), ProjectReadStatus::Damaged},
        {"comment at the limit", comment(CPoint(L, L), CRect(-L, -L, L, L), 4.0f), ProjectReadStatus::Ok},
        {"comment beyond", comment(CPoint(L + 1, 0), CRect(), 1.0f), ProjectReadStatus::Damaged},
        {"comment box beyond", comment(CPoint(0, 0), CRect(0, 0, INT_MAX, 10), 1.0f),
         ProjectReadStatus::Damaged},
        {"comment never drawn", comment(CPoint(0, 0), CRect(), 0.0f), ProjectReadStatus::Ok},
        {"comment zoom negative", comment(CPoint(0, 0), CRect(), -1.0f), ProjectReadStatus::Damaged},
        {"comment zoom huge", comment(CPoint(0, 0), CRect(), 1e30f), ProjectReadStatus::Damaged},
        {"timer mode 7", timer([](CTimer& t) { t.m_nMode = 7; }), ProjectReadStatus::Ok},
        {"timer mode 8", timer([](CTimer& t) { t.m_nMode = 8; }), ProjectReadStatus::Damaged},
        {"timer mode INT_MAX", timer([](CTimer& t) { t.m_nMode = INT_MAX; }), ProjectReadStatus::Damaged},
        {"timer mode -1", timer([](CTimer& t) { t.m_nMode = -1; }), ProjectReadStatus::Damaged},
        {"timer numbers -1 and 65535", timer([](CTimer& t) {
             t.m_nTimerNo = 0xFFFF;
             t.m_nTimerNo2 = -1;
         }),
         ProjectReadStatus::Ok},
        {"timer number 0x80000000", timer([](CTimer& t) { t.m_nTimerNo = INT_MIN; }),
         ProjectReadStatus::Damaged},
        {"timer second number 65536", timer([](CTimer& t) { t.m_nTimerNo2 = 0x10000; }),
         ProjectReadStatus::Damaged},
        {"counter mode 8",
         block(21, CPoint(0, 0), [](CItemBase& b) { static_cast<CCounter&>(b).m_nMode = 8; }),
         ProjectReadStatus::Ok},
        {"counter mode 9",
         block(21, CPoint(0, 0), [](CItemBase& b) { static_cast<CCounter&>(b).m_nMode = 9; }),
         ProjectReadStatus::Damaged},
        {"clock switch mode 4",
         block(22, CPoint(0, 0), [](CItemBase& b) { static_cast<CRTC&>(b).m_nMode = 4; }),
         ProjectReadStatus::Ok},
        {"clock switch mode 5",
         block(22, CPoint(0, 0), [](CItemBase& b) { static_cast<CRTC&>(b).m_nMode = 5; }),
         ProjectReadStatus::Damaged},
        {"comparator mode 8",
         block(23, CPoint(0, 0), [](CItemBase& b) { static_cast<CAnalogCompare&>(b).m_nMode = 8; }),
         ProjectReadStatus::Damaged},
        {"add/subtract number -65536",
         block(50, CPoint(0, 0), [](CItemBase& b) { static_cast<CAS&>(b).m_nBlockNo = -0x10000; }),
         ProjectReadStatus::Damaged},
        {"MODBUS number INT_MAX",
         block(57, CPoint(0, 0), [](CItemBase& b) { static_cast<CMU&>(b).m_nMuNo = INT_MAX; }),
         ProjectReadStatus::Damaged},
        {"data link with its usual settings", block(13, CPoint(0, 0)), ProjectReadStatus::Ok},
        {"data link start INT_MAX",
         block(13, CPoint(0, 0), [](CItemBase& b) { static_cast<CLink&>(b).m_nParam[2] = INT_MAX; }),
         ProjectReadStatus::Damaged},
        {"data link setting INT_MIN",
         block(13, CPoint(0, 0), [](CItemBase& b) { static_cast<CLink&>(b).m_nParam[5] = INT_MIN; }),
         ProjectReadStatus::Damaged},
        // Values the simulator, the key pad and the Write image compute with.
        {"analog output value 65535",
         block(38, CPoint(0, 0), [](CItemBase& b) { static_cast<CAQ&>(b).m_nParam = 65535; }),
         ProjectReadStatus::Ok},
        {"analog output value INT_MAX",
         block(38, CPoint(0, 0), [](CItemBase& b) { static_cast<CAQ&>(b).m_nParam = INT_MAX; }),
         ProjectReadStatus::Damaged},
        {"expansion modules 3", [](CFbdProgramData& v) { v.m_sysSettings[5] = 3; }, ProjectReadStatus::Ok},
        {"expansion modules INT_MAX", [](CFbdProgramData& v) { v.m_sysSettings[5] = INT_MAX; },
         ProjectReadStatus::Damaged},
        {"system setting 8 INT_MIN", [](CFbdProgramData& v) { v.m_sysSettings[8] = INT_MIN; },
         ProjectReadStatus::Damaged},
        {"system setting 1 INT_MAX", [](CFbdProgramData& v) { v.m_sysSettings[1] = INT_MAX; },
         ProjectReadStatus::Damaged},
        {"analog offset -99", [](CFbdProgramData& v) { v.m_analogOffset[7] = -99; }, ProjectReadStatus::Ok},
        {"analog offset INT_MIN", [](CFbdProgramData& v) { v.m_analogOffset[7] = INT_MIN; },
         ProjectReadStatus::Damaged},
        {"analog gain INT_MAX", [](CFbdProgramData& v) { v.m_analogGain[0] = INT_MAX; },
         ProjectReadStatus::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFbdProgramData view;
        c.edit(view);
        EXPECT_EQ(SaveAndRead(view), c.expected);
    }
}

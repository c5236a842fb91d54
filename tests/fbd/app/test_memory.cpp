// Memory across projects: opening and closing the same project again and again, and File New followed by
// Close, give back every surface (window, bitmap) and the heap they took. Counted exactly through the
// surface census and the test binary's operator new, not through the process size.
#include "AppTestSupport.h"
#include "FreeWatch.h"
#include "ShellTestSupport.h"

#include "platform/gdi/Surface.h"

namespace fbd::test {
namespace {

// Heap a closed project may leave behind for good: the window layer keeps the records (not the pixels) of
// a bounded number of destroyed windows for late callers.
constexpr long long kHeapMargin = 64 * 1024;

struct Usage {
    platform::SurfaceCensus surfaces;
    long long heap = 0;
};

Usage Now() {
    return {platform::LiveSurfaces(), LiveHeapBytes()};
}

class MemoryTest : public ShellTest {
protected:
    // A saved project with blocks of every kind, closed again.
    std::string SaveProject() {
        CLorvoPCDoc* pDoc = NewProject(5);
        EXPECT_NE(pDoc, nullptr);
        if (!pDoc)
            return {};
        BuildEveryKindDiagram(ActiveView()->m_program);
        ActiveView()->Invalidate();
        ActiveView()->UpdateWindow();
        env.Pump();
        pDoc->SetModifiedFlag();
        const std::string path = env.Folder() + "/plant.gfb";
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_SAVE_AS);
        Command(ID_FILE_CLOSE);
        EXPECT_TRUE(Docs().empty());
        return path;
    }

    void OpenAndClose(const std::string& path) {
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_OPEN);
        ASSERT_EQ(Docs().size(), 1u);
        Docs()[0]->FirstView()->UpdateWindow();
        env.Pump();
        Command(ID_FILE_CLOSE);
        ASSERT_TRUE(Docs().empty());
    }

    void NewAndClose() {
        ASSERT_NE(NewProject(5), nullptr);
        ActiveView()->UpdateWindow();
        env.Pump();
        Command(ID_FILE_CLOSE);
        ASSERT_TRUE(Docs().empty());
    }

    static void ExpectNoGrowth(const Usage& before, const Usage& after) {
        EXPECT_EQ(after.surfaces.surfaces, before.surfaces.surfaces);
        EXPECT_EQ(after.surfaces.pixelBytes, before.surfaces.pixelBytes);
        EXPECT_LT(after.heap - before.heap, kHeapMargin) << "heap grew by " << (after.heap - before.heap);
    }
};

TEST_F(MemoryTest, OpeningAndClosingAProjectTwentyTimesGivesEverythingBack) {
    ASSERT_TRUE(Start());
    const std::string path = SaveProject();
    ASSERT_FALSE(path.empty());
    // The first round fills what stays for the program's life (pictures, glyphs, fonts).
    OpenAndClose(path);
    const Usage before = Now();
    for (int i = 0; i < 20; ++i)
        OpenAndClose(path);
    ExpectNoGrowth(before, Now());
}

TEST_F(MemoryTest, FileNewAndCloseGiveEverythingBack) {
    ASSERT_TRUE(Start());
    NewAndClose();
    const Usage before = Now();
    for (int i = 0; i < 5; ++i)
        NewAndClose();
    ExpectNoGrowth(before, Now());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test

// The sample program ./start.sh gives the relay emulator (tools/relay-emulator/sample/sample.gfb) is drawn by
// this project's own sheet editor and saved by its project writer: the shipped file must equal what they make
// (QUARN_UPDATE_SAMPLE=1 rewrites it). Drawn through the editor, the sample keeps its pins where the blocks
// show them and its links, so the file opens as a wired diagram a user can edit.
#include "ShellTestSupport.h"

#include "fbd/app/DocData.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"
#include "platform/core/File.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fbd::test {
namespace {

const std::string kSampleProgram = std::string(QUARN_SOURCE_DIR) + "/tools/relay-emulator/sample/sample.gfb";

class SampleProgramTest : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
    }

    CItemBase* Add(BlockType type, const char* symbol, int x, int y, int pins = 0) {
        CItemBase* p = pView->m_editor.CreateBlockByType(Code(type));
        p->m_nType = Code(type);
        p->m_strSymbol = symbol;
        p->m_ptPos = CPoint(x, y);
        p->m_nPage = 1;
        p->m_nPinCount = pins != 0 ? pins : LayoutOf(p->m_nType, 0).pins;
        pView->m_editor.AppendBlock(p);
        pView->m_editor.CreateBlockPins(p);
        return p;
    }

    // I01 and I02 through an AND start an on-delay timer of two seconds that drives Q01; I03 counts on a
    // counter that switches Q02 at five pulses (I04 resets it).
    void DrawSample() {
        Add(BlockType::Input, "I01", 40, 60);
        Add(BlockType::Input, "I02", 40, 140);
        Add(BlockType::Input, "I03", 40, 260);
        Add(BlockType::Input, "I04", 40, 340);
        Add(BlockType::And, "B001", 160, 80);
        auto* t = dynamic_cast<CTimer*>(Add(BlockType::Timer, "B002", 300, 80, 4));
        ASSERT_NE(t, nullptr);
        t->m_nMode = 0, t->m_nTimerNo = 1, t->m_nTimeBase1 = 1, t->m_fPreset1 = 2.0f;
        auto* c = dynamic_cast<CCounter*>(Add(BlockType::Counter, "B003", 300, 260, 6));
        ASSERT_NE(c, nullptr);
        c->m_nMode = 0, c->m_nCounterNo = 1, c->m_nPreset = 5;
        Add(BlockType::Output, "Q01", 460, 80);
        Add(BlockType::Output, "Q02", 460, 260);
        CFbdProgram& program = pView->m_program;
        LinkPins(program, "I01", "B001", "1");
        LinkPins(program, "I02", "B001", "2");
        LinkPins(program, "B001", "B002", "1");
        LinkPins(program, "I03", "B003", "1");
        LinkPins(program, "I04", "B003", "2");
        LinkPins(program, "B002", "Q01", "1");
        LinkPins(program, "B003", "Q02", "1");
        // The Connect tool leaves each link with its first route of bend points.
        for (LinkRecord& link : program.m_linkTable.m_links)
            link.Route(program.m_pinTable);
    }

    std::string SaveSample() {
        CFbdDocData doc;
        if (!doc.ReadModelFiles())
            return {};
        doc.NewProjectPreset();
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        doc.SaveProject(ar, pView->m_program);
        ar.Close();
        return std::string((const char*)file.GetBufferPtr(), (size_t)file.GetLength());
    }
};

TEST_F(SampleProgramTest, TheShippedSampleIsTheDrawnProgramAsTheProjectWriterSavesIt) {
    DrawSample();
    // Every pin sits where its block draws it, and each link joins an output to an input.
    for (const PinRecord& pin : pView->m_program.m_pinTable.m_pins)
        EXPECT_NE(pin.m_ptPin, CPoint(0, 0)) << pin.m_strBlockSymbol.GetString() << " " << pin.m_strPinNo.GetString();
    EXPECT_EQ(pView->m_program.m_linkTable.Size(), 7);
    for (const LinkRecord& link : pView->m_program.m_linkTable.m_links)
        EXPECT_FALSE(link.m_points.empty()) << link.m_strFrom.GetString() << " -> " << link.m_strTo.GetString();
    const std::string saved = SaveSample();
    ASSERT_FALSE(saved.empty());
    if (std::getenv("QUARN_UPDATE_SAMPLE")) {
        std::ofstream out(kSampleProgram, std::ios::binary);
        out << saved;
    }
    std::ifstream in(kSampleProgram, std::ios::binary);
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(shipped == saved) << "rebuild it with QUARN_UPDATE_SAMPLE=1";
}

} // namespace
} // namespace fbd::test

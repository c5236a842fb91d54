// The model record's copy rule, the operand pool's naming, marking and rebuilding, and the document's model
// operations over model files of a scratch program folder.
#include "AppTestSupport.h"

#include "fbd/app/AppShell.h"
#include "fbd/app/DocData.h"
#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Blocks.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using namespace fbd;
using test::FixtureModel;
using test::MessageRecorder;
using test::ModelFolder;

namespace {

CModelTypeRec Model(int nInputs, int nAnalog) {
    CModelTypeRec r;
    r.m_nInput = nInputs;
    r.m_nAnalogInput = nAnalog;
    return r;
}

std::vector<CString> Names(const COperandPool& pool, OperandKind kind) {
    std::vector<CString> names;
    for (int i = 0; i < pool.Count(kind); ++i)
        names.push_back(pool.Name(kind, i));
    return names;
}

std::vector<CString> Texts(std::initializer_list<const char*> list) {
    std::vector<CString> v;
    for (const char* s : list)
        v.emplace_back(s);
    return v;
}

class DocModel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::UseFbdResources()); }
};

} // namespace

TEST(ModelTypeRec, CloneRule) {
    CModelTypeRec r;
    r.m_strName = "Zeph-X";
    r.m_nInput = 12;
    r.m_nAnalogInput = 4;
    r.m_nAnalogInput2 = 99;
    r.m_nZ = 0;
    r.m_nIndex = 7;
    r.m_nTimer = 31;
    r.m_nMuCount = 250;
    std::unique_ptr<CModelTypeRec> c = r.Clone();
    EXPECT_EQ(c->m_strName, CString("Zeph-X"));
    EXPECT_EQ(c->m_nInput, 12);
    EXPECT_EQ(c->m_nTimer, 31);
    EXPECT_EQ(c->m_nMuCount, 250);
    EXPECT_EQ(c->m_nAnalogInput2, 4);
    EXPECT_EQ(c->m_nZ, 4);
    EXPECT_EQ(c->m_nIndex, 0);
    EXPECT_EQ(r.m_nZ, 0); // the source keeps its own values
}

TEST(OperandPool, Names) {
    COperandPool twelve(Model(12, 4));
    EXPECT_EQ(Names(twelve, OperandKind::Input),
              Texts({"I01", "I02", "I03", "I04", "I05", "I06", "I07", "I08", "I09", "I0A", "I0B", "I0C"}));
    EXPECT_EQ(Names(twelve, OperandKind::AnalogInput), Texts({"Ai01", "Ai02", "Ai03", "Ai04"}));
    EXPECT_EQ(Names(twelve, OperandKind::AnalogValue), Texts({"V01", "V02", "V03", "V04"}));

    // Eight inputs with analog inputs: the seventh and eighth inputs are I09 and I0A.
    COperandPool eightAnalog(Model(8, 2));
    EXPECT_EQ(Names(eightAnalog, OperandKind::Input),
              Texts({"I01", "I02", "I03", "I04", "I05", "I06", "I09", "I0A"}));
    COperandPool eightPlain(Model(8, 0));
    EXPECT_EQ(Names(eightPlain, OperandKind::Input).back(), CString("I08"));
    // Marking by number: number - 1, but 9 and 10 at 6 and 7 on the 8-input analog model, where 7 and 8 keep
    // number - 1 as well (the same terminals).
    struct {
        const COperandPool& pool;
        int nNumber, nPos;
    } const cases[] = {
        {eightAnalog, 6, 5},  {eightAnalog, 7, 6},   {eightAnalog, 8, 7}, {eightAnalog, 9, 6},
        {eightAnalog, 10, 7}, {eightAnalog, 11, -1}, {eightPlain, 7, 6},  {eightPlain, 8, 7},
        {eightPlain, 9, -1},  {twelve, 9, 8},        {twelve, 10, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pool.PositionOfNumber(OperandKind::Input, c.nNumber), c.nPos) << c.nNumber;
    COperandPool marked(Model(8, 2));
    EXPECT_TRUE(marked.MarkNumber(OperandKind::Input, 7));
    EXPECT_TRUE(marked.IsUsed(OperandKind::Input, 6));
    EXPECT_EQ(marked.FreeCount(OperandKind::Input), 7);

    CModelTypeRec hs;
    hs.m_nHsInput = 2;
    hs.m_nAT = 4;
    COperandPool hsPool(hs);
    EXPECT_EQ(Names(hsPool, OperandKind::HsInput), Texts({"HS-I01", "HS-I02"}));
    EXPECT_EQ(hsPool.Name(OperandKind::TempInput, 3), CString("AT04"));
    // Kinds without a prefix keep no names.
    EXPECT_EQ(hsPool.Name(OperandKind::Timer, 0), CString(""));
}

TEST(OperandPool, TakeFreeAndMarkStayInsideTheGroup) {
    CModelTypeRec r;
    r.m_nTimer = 3;
    r.m_nOutput = 2;
    COperandPool pool(r);
    EXPECT_EQ(pool.Take(OperandKind::Timer), 0);
    EXPECT_EQ(pool.Take(OperandKind::Timer), 1);
    EXPECT_EQ(pool.FreeCount(OperandKind::Timer), 1);
    EXPECT_TRUE(pool.MarkNumber(OperandKind::Timer, 3));
    EXPECT_EQ(pool.Take(OperandKind::Timer), -1);
    // Numbers outside 1..count have no flag; the block still takes its share of the count.
    EXPECT_FALSE(pool.MarkNumber(OperandKind::Timer, 0));
    EXPECT_FALSE(pool.MarkNumber(OperandKind::Timer, 4));
    EXPECT_FALSE(pool.MarkNumber(OperandKind::Timer, -2147483647));
    // The lowest int has no position either (number - 1 would wrap: the sanitizer build stops on it).
    EXPECT_FALSE(pool.MarkNumber(OperandKind::Timer, INT_MIN));
    EXPECT_EQ(pool.PositionOfNumber(OperandKind::Input, INT_MIN), -1);
    EXPECT_EQ(pool.FreeCount(OperandKind::Timer), -4);
    EXPECT_EQ(pool.LowestFreePosition(OperandKind::Timer), -1);
    EXPECT_EQ(pool.LowestFreePosition(OperandKind::Output), 0);
    EXPECT_TRUE(pool.MarkNumber(OperandKind::Output, 2, "Q02"));
    EXPECT_TRUE(pool.FreeName(OperandKind::Output, "Q02"));
    EXPECT_FALSE(pool.IsUsed(OperandKind::Output, 1));
    EXPECT_FALSE(pool.FreeName(OperandKind::Output, "Q07"));
    EXPECT_EQ(pool.FreeCount(OperandKind::Output), 2);
    // A group of count 0 has no flags and refuses everything.
    EXPECT_EQ(pool.Take(OperandKind::Pid), -1);
    EXPECT_FALSE(pool.IsUsed(OperandKind::Pid, 0));
}

TEST(OperandPool, RebuildCarriesUsedOperandsOver) {
    CModelTypeRec m16, m32;
    m16.m_nTimer = 16;
    m32.m_nTimer = 32;
    m16.m_nComparator = 8;
    m16.m_nMuCount = 250;
    m32.m_nMuCount = 250;
    COperandPool pool(m16);
    for (int n = 1; n <= 10; ++n)
        pool.MarkNumber(OperandKind::Timer, n);
    pool.MarkNumber(OperandKind::Mu, 5);
    pool.MarkNumber(OperandKind::Comparator, 1);

    COperandPool bigger = COperandPool::Rebuilt(pool, OperandCountsOf(m16), OperandCountsOf(m32));
    EXPECT_EQ(bigger.FreeCount(OperandKind::Timer), 22); // 32 - 16 + 6
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(bigger.IsUsed(OperandKind::Timer, i), i < 10) << i;
    EXPECT_TRUE(bigger.IsUsed(OperandKind::Mu, 4));
    // A model without comparators: their free count is 0, whatever the old pool held.
    EXPECT_EQ(bigger.FreeCount(OperandKind::Comparator), 0);

    // Back to 16 from 32 timers with 22 free: 6 free, the flags of positions 16-31 are gone.
    bigger.MarkNumber(OperandKind::Timer, 20);
    COperandPool back = COperandPool::Rebuilt(bigger, OperandCountsOf(m32), OperandCountsOf(m16));
    EXPECT_EQ(back.FreeCount(OperandKind::Timer), 16 - 32 + 21);
    EXPECT_EQ(back.Count(OperandKind::Timer), 16);
}

TEST(OperandPool, DiagramMarksInTwoPasses) {
    CModelTypeRec r;
    r.m_nTimer = 8;
    r.m_nCounter = 4;
    r.m_nInput = 12;
    r.m_nAnalogInput = 4;
    COperandPool pool(r);
    BlockList list;
    auto* t6 = static_cast<CTimer*>(CreateBlock(20));
    t6->m_nMode = 6, t6->m_nTimerNo = 3, t6->m_nTimerNo2 = 4;
    auto* t1 = static_cast<CTimer*>(CreateBlock(20));
    t1->m_nMode = 1, t1->m_nTimerNo = 5, t1->m_nTimerNo2 = 6;
    auto* c7 = static_cast<CCounter*>(CreateBlock(21));
    c7->m_nMode = 7, c7->m_nCounterNo = 1;
    CItemBase* in = CreateBlock(2);
    in->m_strSymbol = "I0A";
    CItemBase* gate = CreateBlock(24);
    gate->m_strSymbol = "B001";
    for (CItemBase* p : {(CItemBase*)t6, (CItemBase*)t1, (CItemBase*)c7, in, gate})
        list.Add(p);
    EXPECT_EQ(MarkDiagramOperands(pool, list), 1);
    EXPECT_EQ(pool.FreeCount(OperandKind::Timer), 5); // mode 6 takes two, mode 1 one
    EXPECT_TRUE(pool.IsUsed(OperandKind::Timer, 2));
    EXPECT_TRUE(pool.IsUsed(OperandKind::Timer, 3));
    EXPECT_TRUE(pool.IsUsed(OperandKind::Timer, 4));
    EXPECT_FALSE(pool.IsUsed(OperandKind::Timer, 5));
    EXPECT_TRUE(pool.IsUsed(OperandKind::Input, 9));
    EXPECT_EQ(pool.Name(OperandKind::Input, 9), CString("I0A"));
    for (CItemBase* p : list.m_blocks)
        delete p;
}

// Reading a project marks the number of every numbered kind used, as the kinds table gives the number field
// and the pool group; the MODBUS block too, as the undo recount and the placing do.
TEST(OperandPool, DiagramMarksTheNumberOfEveryNumberedKind) {
    CModelTypeRec r;
    r.m_nRTC = r.m_nComparator = r.m_nDR = r.m_nAS = r.m_nMD = r.m_nPID = r.m_nMX = r.m_nAR = r.m_nMuCount =
        4;
    r.m_nCounter = 4;
    COperandPool pool(r);
    BlockList list;
    struct Numbered {
        int type;
        OperandKind kind;
    };
    const Numbered kinds[] = {
        {21, OperandKind::Counter},      {22, OperandKind::Rtc},    {23, OperandKind::Comparator},
        {39, OperandKind::DataRegister}, {50, OperandKind::AddSub}, {51, OperandKind::MulDiv},
        {52, OperandKind::Pid},          {53, OperandKind::Mx},     {54, OperandKind::Ar}};
    for (const Numbered& k : kinds) {
        CItemBase* p = CreateBlock(k.type);
        *FindBlockKind(k.type)->number(*p) = 3;
        list.Add(p);
    }
    CItemBase* mu = CreateBlock(57);
    *FindBlockKind(57)->number(*mu) = 3;
    list.Add(mu);
    MarkDiagramOperands(pool, list);
    EXPECT_TRUE(pool.IsUsed(OperandKind::Mu, 2));
    EXPECT_EQ(pool.FreeCount(OperandKind::Mu), 3);
    for (const Numbered& k : kinds) {
        SCOPED_TRACE(k.type);
        EXPECT_TRUE(pool.IsUsed(k.kind, 2));
        EXPECT_EQ(pool.FreeCount(k.kind), 3);
    }
    for (CItemBase* p : list.m_blocks)
        delete p;
}

TEST_F(DocModel, ReadsTheModelFilesWithTheMuRule) {
    FixtureModel withLink, noLink;
    withLink.name = "Link-1";
    withLink.l = 1;
    noLink.name = "Plain";
    noLink.l = 0;
    noLink.z = 0;
    ModelFolder folder({withLink, noLink});
    CFbdDocData doc;
    ASSERT_TRUE(doc.ReadModelFiles());
    ASSERT_EQ(doc.m_nModelCount, 2);
    ASSERT_EQ(doc.m_pModels.size(), 2u);
    EXPECT_EQ(doc.m_pModels[0].m_nMuCount, 250);
    EXPECT_EQ(doc.m_pModels[1].m_nMuCount, 0);
    EXPECT_EQ(doc.m_pModels[1].m_nIndex, 1);
    EXPECT_EQ(doc.m_strModelNames[1].Left(5), CString("Plain"));
    // Until a model is chosen the record is empty and the pool has no operands, but both exist.
    EXPECT_EQ(doc.m_pModel->m_nInput, 0);
    EXPECT_EQ(doc.m_pOperandPool->Count(OperandKind::Input), 0);

    // A model whose record gives Z = 0 still has 4 Z operands once it is current; its list entry keeps 0.
    MessageRecorder messages;
    doc.m_pMessageSink = &messages;
    ASSERT_TRUE(doc.SetModel(1, 42));
    EXPECT_EQ(doc.m_pModel->m_nZ, 4);
    EXPECT_EQ(doc.m_pModels[1].m_nZ, 0);
    EXPECT_EQ(doc.m_nStationId, 42);
    EXPECT_EQ(doc.m_pOperandPool->FreeCount(OperandKind::Z), 4);
    EXPECT_EQ(doc.m_pOperandPool->FreeCount(OperandKind::Input), 12);
    EXPECT_FALSE(doc.SetModel(2, 1));
    EXPECT_FALSE(doc.SetModel(-1, 1));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(DocModel, MissingModelFilesShowTheMessage) {
    ModelFolder folder({FixtureModel{}});
    folder.Remove("LORVO.typ");
    MessageRecorder messages;
    CFbdDocData doc;
    doc.m_pMessageSink = &messages;
    EXPECT_FALSE(doc.ReadModelFiles());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], CString("Can not  find the relative files,You should reinstall Zeph!"));
    EXPECT_NE(doc.m_pModel, nullptr);
    EXPECT_NE(doc.m_pOperandPool, nullptr);
    EXPECT_FALSE(doc.ReloadModelFiles());
}

TEST_F(DocModel, AModelFileThatIsAFifoOrADeviceCountsAsMissingAndNothingWaits) {
    for (bool fifo : {true, false}) {
        ModelFolder folder({FixtureModel{}});
        folder.Remove("LORVO.typ");
        const std::string typ = (folder.Path() / "LORVO.typ").string();
        ASSERT_EQ(fifo ? ::mkfifo(typ.c_str(), 0600) : ::symlink("/dev/zero", typ.c_str()), 0);
        // In a child with a deadline: a reader waiting on the FIFO would otherwise stop the suite.
        int rc = testsupport::RunInChild(
            [] {
                if (ModelFilesPresent())
                    return 1;
                MessageRecorder messages;
                CFbdDocData doc;
                doc.m_pMessageSink = &messages;
                if (doc.ReadModelFiles())
                    return 2;
                if (messages.texts.size() != 1 ||
                    messages.texts[0] !=
                        CString("Can not  find the relative files,You should reinstall Zeph!"))
                    return 3;
                return 0;
            },
            30);
        EXPECT_EQ(rc, 0) << (fifo ? "FIFO" : "device") << " (-14: it hung)";
    }
}

TEST_F(DocModel, ReloadTakesModelZeroForAnIndexBeyondTheList) {
    ModelFolder folder({FixtureModel{}, FixtureModel{}, FixtureModel{}, FixtureModel{}, FixtureModel{}});
    CFbdDocData doc;
    doc.m_nModelIndex = 7;
    ASSERT_TRUE(doc.ReloadModelFiles());
    EXPECT_EQ(doc.m_nModelIndex, 0);
    EXPECT_EQ(doc.m_pModel->m_nIndex, 0);
    EXPECT_EQ(doc.m_bUntitled, 0);
    EXPECT_EQ(doc.m_pOperandPool->FreeCount(OperandKind::Timer), 31);
}

TEST_F(DocModel, ReplaceAndRebuild) {
    FixtureModel small, large;
    small.timer = 16;
    large.timer = 32;
    large.name = "Large";
    ModelFolder folder({small, large});
    CFbdDocData doc;
    ASSERT_TRUE(doc.ReadModelFiles());
    ASSERT_TRUE(doc.NewProjectFromChoice(nullptr, 0, 0, 0));
    for (int n = 1; n <= 10; ++n)
        doc.m_pOperandPool->MarkNumber(OperandKind::Timer, n);
    std::unique_ptr<CModelTypeRec> pOld = doc.ReplaceModelRecord(doc.m_pModels[1].Clone());
    EXPECT_EQ(pOld->m_nTimer, 16);
    EXPECT_EQ(pOld->m_nZ, 4);
    EXPECT_EQ(pOld->m_nIndex, 0);
    EXPECT_EQ(pOld->m_nAnalogInput2, pOld->m_nAnalogInput);
    doc.RebuildOperandPool(pOld.get());
    EXPECT_EQ(doc.m_pOperandPool->FreeCount(OperandKind::Timer), 22);
    EXPECT_TRUE(doc.m_pOperandPool->IsUsed(OperandKind::Timer, 9));
    // The recount starts from the pool emptied in place (the pool others hold stays the same object).
    COperandPool* pPool = doc.m_pOperandPool.get();
    pPool->Reset();
    EXPECT_EQ(doc.m_pOperandPool.get(), pPool);
    EXPECT_EQ(doc.m_pOperandPool->FreeCount(OperandKind::Timer), 32);
    EXPECT_FALSE(doc.m_pOperandPool->IsUsed(OperandKind::Timer, 9));
}

TEST_F(DocModel, NewProjectFromTheModelDialogsChoice) {
    FixtureModel a, b;
    b.name = "Second";
    b.input = 8;
    b.analogInput = 2;
    ModelFolder folder({a, b});
    CFbdDocData doc;
    ASSERT_TRUE(doc.ReadModelFiles());
    // The dialog's records (possibly of the second capacity file) replace the list entries.
    CModelFileRec dialogRecords[2] = {doc.m_pModels[0], doc.m_pModels[1]};
    dialogRecords[1].m_nTimer = 5;
    ASSERT_TRUE(doc.NewProjectFromChoice(dialogRecords, 2, 1, 1));
    EXPECT_EQ(doc.m_nModelIndex, 1);
    EXPECT_EQ(doc.m_bUseTyp2, 1);
    EXPECT_EQ(doc.BlockLimit(), 99);
    EXPECT_EQ(doc.m_nModelCode, 0x00); // DRAVIK model 1
    EXPECT_EQ(doc.m_pModel->m_nIndex, 1);
    EXPECT_EQ(doc.m_pModel->m_nTimer, 5);
    EXPECT_EQ(doc.m_pModels[1].m_nIndex, 1);
    EXPECT_EQ(doc.m_pOperandPool->Name(OperandKind::Input, 6), CString("I09"));
    // OK without a selected model makes no project.
    EXPECT_FALSE(doc.NewProjectFromChoice(dialogRecords, 2, -1, 0));
    EXPECT_FALSE(doc.NewProjectFromChoice(dialogRecords, 2, 2, 0));

    CFbdDocData preset;
    ASSERT_TRUE(preset.ReadModelFiles());
    preset.NewProjectPreset();
    EXPECT_EQ(preset.m_pModel->m_strName, CString("Test-Big"));
    EXPECT_EQ(preset.BlockLimit(), 260);
}

// Capacity: numbered blocks and program bytes by kind and mode, the models a diagram fits into and the byte
// result that tells whether the older relays can take it.
#include "EditorTestSupport.h"

#include <climits>

using namespace fbd;
using fbd::test::TestEditor;

// Each row builds a fresh editor with one block, so the byte count and CountBlocks come from that
// block alone. The same kind can cost different bytes by mode: kind 20 takes 5 bytes in mode 7, 12
// in mode 6 and 10 in mode 0. Rows marked not numbered cost 0 bytes and add nothing to the count.
TEST(Capacity, CostTable) {
    struct Row {
        int type, mode, bytes;
        bool numbered;
    } rows[] = {{16, 0, 4, true},  {31, 0, 4, true},  {17, 0, 6, true},  {30, 0, 6, true},  {39, 0, 6, true},
                {24, 0, 8, true},  {29, 0, 8, true},  {20, 7, 5, true},  {20, 6, 12, true}, {20, 0, 10, true},
                {21, 7, 16, true}, {21, 8, 5, true},  {21, 0, 14, true}, {22, 0, 11, true}, {23, 5, 5, true},
                {23, 0, 12, true}, {50, 0, 11, true}, {51, 0, 11, true}, {52, 0, 17, true}, {53, 0, 17, true},
                {54, 0, 23, true}, {57, 0, 12, true}, {58, 0, 12, true}, {18, 0, 0, false}, {19, 0, 0, false},
                {2, 0, 0, false},  {14, 0, 0, false}, {36, 0, 0, false}};
    for (const Row& r : rows) {
        TestEditor e;
        e.Add(r.type, "X001", 0, 0, r.mode);
        EXPECT_EQ(e.ProgramBytesUsed(), r.bytes) << r.type << "/" << r.mode;
        EXPECT_EQ(e.CountBlocks(), r.numbered ? 1 : 0) << r.type;
    }
    TestEditor rtc;
    // The mode is changed after Add has made the pins, and ProgramBytesUsed still follows it: kind
    // 22 costs 11 bytes in mode 0 but 5 once m_nMode is 4.
    static_cast<CRTC*>(rtc.Add(22, "B001", 0, 0))->m_nMode = 4;
    EXPECT_EQ(rtc.ProgramBytesUsed(), 5);
}

// The document holds three models, and the expected fitting lists index them: 0 is noHs, 1 is
// eight (8 inputs, no AT) and 2 is six (6 inputs). I0A fits 0 and 1 but not the six-input model.
// The AT input is refused by model 1, whose m_nAT is 0. The mode-7 counter is refused by model 0.
TEST(Capacity, ModelFit) {
    ASSERT_TRUE(fbd::test::UseFbdResources());   // the brand's model codes
    CModelTypeRec noHs = fbd::test::TestModel(); // model 0: code 0x08, no high-speed counter
    CModelTypeRec eight = fbd::test::TestModel();
    eight.m_nInput = 8;
    eight.m_nAT = 0;
    CModelTypeRec six = fbd::test::TestModel();
    six.m_nInput = 6;
    struct Case {
        const char* name;
        std::function<void(TestEditor&)> build;
        std::vector<int> fitting;
        BYTE result;
    } cases[] = {
        {"empty", [](TestEditor&) {}, {0, 1, 2}, 1},
        {"input I0A counts as input 8", [](TestEditor& e) { e.Add(2, "I0A", 0, 0); }, {0, 1}, 1},
        {"a high-speed counter", [](TestEditor& e) { e.Add(21, "B001", 0, 0, 7); }, {1, 2}, 1},
        {"an AT input", [](TestEditor& e) { e.Add(37, "AT01", 0, 0); }, {0, 2}, 0},
        {"a comparator in mode 6", [](TestEditor& e) { e.Add(23, "B001", 0, 0, 6); }, {0, 1, 2}, 0},
        {"a PWM block with a pulse time",
         [](TestEditor& e) { static_cast<CPWM*>(e.Add(11, "P01", 0, 0))->m_nWidth[3] = 5; },
         {0, 1, 2},
         0},
    };
    // Clearing m_fittingModels before each check means the comparison sees only this call's list
    // and nothing left from an earlier state.
    for (const Case& c : cases) {
        TestEditor e(noHs);
        e.doc.m_pModels.push_back(eight);
        e.doc.m_pModels.push_back(six);
        c.build(e);
        e.m_fittingModels.clear();
        // The byte result is separate from the fitting list: a mode-6 comparator fits all three
        // models and still returns 0.
        EXPECT_EQ(e.CheckModelFit(), c.result) << c.name;
        EXPECT_EQ(e.m_fittingModels, c.fitting) << c.name;
    }
    // %.3d makes the symbols run B001 to B100, so each of the 100 blocks is distinct and numbered.
    TestEditor many;
    for (int i = 0; i < 100; ++i) {
        CString s;
        s.Format("B%.3d", i + 1);
        many.Add(24, s, 0, 0);
    }
    EXPECT_EQ(many.CheckModelFit(), 0) << "more than 99 numbered blocks";
}

// The limits of the older relays (the byte result, Select Model's capacity-file choice), one block each:
// marker, N marker and HMI numbers, timer numbers (the second one of mode 6 too), comparator values and mode,
// PWM number, mode and sources, shift area and data link start plus station.
TEST(Capacity, OlderRelayLimits) {
    // Several cases sit on either side of one limit, such as M0F (1) against M10 (0), or data link
    // start 7 (1) against start 8 (0) with station 8. The case that crosses the limit is the only
    // one that changes the result.
    ASSERT_TRUE(fbd::test::UseFbdResources());
    struct Case {
        const char* name;
        std::function<void(TestEditor&)> build;
        BYTE result;
    } cases[] = {
        {"marker M0F", [](TestEditor& e) { e.Add(8, "M0F", 0, 0); }, 1},
        {"marker M10", [](TestEditor& e) { e.Add(8, "M10", 0, 0); }, 0},
        {"N marker N10", [](TestEditor& e) { e.Add(9, "N10", 0, 0); }, 0},
        {"HMI H10", [](TestEditor& e) { e.Add(10, "H10", 0, 0); }, 0},
        {"timer number 16", [](TestEditor& e) { static_cast<CTimer*>(e.Add(20, "B001", 0, 0))->m_nTimerNo = 16; },
         0},
        {"second timer number 16",
         [](TestEditor& e) {
             // The mode is passed to Add so the block is built in mode 6. The first timer number
             // stays at 1, so only the second number, 16, can turn the result to 0.
             auto* t = static_cast<CTimer*>(e.Add(20, "B001", 0, 0, 6));
             t->m_nTimerNo = 1;
             t->m_nTimerNo2 = 16;
         },
         0},
        {"a truth table", [](TestEditor& e) { e.Add(58, "B001", 0, 0); }, 0},
        {"comparator in mode 5", [](TestEditor& e) { e.Add(23, "B001", 0, 0, 5); }, 1},
        {"comparator with its second value",
         [](TestEditor& e) { static_cast<CAnalogCompare*>(e.Add(23, "B001", 0, 0, 1))->m_fPreValue1 = 1; }, 0},
        {"comparator with its first value",
         [](TestEditor& e) { static_cast<CAnalogCompare*>(e.Add(23, "B001", 0, 0, 1))->m_fRefValue = 1; }, 1},
        {"PWM in mode 2", [](TestEditor& e) { static_cast<CPWM*>(e.Add(11, "P01", 0, 0))->m_nMode = 2; }, 0},
        {"PWM number 2", [](TestEditor& e) { static_cast<CPWM*>(e.Add(11, "P01", 0, 0))->m_nPwmIndex = 2; }, 0},
        {"PWM period from an operand",
         [](TestEditor& e) { static_cast<CPWM*>(e.Add(11, "P01", 0, 0))->m_nPeriodSource[7] = 2; }, 0},
        {"PWM pulse time from an operand",
         [](TestEditor& e) { static_cast<CPWM*>(e.Add(11, "P01", 0, 0))->m_nWidthSource[7] = 2; }, 1},
        {"shift to markers", [](TestEditor& e) { static_cast<CShift*>(e.Add(12, "S01", 0, 0))->m_nParam[0] = 2; },
         0},
        {"data link start 7, station 8",
         [](TestEditor& e) {
             auto* l = static_cast<CLink*>(e.Add(13, "L01", 0, 0));
             l->m_nParam[2] = 7;
             l->m_nParam[4] = 8;
         },
         1},
        {"data link start 8, station 8",
         [](TestEditor& e) {
             auto* l = static_cast<CLink*>(e.Add(13, "L01", 0, 0));
             l->m_nParam[2] = 8;
             l->m_nParam[4] = 8;
         },
         0},
    };
    // Each case uses a fresh editor with the default test model, and only the byte result is
    // checked here.
    for (const Case& c : cases) {
        TestEditor e;
        c.build(e);
        e.m_fittingModels.clear();
        EXPECT_EQ(e.CheckModelFit(), c.result) << c.name;
    }
}

// A data link whose settings came from a damaged file: the check sums them without overflow (the sanitizer
// build stops on a signed overflow) and reports the diagram too large for the older relays.
TEST(Capacity, DataLinkWithExtremeSettings) {
    ASSERT_TRUE(fbd::test::UseFbdResources());
    TestEditor e;
    auto* link = static_cast<CLink*>(e.Add(13, "L01", 0, 0));
    // With station 8, a plain int sum of INT_MAX and 8 would overflow. The expected 0 shows the
    // check still rejects the link.
    link->m_nParam[2] = INT_MAX;
    link->m_nParam[4] = 8;
    EXPECT_EQ(e.CheckModelFit(), 0);
}

namespace {

// An editor whose model dialog answers with a chosen model and records what it was offered.
class ModelChoosingEditor : public TestEditor {
public:
    using TestEditor::TestEditor;
    // answer is what the dialog returns, and chooseIndex and chooseTyp2 are written into the
    // choice. offered keeps a copy of the choice exactly as the editor passed it in.
    INT_PTR answer = IDOK;
    int chooseIndex = 0;
    int chooseTyp2 = 0;
    ModelChoice offered;
    int layouts = 0, forgotten = 0;
    INT_PTR RunModelSelectDialog(ModelChoice& choice) override {
        offered = choice;
        choice.nModelIndex = chooseIndex;
        choice.bUseTyp2 = chooseTyp2;
        return answer;
    }
    // These counters let a test see how often a model switch re-lays out the panel and forgets the
    // tool window places.
    void LayoutPanel(int, int, int) override { ++layouts; }
    void ForgetToolWindowPlaces() override { ++forgotten; }
};

} // namespace

// narrow has one input, so I02 rules it out, and fitting is expected to be {0, 2}. Setting
// m_sysSettings[5] to 1 before the switch shows it is reset to 0 when the new model has m_nX 0.
TEST(Capacity, SelectModelOffersTheFittingModelsAndSwitches) {
    ASSERT_TRUE(fbd::test::UseFbdResources());
    CModelTypeRec wide = fbd::test::TestModel();
    CModelTypeRec narrow = fbd::test::TestModel();
    narrow.m_nInput = 1;
    narrow.m_nX = 0;
    narrow.m_strName = "Narrow";
    CModelTypeRec other = fbd::test::TestModel();
    other.m_strName = "Other";
    other.m_nX = 0;
    ModelChoosingEditor e(wide);
    e.doc.m_pModels.push_back(narrow);
    e.doc.m_pModels.push_back(other);
    e.Add(2, "I02", 100, 100);
    e.m_sysSettings[5] = 1;

    e.chooseIndex = 2;
    // Choosing index 2 switches to "Other". The switch is expected to mark the document modified
    // once, name the model in status pane 4 and clear the undo history.
    ASSERT_TRUE(e.OnEditorCommand(ID_SELECT_MODEL));
    EXPECT_EQ(e.offered.fitting, (std::vector<int>{0, 2})) << "model 1 has one input only";
    EXPECT_EQ(e.offered.nModelIndex, 0);
    EXPECT_EQ(e.offered.nFit, 1);
    EXPECT_EQ(e.offered.models.size(), 3u);
    EXPECT_EQ(e.doc.m_nModelIndex, 2);
    EXPECT_EQ(e.doc.m_pModel->m_strName, "Other");
    EXPECT_EQ(e.m_statusPanes[4].Find("Other") >= 0, true) << (const char*)e.m_statusPanes[4];
    EXPECT_EQ(e.m_nModifiedMarks, 1);
    EXPECT_FALSE(e.CanUndo()) << "the history starts again at the new model";
    EXPECT_EQ(e.layouts, 1);
    EXPECT_EQ(e.forgotten, 1);
    EXPECT_EQ(e.m_sysSettings[5], 0) << "the new model has no X operands";

    // OK on the same model and file changes nothing; Cancel neither.
    for (INT_PTR answer : {(INT_PTR)IDOK, (INT_PTR)IDCANCEL}) {
        // OK with index 2 keeps the model already in use, while Cancel with index 0 would switch
        // if it were honoured. Counts unchanged at 1 show that neither case switched, marked the
        // document or laid out the panel again.
        e.answer = answer;
        e.chooseIndex = answer == IDOK ? 2 : 0;
        e.OnEditorCommand(ID_SELECT_MODEL);
        EXPECT_EQ(e.doc.m_nModelIndex, 2);
        EXPECT_EQ(e.m_nModifiedMarks, 1);
        EXPECT_EQ(e.layouts, 1);
    }
}

// Program checks through the pin table: completeness with the program's text, links brought back in line with
// the pins, operand blocks created after keypad editing, and the names of the operands feeding an input.
#include "EditorTestSupport.h"

using namespace fbd;
using fbd::test::TestEditor;

TEST(ProgramChecks, Completeness) {
    struct Case {
        const char* name;
        std::function<void(TestEditor&)> build;
        int complete;
    } cases[] = {
        {"empty diagram", [](TestEditor&) {}, 1},
        {"lone input", [](TestEditor& e) { e.Add(2, "I01", 0, 0); }, 0},
        {"output with a linked input",
         [](TestEditor& e) {
             e.Add(2, "I01", 0, 0);
             e.Add(5, "Q01", 200, 0);
             e.Link("I01", "0", "Q01", "1");
         },
         1},
        {"output without a linked input", [](TestEditor& e) { e.Add(5, "Q01", 200, 0); }, 0},
        {"counter in mode 7 with input 1 free",
         [](TestEditor& e) {
             e.Add(21, "B001", 100, 0, 7);
             e.Add(5, "Q01", 300, 0);
             e.Link("B001", "0", "Q01", "1");
         },
         0},
        {"analog output alone", [](TestEditor& e) { e.Add(38, "AQ01", 0, 0); }, 1},
    };
    for (const Case& c : cases) {
        TestEditor e;
        c.build(e);
        EXPECT_EQ(e.CheckProgramComplete(), c.complete) << c.name;
        EXPECT_EQ(e.CheckProgramCompleteOrTell(), c.complete) << c.name;
        if (!c.complete) {
            ASSERT_EQ(e.m_messages.size(), 1u) << c.name;
            EXPECT_STREQ(e.m_messages[0], kTextProgramIncomplete);
        }
    }
    EXPECT_STREQ(
        kTextProgramIncomplete,
        "This FBD program is not integrate,Can not be converted to Keypad program,please check follow:\n"
        "1.All input items and blocks have output\n"
        "2.High speed counter items have connected High Speed input item.\n"
        "3.Analog compare items have connected  Ainput item.");
}

TEST(ProgramChecks, DropInvalidLinksFollowsThePins) {
    TestEditor e;
    e.Add(2, "I01", 0, 0);
    e.Add(2, "I02", 0, 200);
    e.Add(5, "Q01", 300, 0);
    e.Link("I01", "0", "Q01", "1");
    // The pin now names I02 as its source (pin table is the master copy).
    PinRecord& in = e.PinAt(e.Pin("Q01", "1", 0));
    in.m_strConnection = "I02";
    in.m_nSourceId = e.PinOf("I02", "0", 1).m_nPinId;
    e.DropInvalidLinks();
    ASSERT_EQ(e.m_linkTable.Size(), 1);
    EXPECT_STREQ(e.LinkAt(0).m_strFrom, "I02");
    EXPECT_EQ(e.PinOf("I01", "0", 1).m_nLinkCount, 0);
    EXPECT_TRUE(e.Consistent());
    // A link whose end pin is gone is dropped.
    e.RemovePinAt(e.Pin("I02", "0", 1));
    e.DropInvalidLinks();
    EXPECT_EQ(e.m_linkTable.Size(), 0);
}

TEST(ProgramChecks, CreateMissingOperandBlocks) {
    TestEditor e;
    e.Add(23, "B001", 300, 100, 0);
    e.Add(5, "Q01", 500, 100);
    e.Link("B001", "0", "Q01", "1");
    e.Add(24, "B002", 300, 300); // feeds nothing: removed
    e.m_analogValues[1] = 4.5f;
    e.CreateMissingOperandBlocks();
    EXPECT_STREQ(e.PinOf("B001", "2", 0).m_strConnection, "Ai01");
    EXPECT_STREQ(e.PinOf("B001", "3", 0).m_strConnection, "Ai01");
    auto* ai = dynamic_cast<CAinput*>(e.FindBlock("Ai01"));
    ASSERT_NE(ai, nullptr);
    EXPECT_FLOAT_EQ(ai->m_fValue, 4.5f);
    EXPECT_EQ(e.FindBlock("B002"), nullptr);
    EXPECT_TRUE(e.doc.m_pOperandPool->IsUsed(OperandKind::AnalogInput, 0));

    // A fast counter's free input 1 takes HS-I02 when HS-I01 is taken already.
    TestEditor h;
    h.Add(21, "B001", 300, 100, 6);
    h.Add(5, "Q01", 500, 100);
    h.Link("B001", "0", "Q01", "1");
    h.doc.m_pOperandPool->Take(OperandKind::HsInput);
    h.CreateMissingOperandBlocks();
    EXPECT_STREQ(h.PinOf("B001", "1", 0).m_strConnection, "HS-I02");
    EXPECT_NE(h.FindBlock("HS-I02"), nullptr);
}

TEST(ProgramChecks, InputSourceNames) {
    TestEditor e;
    e.Add(2, "I01", 0, 0);
    e.Add(3, "Ai02", 0, 100);
    auto* t = static_cast<CTimer*>(e.Add(20, "B005", 0, 200, 6));
    t->m_nTimerNo = 7;
    t->m_nTimerNo2 = 8;
    e.Add(24, "B010", 300, 0);
    e.Add(23, "B011", 300, 200, 0);
    e.Add(24, "B012", 300, 400);
    e.Link("I01", "0", "B010", "1");
    e.Link("Ai02", "0", "B011", "2");
    e.Link("B005", "2", "B010", "2");
    e.Link("B005", "1", "B011", "3");
    e.Link("B005", "0", "B012", "1");
    const CItemBase* gate = e.FindBlock("B010");
    const CItemBase* cmp = e.FindBlock("B011");
    EXPECT_STREQ(e.m_prog.InputSourceName(gate, 1), " ");
    EXPECT_STREQ(e.m_prog.InputSourceName(cmp, 2), " A02");
    EXPECT_STREQ(e.m_prog.InputSourceName(gate, 2), "b005");
    EXPECT_STREQ(e.m_prog.InputSourceName(gate, 3), " ");

    // Through a cut wire from output 2 of the timer: the label says B005/3.
    e.CutLink(e.LinkIndex("B005", "B010"), 0, 0);
    EXPECT_STREQ(e.FindBlock("1002")->m_strLabel, "B005/3");
    EXPECT_STREQ(e.m_prog.InputSourceName(gate, 2), "b005");

    // V, AT and AQ give their two digits after " V", "AT" and "AQ"; a counter or data register under its
    // "B" name gives that name.
    TestEditor f;
    static_cast<CCounter*>(f.Add(21, "B001", 0, 0))->m_nCounterNo = 10;
    static_cast<CDR*>(f.Add(39, "B002", 0, 200))->m_nDrNo = 11;
    f.Add(33, "V03", 0, 400);
    f.Add(37, "AT02", 0, 500);
    f.Add(38, "AQ01", 0, 600);
    f.Add(24, "B011", 400, 0);
    f.Add(24, "B012", 400, 200);
    f.Link("B001", "1", "B011", "1");
    f.Link("V03", "0", "B011", "2");
    f.Link("AT02", "0", "B011", "3");
    f.Link("AQ01", "0", "B012", "1");
    f.Link("B002", "1", "B012", "2");
    const CItemBase* g1 = f.FindBlock("B011");
    const CItemBase* g2 = f.FindBlock("B012");
    EXPECT_STREQ(f.m_prog.InputSourceName(g1, 1), "B001");
    EXPECT_STREQ(f.m_prog.InputSourceName(g1, 2), " V03");
    EXPECT_STREQ(f.m_prog.InputSourceName(g1, 3), "AT02");
    EXPECT_STREQ(f.m_prog.InputSourceName(g2, 1), "AQ01");
    EXPECT_STREQ(f.m_prog.InputSourceName(g2, 2), "B002");
}

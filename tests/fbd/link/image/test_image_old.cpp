// The older program image (firmware 2.5 and lower): records compared with frames assembled by hand from the
// record layouts, the relay's read replies decoded into blocks and pins, damaged replies refused, and a
// program of every kind the older relay keeps coming back from its own records.
#include "ImageTestSupport.h"

#include "fbd/program/OperandPool.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "fbd/link/image/ProgramImageReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;

namespace {

struct OldCase {
    const char* name;
    std::function<void(ProgramBuilder&)> build;
    int command;
    std::string expected;
};

void PrintTo(const OldCase& c, std::ostream* os) {
    *os << c.name;
}

ImageFrame EncodeOld(ProgramBuilder& p) {
    CProgramImageOld image(p.program, TestTarget(2.1f));
    ImageFrame frame;
    ImageError error;
    const CItemBase& b = *p.program.m_blockList.m_blocks.front();
    const bool ok = BlockRecordCommandOld(b) != 0 ? image.BuildBlockRecord(b, frame, error)
                                                  : image.BuildCoilRecord(b, frame, error);
    EXPECT_TRUE(ok) << error.strText.GetString();
    return frame;
}

class OldRecords : public ::testing::TestWithParam<OldCase> {};

TEST_P(OldRecords, EqualTheHandMadeFrame) {
    const OldCase& c = GetParam();
    ProgramBuilder p;
    c.build(p);
    const ImageFrame f = EncodeOld(p);
    EXPECT_EQ(f.nCommand, c.command);
    EXPECT_EQ(Show(f.bytes), Show(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, OldRecords,
    ::testing::Values(
        OldCase{"AndThroughSplitAndHigh",
                [](ProgramBuilder& p) {
                    p.Add(24, "B005");
                    p.Add(kTypeSplit, "101", "B007/B005/2");
                    p.In("B005", "1", "High001");
                    p.In("B005", "2", "101", "0", "101");
                },
                23, Hand(24, "DW", {{7, "B0501"}, {12, "HHHB07   "}})},
        OldCase{"TimerPresetValue",
                [](ProgramBuilder& p) {
                    CTimer& t = p.Add<CTimer>(20, "B001");
                    t.m_nMode = 0, t.m_nTimerNo = 1, t.m_nTimeBase1 = 0, t.m_fPreset1 = 1.23f;
                    p.In("B001", "1", "I01");
                },
                24, Hand(30, "DW", {{7, "B011T101"}, {15, "I01   "}, {21, "100123"}})},
        OldCase{"TimerPresetFromAnalogInput",
                [](ProgramBuilder& p) {
                    CTimer& t = p.Add<CTimer>(20, "B001");
                    t.m_nMode = 4, t.m_nTimerNo = 0xB, t.m_nTimeBase1 = 2, t.m_fPreset1 = 9;
                    p.Add(3, "Ai01");
                    p.In("B001", "2", "Ai01");
                },
                24, Hand(30, "DW", {{7, "B011T50B"}, {15, "      "}, {21, "3A01  "}})},
        OldCase{"TimerSecondInput",
                [](ProgramBuilder& p) {
                    CTimer& t = p.Add<CTimer>(20, "B001");
                    t.m_nMode = 1, t.m_nTimerNo = 2, t.m_nTimeBase1 = 1, t.m_fPreset1 = 2.5f;
                    p.In("B001", "1", "I01");
                    p.In("B001", "2", "B012");
                },
                24, Hand(30, "DW", {{7, "B011T202"}, {15, "I01B12"}, {21, "200025"}})},
        OldCase{"TimerTwoTimersPresetFromCounter",
                [](ProgramBuilder& p) {
                    CTimer& t = p.Add<CTimer>(20, "B002");
                    t.m_nMode = 6, t.m_nTimerNo = 3, t.m_nTimerNo2 = 4, t.m_nTimeBase1 = 0, t.m_fPreset1 = 0.5f,
                    t.m_nTimeBase2 = 3;
                    CCounter& c = p.Add<CCounter>(21, "B009");
                    c.m_nCounterNo = 5;
                    p.In("B002", "1", "I02");
                    p.In("B002", "3", "B009", "1");
                },
                25, Hand(35, "DW", {{7, "B021T70304"}, {17, "I02100050"}, {26, "4C05  "}})},
        OldCase{"CounterMode8",
                [](ProgramBuilder& p) {
                    CCounter& c = p.Add<CCounter>(21, "B003");
                    c.m_nMode = 7, c.m_nCounterNo = 1, c.m_fFixedTime = 1.5f, c.m_nLower = 20;
                    CTimer& t = p.Add<CTimer>(20, "B001");
                    t.m_nTimerNo = 3;
                    p.In("B003", "1", "HS-I01");
                    p.In("B003", "2", "I02");
                    p.In("B003", "4", "B001", "1");
                },
                28, Hand(41, "DW", {{7, "B031C801"}, {15, "I02I01"}, {21, "00150T03   000020"}})},
        OldCase{"CounterMode1",
                [](ProgramBuilder& p) {
                    CCounter& c = p.Add<CCounter>(21, "B004");
                    c.m_nMode = 0, c.m_nCounterNo = 0xF, c.m_nPreset = 123456;
                    p.In("B004", "1", "I01");
                    p.In("B004", "2", "Low001");
                    p.In("B004", "3", "M01");
                },
                26, Hand(33, "DW", {{7, "B041C10F"}, {15, "I01LLLM01"}, {24, "123456"}})},
        OldCase{"ClockWeekly",
                [](ProgramBuilder& p) {
                    CRTC& r = p.Add<CRTC>(22, "B006");
                    r.m_nMode = 0, r.m_nRtcNo = 2, r.m_nOnWeekday = 1, r.m_nOffWeekday = 5, r.m_nOnHour = 7,
                    r.m_nOnMinute = 30, r.m_nOffHour = 18, r.m_nOffMinute = 45;
                    p.In("B006", "1", "I03");
                },
                29, Hand(33, "DW", {{7, "B061R102"}, {15, "I0301050730"}, {26, "1845"}})},
        OldCase{"ClockDates",
                [](ProgramBuilder& p) {
                    CRTC& r = p.Add<CRTC>(22, "B006");
                    r.m_nMode = 2, r.m_nRtcNo = 2, r.m_strOnYear = "26", r.m_strOffYear = "27", r.m_nOnMonth = 3,
                    r.m_nOnDay = 14, r.m_nOffMonth = 11, r.m_nOffDay = 2;
                },
                29, Hand(33, "DW", {{7, "B061R302"}, {15, " 00262703141102"}})},
        OldCase{"ComparatorMode1",
                [](ProgramBuilder& p) {
                    CAnalogCompare& c = p.Add<CAnalogCompare>(23, "B007");
                    c.m_nMode = 0, c.m_nBlockNo = 1, c.m_fRefValue = 2.5f;
                    p.Add(3, "Ai01");
                    p.In("B007", "1", "I01");
                    p.In("B007", "2", "Ai01");
                },
                30, Hand(31, "DW", {{7, "B071G101"}, {15, "I01A01   0250"}})},
        OldCase{"ComparatorMode6",
                [](ProgramBuilder& p) {
                    CAnalogCompare& c = p.Add<CAnalogCompare>(23, "B007");
                    c.m_nMode = 5, c.m_nBlockNo = 2, c.m_fRefValue = 0.1f;
                },
                30, Hand(31, "DW", {{7, "B071G602"}, {15, "   A01A020010"}})},
        OldCase{"ComparatorMode4ReferenceFromInput",
                [](ProgramBuilder& p) {
                    CAnalogCompare& c = p.Add<CAnalogCompare>(23, "B007");
                    c.m_nMode = 3, c.m_nBlockNo = 3;
                    p.Add(3, "Ai02");
                    p.In("B007", "3", "Ai02");
                },
                30, Hand(31, "DW", {{7, "B071G403"}, {15, "      A01A02 "}})}));

std::string Lines(const std::string& text) {
    std::string s = text;
    s.resize(48, ' ');
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Coils, OldRecords,
    ::testing::Values(OldCase{"OutputFedByBlock",
                              [](ProgramBuilder& p) {
                                  p.Add(5, "Q01");
                                  p.In("Q01", "1", "B012");
                              },
                              31, Hand(16, "OW", {{7, "Q01B12"}})},
                      OldCase{"UnlinkedMarker", [](ProgramBuilder& p) { p.Add(8, "M0A"); }, 31,
                              Hand(16, "OW", {{7, "M0A   "}})},
                      OldCase{"DataLink",
                              [](ProgramBuilder& p) {
                                  CLink& l = p.Add<CLink>(13, "L01");
                                  l.m_nParam[0] = 0, l.m_nParam[1] = 2, l.m_nParam[2] = 5, l.m_nParam[3] = 8,
                                  l.m_nParam[4] = 8;
                                  p.In("L01", "1", "I01");
                              },
                              36, Hand(23, "OW", {{7, "L01I0118Q0508"}})},
                      OldCase{"Shift",
                              [](ProgramBuilder& p) {
                                  CShift& s = p.Add<CShift>(12, "S01");
                                  s.m_nParam[0] = 1, s.m_nParam[2] = 3;
                                  p.In("S01", "2", "I02");
                              },
                              67, Hand(21, "OW", {{7, "S01   I02Y3"}})},
                      OldCase{"HmiPlainText",
                              [](ProgramBuilder& p) {
                                  CHMI& h = p.Add<CHMI>(10, "H01");
                                  std::string cells = std::string("HELLO WORLD 1234") +
                                                      std::string("LINE TWO") + std::string(40, ' ');
                                  for (int i = 0; i < 64; ++i)
                                      h.m_screen[i] = cells[(size_t)i];
                                  p.In("H01", "1", "I04");
                              },
                              35, Hand(65, "OW", {{7, "H01I041"}, {14, Lines("HELLO WORLD LINE TWO")}})}));

TEST(OldPwmRecord, EightStagesOfConstants) {
    ProgramBuilder p;
    CPWM& w = p.Add<CPWM>(11, "P01");
    w.m_nStage = 2;
    for (int s = 0; s < 8; ++s)
        w.m_nWidth[s] = s, w.m_nPeriod[s] = 100 * s + 1;
    p.In("P01", "1", "I01");
    p.In("P01", "4", "M02");
    std::string stages;
    for (int s = 0; s < 8; ++s) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%05d%05d", s, 100 * s + 1);
        stages += buf;
    }
    EXPECT_EQ(Show(EncodeOld(p).bytes), Show(Hand(106, "OW", {{7, "P01I01      M023"}, {23, stages}})));
    // The older relay keeps constants only: a value from a source is refused.
    w.m_nPeriodSource[4] = kSourceBlock;
    CProgramImageOld image(p.program, TestTarget(2.1f));
    ImageFrame f;
    ImageError e;
    EXPECT_FALSE(image.BuildCoilRecord(w, f, e));
    EXPECT_STREQ(e.strText.GetString(), kValueOverRange);
}

TEST(OldHmi, LineConversion) {
    struct Case {
        const char* name;
        std::string cells, record;
    };
    const Case cases[] = {
        {"plain", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
        {"timer field", std::string("AB\xF2T") + "12345678901X", std::string("AB\xF2T") + "2##45678"},
        {"input field", std::string("X\xF2I") + "0123456789AB", std::string("X\xF2I") + "123456789"},
        {"value field blanked", std::string("\xF2O") + "12345678901234", std::string(6, ' ') + "567890"},
        {"line marker", std::string("\xF0W") + "x123456789ABCD", std::string("\xF0W") + "123456789A"},
        {"byte 11 of 0xFF", std::string("ABCDEFGHIJK\xFF") + "MNOP", "ABCDEFGHIJK "},
    };
    for (const Case& c : cases) {
        char out[12];
        CProgramImageOld::HmiLineToRecord(reinterpret_cast<const BYTE*>(c.cells.data()), out);
        EXPECT_EQ(Show(std::string(out, 12)), Show(c.record.substr(0, 12))) << c.name;
    }
    BYTE cells[16];
    std::memset(cells, '-', 16);
    CProgramImageOld::HmiLineFromRecord("\xF2T12##567890", cells);
    EXPECT_EQ(Show(std::string((char*)cells, 16)), Show("\xF2T012##567890---"));
}

// Blocks first, then the coil areas in the relay's order Q, M, N, Y, L, H, P, S (whatever the list's order),
// the forty glyphs, the station, the analog channels and the password.
TEST(OldWrite, SequenceGlyphsAndChannels) {
    ProgramBuilder p;
    p.Add(5, "Q01");
    p.Add(24, "B001");
    p.Add(7, "Y01");
    p.Add(12, "S01");
    p.Add(10, "H01");
    CLink& l = p.Add<CLink>(13, "L01");
    l.m_nParam[1] = 2, l.m_nParam[2] = 5, l.m_nParam[3] = 8, l.m_nParam[4] = 8;
    p.Add(9, "N01");
    p.Add(8, "M01");
    p.program.m_userGlyphs[39 * 32] = 0x80;
    for (const char* fw : {"1.6", "1.7"}) {
        ImageTarget t = TestTarget(1.7f);
        t.strFirmwareText = fw;
        CProgramImageOld image(p.program, t);
        std::vector<ImageFrame> frames;
        ImageError e;
        ASSERT_TRUE(image.BuildRecords(frames, e)) << e.strText.GetString();
        std::string order;
        for (const ImageFrame& f : frames)
            order += f.bytes.substr(5, 2) + (f.bytes.substr(5, 2) == "OW" ? f.bytes.substr(7, 1) : "") + " ";
        std::string expected = "DW OWQ OWM OWN OWY OWL OWH OWS ";
        for (int i = 0; i < 40; ++i)
            expected += "UW ";
        expected += "IW ";
        for (int i = 0; i < (std::string(fw) == "1.6" ? 4 : 8); ++i)
            expected += "AW ";
        expected += "PA ";
        EXPECT_EQ(order, expected) << fw;
        EXPECT_EQ(Show(frames[47].bytes), Show(Hand(76, "UW", {{7, "2C01"}})));
    }
}

TEST(OldWrite, Refusals) {
    struct Case {
        const char* name;
        std::function<void(ProgramBuilder&)> build;
    };
    const Case cases[] = {
        {"block number above 99", [](ProgramBuilder& p) { p.Add(24, "B100"); }},
        {"timer number above 15", [](ProgramBuilder& p) { p.Add<CTimer>(20, "B001").m_nTimerNo = 16; }},
        {"timer preset the relay cannot give back",
         [](ProgramBuilder& p) {
             CTimer& t = p.Add<CTimer>(20, "B001");
             t.m_nTimerNo = 1, t.m_fPreset1 = 100.0f;
         }},
        {"counter with a negative preset",
         [](ProgramBuilder& p) {
             CCounter& c = p.Add<CCounter>(21, "B001");
             c.m_nCounterNo = 1, c.m_nPreset = -1;
         }},
        {"a kind the older relay lacks", [](ProgramBuilder& p) { p.Add<CAS>(50, "B001").m_nBlockNo = 1; }},
    };
    for (const Case& c : cases) {
        ProgramBuilder p;
        c.build(p);
        CProgramImageOld image(p.program, TestTarget(2.1f));
        std::vector<ImageFrame> frames;
        ImageError e;
        EXPECT_FALSE(image.BuildRecords(frames, e)) << c.name;
        EXPECT_TRUE(frames.empty()) << c.name;
        EXPECT_STREQ(e.strText.GetString(), kValueOverRange) << c.name;
    }
}

// Below firmware 2.1 (the relay's version text) the relay has no timer in mode 8, no clock switch in mode 5
// and no comparator in mode 6: such a block refuses the Write with "Data value over rang" as it stands. The
// modes beside them (timer mode 7, clock switch mode 4, comparator mode 5) are written at 2.0, and all six
// at 2.1. Mode digits are the stored mode + 1.
TEST(OldWrite, ModesTheRelayLacksBelowFirmware21) {
    // Monday 07:30 to Friday 18:45 on clock switch 1.
    static const auto AddClock = [](ProgramBuilder& p, int nMode) {
        CRTC& r = p.Add<CRTC>(22, "B002");
        r.m_nMode = nMode, r.m_nRtcNo = 1, r.m_nOnWeekday = 1, r.m_nOffWeekday = 5, r.m_nOnHour = 7;
        r.m_nOnMinute = 30, r.m_nOffHour = 18, r.m_nOffMinute = 45;
    };
    // Comparator 1 with the reference 2.50.
    static const auto AddComparator = [](ProgramBuilder& p, int nMode) {
        CAnalogCompare& g = p.Add<CAnalogCompare>(23, "B002");
        g.m_nMode = nMode, g.m_nBlockNo = 1, g.m_fRefValue = 2.5f;
    };
    struct Case {
        const char* name;
        std::function<void(ProgramBuilder&)> build;
        bool refusedAt20;
    };
    const Case cases[] = {
        {"timer mode 8",
         [](ProgramBuilder& p) {
             CTimer& t = p.Add<CTimer>(20, "B002");
             t.m_nMode = 7, t.m_nTimerNo = 1;
         },
         true},
        {"timer mode 7",
         [](ProgramBuilder& p) {
             CTimer& t = p.Add<CTimer>(20, "B002");
             t.m_nMode = 6, t.m_nTimerNo = 1, t.m_nTimerNo2 = 2;
         },
         false},
        {"clock switch mode 5", [](ProgramBuilder& p) { AddClock(p, 4); }, true},
        {"clock switch mode 4", [](ProgramBuilder& p) { AddClock(p, 3); }, false},
        {"comparator mode 6", [](ProgramBuilder& p) { AddComparator(p, 5); }, true},
        {"comparator mode 5", [](ProgramBuilder& p) { AddComparator(p, 4); }, false},
    };
    for (const Case& c : cases)
        for (const char* text : {"2.0", "2.1"}) {
            ProgramBuilder p;
            p.Add(24, "B001");
            c.build(p);
            ImageTarget t = TestTarget((float)std::atof(text));
            t.strFirmwareText = text;
            std::vector<ImageFrame> frames;
            ImageError e;
            const bool refused = c.refusedAt20 && std::string(text) == "2.0";
            EXPECT_EQ(CProgramImageOld(p.program, t).BuildRecords(frames, e), !refused)
                << c.name << " at " << text << ": " << e.strText.GetString() << " " << e.strBlock.GetString();
            if (refused) {
                EXPECT_STREQ(e.strText.GetString(), kValueOverRange) << c.name;
                EXPECT_TRUE(e.strBlock.IsEmpty()) << c.name; // the text alone, no block name under it
                EXPECT_TRUE(frames.empty()) << c.name;
            } else {
                ASSERT_GE(frames.size(), 2u) << c.name << " at " << text;
                EXPECT_EQ(frames[1].bytes.substr(5, 5), "DWB02") << c.name << " at " << text;
            }
        }
}

OperandCounts OldCounts() {
    return {12, 8, 4, 4, 240, 8, 12, 12, 15, 2, 8, 15, 15, 1, 1, 15, 15, 15, 15, 4, 0, 0, 0, 0, 0, 0};
}

struct OldReadFixture : ::testing::Test {
    CFbdProgramData program;
    COperandPool pool{OldCounts()};
    CProgramImageReader reader{program, pool, CPoint(10, 20)};

    ReadResult Block(const std::string& r) {
        return reader.DecodeBlockReplyOld((const BYTE*)r.data(), (int)r.size());
    }
    ReadResult Coil(const std::string& r) {
        return reader.DecodeCoilReplyOld((const BYTE*)r.data(), (int)r.size());
    }
    template <class T = CItemBase> T* Find(const char* sym) {
        for (CItemBase* b : program.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return dynamic_cast<T*>(b);
        return nullptr;
    }
    std::string Pins(const char* sym) {
        std::string s;
        for (const PinRecord& p : program.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == sym) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "%s:%s:%s@%ld,%ld ", p.m_strPinNo.GetString(),
                              p.m_nPinKind ? "out" : "in", p.m_strConnection.GetString(), (long)p.m_ptPin.x,
                              (long)p.m_ptPin.y);
                s += buf;
            }
        return s;
    }
};

TEST_F(OldReadFixture, TimerReply) {
    ASSERT_EQ(Block(Hand(31, "DR", {{7, "B011T101"}, {15, "  I01   1"}, {24, "0123"}})), ReadResult::Created);
    CTimer* t = Find<CTimer>("B001");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_nMode, 0);
    EXPECT_EQ(t->m_nPinCount, 4);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 1.23f);
    EXPECT_EQ(Pins("B001"), "0:out:@70,40 1:out:@70,60 1:in:I01@10,40 2:in:@10,60 ");
    // Mode 7 with the second preset from timer 3's output.
    ASSERT_EQ(Block(Hand(33, "DR", {{7, "B021T70304"}, {17, "I0210050"}, {25, "4T03 "}})),
              ReadResult::Created);
    CTimer* t2 = Find<CTimer>("B002");
    EXPECT_EQ(t2->m_nMode, 6);
    EXPECT_EQ(t2->m_nTimerNo2, 4);
    EXPECT_FLOAT_EQ(t2->m_fPreset1, 0.5f);
    EXPECT_EQ(Pins("B002"),
              "0:out:@70,35 1:out:@70,50 2:out:@70,60 1:in:I02@10,35 2:in:@10,50 3:in:T03@10,65 ");
    EXPECT_EQ(pool.FreeCount(OperandKind::Timer), 12);
}

TEST_F(OldReadFixture, CounterComparatorAndGap) {
    ASSERT_EQ(Block(Hand(41, "DR", {{7, "B031C801"}, {15, "I02I01"}, {21, "00150T03   000020"}})),
              ReadResult::Created);
    CCounter* c = Find<CCounter>("B003");
    EXPECT_EQ(c->m_nMode, 7);
    EXPECT_FLOAT_EQ(c->m_fFixedTime, 1.5f);
    EXPECT_EQ(c->m_nLower, 20);
    EXPECT_EQ(Pins("B003"), "0:out:@70,40 1:out:@70,60 1:in:HS-I01@10,23 2:in:I02@10,35 3:in:@10,47 "
                            "4:in:T03@10,60 5:in:@10,72 ");
    // Comparator: a digit in the slots of pins 2 to 4 is no source.
    ASSERT_EQ(Block(Hand(31, "DR", {{7, "B071G101"}, {15, "I01A01   0250"}})), ReadResult::Created);
    EXPECT_FLOAT_EQ(Find<CAnalogCompare>("B007")->m_fRefValue, 2.5f);
    EXPECT_EQ(Pins("B007"), "0:out:@70,50 1:in:I01@10,32 2:in:A01@10,44 3:in:@10,56 4:in:@10,68 ");
    EXPECT_EQ(Block(Hand(24, "DR", {{7, "B0800"}})), ReadResult::Empty);
    // Coils: a widened block source, an unused coil, the HMI lines.
    ASSERT_EQ(Coil(Hand(16, "OR", {{7, "Q01B12"}})), ReadResult::Created);
    EXPECT_EQ(Pins("Q01"), "0:out:@70,50 1:in:B012@10,50 ");
    EXPECT_EQ(Coil(Hand(16, "OR", {{7, "Q02   "}})), ReadResult::Empty);
    ASSERT_EQ(Coil(Hand(65, "OR", {{7, "H01I041"}, {14, Lines("HELLO WORLD LINE TWO")}})),
              ReadResult::Created);
    EXPECT_EQ(std::string(Find<CHMI>("H01")->m_screen, 12), "HELLO WORLD ");
    EXPECT_EQ(reader.m_readSourceNames, (std::vector<CString>{"HS-I01", "I02", "I01", "B012", "I04"}));
}

TEST_F(OldReadFixture, HostileRepliesAreRefused) {
    const std::string timer = Hand(31, "DR", {{7, "B011T101"}, {15, "  I01   1"}, {24, "0123"}});
    std::string numberHigh = timer;
    numberHigh[13] = '1';
    std::string numberZero = timer;
    numberZero[14] = '0';
    std::string badBase = timer;
    badBase[23] = '7';
    std::string letterInPreset = timer;
    letterInPreset[26] = 'Q';
    const std::string cases[] = {
        timer.substr(0, 20),
        numberHigh,
        numberZero,
        badBase,
        letterInPreset,
        Hand(24, "DR", {{7, "B010Z"}}),
        Hand(24, "DR", {{7, "BX10A"}}),
    };
    for (const std::string& reply : cases) {
        EXPECT_EQ(Block(reply), ReadResult::Refused) << Show(reply);
        EXPECT_STREQ(reader.m_strError.GetString(), kModuleDataError);
    }
    // Coil numbers: only hex digits 1-F, within the model's count (8 outputs).
    EXPECT_EQ(Coil(Hand(16, "OR", {{7, "Q0ZI01"}})), ReadResult::Refused);
    EXPECT_EQ(Coil(Hand(16, "OR", {{7, "Q09I01"}})), ReadResult::Refused);
    EXPECT_EQ(Coil(Hand(16, "OR", {{7, "Q0?I01"}})), ReadResult::Refused);
    EXPECT_EQ(Coil(Hand(30, "OR", {{7, "P01I01"}})), ReadResult::Refused);
    EXPECT_EQ(Coil(Hand(21, "OR", {{7, "S01I01   Q9"}})), ReadResult::Refused);
    EXPECT_EQ(Coil(Hand(21, "OR", {{7, "S01I01   Y0"}})), ReadResult::Refused);
    EXPECT_EQ(program.m_blockList.Size(), 0);
    EXPECT_EQ(program.m_pinTable.Size(), 0);
    EXPECT_EQ(pool.FreeCount(OperandKind::Timer), 15);
    EXPECT_EQ(Block(timer), ReadResult::Created);
}

TEST(OldRoundTrip, EveryOlderKindComesBack) {
    ProgramBuilder p;
    std::map<std::string, std::string> expected;
    auto link = [&](const char* sym, const char* no, const char* src, const char* back = nullptr,
                    const char* srcNo = "0") {
        p.In(sym, no, src, srcNo);
        expected[std::string(sym) + "/" + no] = back ? back : src;
    };
    p.Add(2, "I01");
    p.Add(2, "I02");
    p.Add(3, "Ai01");
    p.Add(4, "HS-I01");
    p.Add(14, "High001");
    const int logic[] = {16, 17, 24, 25, 26, 27, 28, 29, 30, 31};
    char sym[16];
    int n = 1;
    for (int type : logic) {
        std::snprintf(sym, sizeof sym, "B%03d", n++);
        p.Add(type, sym);
        link(sym, "1", "I01");
    }
    link("B003", "2", "High001");
    CTimer& t = p.Add<CTimer>(20, "B011");
    t.m_nMode = 2, t.m_nPinCount = 5, t.m_nTimerNo = 1, t.m_nTimeBase1 = 1, t.m_fPreset1 = 99.9f;
    link("B011", "1", "I02");
    link("B011", "2", "B001");
    CTimer& t6 = p.Add<CTimer>(20, "B012");
    t6.m_nMode = 6, t6.m_nPinCount = 6, t6.m_nTimerNo = 2, t6.m_nTimerNo2 = 3, t6.m_nTimeBase1 = 0,
    t6.m_fPreset1 = 12.5f, t6.m_nTimeBase2 = 2;
    link("B012", "1", "B011");
    link("B012", "3", "B011", "T01", "1");
    CCounter& c = p.Add<CCounter>(21, "B013");
    c.m_nMode = 2, c.m_nPinCount = 6, c.m_nCounterNo = 1, c.m_nPreset = 999999;
    link("B013", "1", "I01");
    link("B013", "2", "I02");
    CCounter& c8 = p.Add<CCounter>(21, "B014");
    c8.m_nMode = 7, c8.m_nPinCount = 7, c8.m_nCounterNo = 2, c8.m_fFixedTime = 0.25f, c8.m_nUpper = 500,
    c8.m_nLower = 7;
    link("B014", "1", "HS-I01");
    link("B014", "2", "B013");
    CRTC& r = p.Add<CRTC>(22, "B015");
    r.m_nMode = 3, r.m_nRtcNo = 1, r.m_nOnWeekday = 4, r.m_nOnHour = 6, r.m_nOnMinute = 5, r.m_nOffMinute = 9;
    r.m_nOffWeekday = 0, r.m_nOffHour = 0;
    CAnalogCompare& g = p.Add<CAnalogCompare>(23, "B016");
    g.m_nMode = 1, g.m_nPinCount = 5, g.m_nBlockNo = 1, g.m_fRefValue = 12.34f;
    link("B016", "1", "I01");
    link("B016", "2", "Ai01", "A01");
    p.Add(5, "Q01");
    link("Q01", "1", "B016");
    p.Add(8, "M01");
    link("M01", "1", "B014");
    CLink& l = p.Add<CLink>(13, "L01");
    l.m_nParam[0] = 1, l.m_nParam[1] = 4, l.m_nParam[2] = 7, l.m_nParam[3] = 16, l.m_nParam[4] = 2;
    link("L01", "1", "M01");
    CPWM& w = p.Add<CPWM>(11, "P01");
    w.m_nStage = 4;
    for (int s = 0; s < 8; ++s)
        w.m_nWidth[s] = 11 * s, w.m_nPeriod[s] = 1000 + s;
    link("P01", "1", "I02");
    CShift& s = p.Add<CShift>(12, "S01");
    s.m_nParam[0] = 0, s.m_nParam[2] = 5;
    link("S01", "1", "I01");

    CProgramImageOld image(p.program, TestTarget(2.1f));
    std::vector<ImageFrame> frames;
    ImageError e;
    ASSERT_TRUE(image.BuildRecords(frames, e)) << e.strText.GetString() << e.strBlock.GetString();
    CFbdProgramData read;
    COperandPool pool{OldCounts()};
    CProgramImageReader reader(read, pool);
    reader.Begin();
    for (const ImageFrame& f : frames) {
        const std::string letters = f.bytes.substr(5, 2);
        ReadResult result = ReadResult::Skipped;
        if (letters == "DW") {
            const std::string reply = BlockRecordAsReplyOld(f);
            result = reader.DecodeBlockReplyOld((const BYTE*)reply.data(), (int)reply.size());
        } else if (letters == "OW") {
            result = reader.DecodeCoilReplyOld((const BYTE*)f.bytes.data(), (int)f.bytes.size());
        } else {
            continue;
        }
        EXPECT_EQ(result, ReadResult::Created) << Show(f.bytes) << " " << reader.m_strError.GetString();
    }
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    auto find = [&](const char* symbol) -> CItemBase* {
        for (CItemBase* b : read.m_blockList.m_blocks)
            if (b->m_strSymbol == symbol)
                return b;
        return nullptr;
    };
    for (const CItemBase* b : p.program.m_blockList.m_blocks) {
        const CItemBase* back = find(b->m_strSymbol);
        ASSERT_NE(back, nullptr) << b->m_strSymbol.GetString();
        EXPECT_EQ(back->m_nType, b->m_nType) << b->m_strSymbol.GetString();
        if (b->m_strSymbol[0] == 'B') {
            EXPECT_EQ(back->m_nPinCount, b->m_nPinCount) << b->m_strSymbol.GetString();
        }
    }
    auto* t2 = dynamic_cast<CTimer*>(find("B011"));
    EXPECT_EQ(t2->m_nMode, 2);
    EXPECT_FLOAT_EQ(t2->m_fPreset1, 99.9f);
    auto* t7 = dynamic_cast<CTimer*>(find("B012"));
    EXPECT_EQ(t7->m_nTimerNo2, 3);
    EXPECT_FLOAT_EQ(t7->m_fPreset1, 12.5f);
    EXPECT_EQ(t7->m_nTimeBase2, 2);
    EXPECT_EQ(dynamic_cast<CCounter*>(find("B013"))->m_nPreset, 999999);
    auto* k8 = dynamic_cast<CCounter*>(find("B014"));
    EXPECT_FLOAT_EQ(k8->m_fFixedTime, 0.25f);
    EXPECT_EQ(k8->m_nUpper, 500);
    EXPECT_EQ(k8->m_nLower, 7);
    auto* rr = dynamic_cast<CRTC*>(find("B015"));
    EXPECT_EQ(rr->m_nMode, 3);
    EXPECT_EQ(rr->m_nOnWeekday, 4);
    EXPECT_EQ(rr->m_nOnHour, 6);
    EXPECT_EQ(rr->m_nOffMinute, 9);
    EXPECT_FLOAT_EQ(dynamic_cast<CAnalogCompare*>(find("B016"))->m_fRefValue, 12.34f);
    auto* ll = dynamic_cast<CLink*>(find("L01"));
    EXPECT_EQ(ll->m_nParam[0], 1);
    EXPECT_EQ(ll->m_nParam[1], 4);
    EXPECT_EQ(ll->m_nParam[2], 7);
    EXPECT_EQ(ll->m_nParam[3], 16);
    EXPECT_EQ(ll->m_nParam[4], 2);
    auto* ww = dynamic_cast<CPWM*>(find("P01"));
    EXPECT_EQ(ww->m_nStage, 4);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ww->m_nWidth[i], 11 * i);
        EXPECT_EQ(ww->m_nPeriod[i], 1000 + i);
    }
    EXPECT_EQ(dynamic_cast<CShift*>(find("S01"))->m_nParam[2], 5);
    int links = 0;
    for (const PinRecord& pin : read.m_pinTable.m_pins) {
        if (pin.m_nPinKind != 0)
            continue;
        const std::string key =
            std::string(pin.m_strBlockSymbol.GetString()) + "/" + pin.m_strPinNo.GetString();
        const auto it = expected.find(key);
        if (it == expected.end()) {
            EXPECT_TRUE(pin.m_strConnection.IsEmpty()) << key << " " << pin.m_strConnection.GetString();
            continue;
        }
        EXPECT_STREQ(pin.m_strConnection.GetString(), it->second.c_str()) << key;
        ++links;
    }
    EXPECT_EQ(links, (int)expected.size());
    // Every source resolves: the preset fed by timer 1 comes from output 1 of B011.
    EXPECT_TRUE(reader.ResolveSources().empty());
    for (const PinRecord& pin : read.m_pinTable.m_pins)
        if (pin.m_strBlockSymbol == "B012" && pin.m_strPinNo == "3" && pin.m_nPinKind == 0) {
            const PinRecord* out = read.m_pinTable.FindById(pin.m_nSourceId);
            ASSERT_NE(out, nullptr);
            EXPECT_STREQ(out->m_strBlockSymbol.GetString(), "B011");
            EXPECT_STREQ(out->m_strPinNo.GetString(), "1");
        }
}

} // namespace

namespace {

TEST(OldSettingsReplies, GlyphAnalogAndSettings) {
    CFbdProgramData program;
    COperandPool pool{OldCounts()};
    CProgramImageReader reader(program, pool);
    const std::string glyph = Hand(76, "UR", {{7, "05"}, {9, std::string(62, '0') + "80"}});
    ASSERT_TRUE(reader.DecodeGlyphReply((const BYTE*)glyph.data(), (int)glyph.size(), 0));
    EXPECT_EQ(program.m_userGlyphs[31], 0x01);
    std::string badGlyph = glyph;
    badGlyph[40] = 'g';
    program.m_userGlyphs[32 + 31] = 0x55;
    EXPECT_FALSE(reader.DecodeGlyphReply((const BYTE*)badGlyph.data(), (int)badGlyph.size(), 1));
    EXPECT_EQ(program.m_userGlyphs[32 + 31], 0x55);
    EXPECT_FALSE(reader.DecodeGlyphReply((const BYTE*)glyph.data(), (int)glyph.size(), 60));
    EXPECT_FALSE(reader.DecodeGlyphReply((const BYTE*)glyph.data(), 40, 2));

    const std::string ar = Hand(16, "AR", {{7, "123-07"}});
    ASSERT_TRUE(reader.DecodeAnalogReply((const BYTE*)ar.data(), (int)ar.size(), 3));
    EXPECT_EQ(program.m_analogGain[2], 123);
    EXPECT_EQ(program.m_analogOffset[2], -7);
    EXPECT_EQ(program.m_analogOffsetPos[2], 0);
    const std::string badAr = Hand(16, "AR", {{7, "12X+07"}});
    EXPECT_FALSE(reader.DecodeAnalogReply((const BYTE*)badAr.data(), (int)badAr.size(), 4));
    EXPECT_EQ(program.m_analogGain[3], 10);
    EXPECT_FALSE(reader.DecodeAnalogReply((const BYTE*)ar.data(), (int)ar.size(), 9));

    const std::string sr = Hand(16, "SR", {{9, "1234"}});
    ASSERT_TRUE(reader.DecodeSrReply((const BYTE*)sr.data(), (int)sr.size()));
    EXPECT_EQ(program.m_sysSettings[2], 1);
    EXPECT_EQ(program.m_sysSettings[0], 2);
    EXPECT_EQ(program.m_sysSettings[1], 3);
    EXPECT_EQ(program.m_sysSettings[3], 4);
    const std::string xr = Hand(12, "XR", {{7, "53"}});
    ASSERT_TRUE(reader.DecodeXrReply((const BYTE*)xr.data(), (int)xr.size()));
    EXPECT_EQ(program.m_sysSettings[5], 5);
    EXPECT_EQ(program.m_sysSettings[7], 3);
    EXPECT_EQ(program.m_sysSettings[4], 1);
    EXPECT_EQ(program.m_sysSettings[6], 1);
    const std::string badXr = Hand(12, "XR", {{7, "5:"}});
    EXPECT_FALSE(reader.DecodeXrReply((const BYTE*)badXr.data(), (int)badXr.size()));
    EXPECT_EQ(program.m_sysSettings[7], 3);
}

} // namespace

namespace {

// Older replies damaged at random: taken whole or refused, never a crash, nothing added by a refused one.
TEST(OldHostile, MutatedRepliesAreTakenWholeOrRefused) {
    const std::vector<std::pair<char, std::string>> replies = {
        {'D', Hand(31, "DR", {{7, "B011T101"}, {15, "  I01   1"}, {24, "0123"}})},
        {'D', Hand(33, "DR", {{7, "B021T70304"}, {17, "I0210050"}, {25, "4T03 "}})},
        {'D', Hand(41, "DR", {{7, "B031C801"}, {15, "I02I01"}, {21, "00150T03   000020"}})},
        {'D', Hand(33, "DR", {{7, "B041C10F"}, {15, "I01LLLM01"}, {24, "123456"}})},
        {'D', Hand(33, "DR", {{7, "B061R302"}, {15, " 00262703141102"}})},
        {'D', Hand(31, "DR", {{7, "B071G101"}, {15, "I01A01   0250"}})},
        {'D', Hand(24, "DR", {{7, "B0501"}, {12, "HHHB07   "}})},
        {'O', Hand(16, "OR", {{7, "Q01B12"}})},
        {'O', Hand(23, "OR", {{7, "L01I0118Q0508"}})},
        {'O', Hand(21, "OR", {{7, "S01   I02Q3"}})},
        {'O', Hand(65, "OR", {{7, "H01I041"}, {14, Lines("\xF2T12##5678 HELLO")}})},
        {'O', Hand(106, "OR", {{7, "P01I01      M023"}, {23, std::string(80, '1')}})},
    };
    CFbdProgramData read;
    COperandPool pool{OldCounts()};
    const COperandPool fresh{OldCounts()};
    unsigned seed = 777;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    int refused = 0, taken = 0;
    for (int round = 0; round < 20000; ++round) {
        const auto& [kind, original] = replies[next() % replies.size()];
        std::string reply = original;
        const int changes = 1 + (int)(next() % 3);
        for (int i = 0; i < changes; ++i)
            reply[next() % reply.size()] = (char)(next() & 0xFF);
        if (next() % 4 == 0)
            reply.resize(next() % reply.size());
        read.ClearDiagram();
        pool.Reset();
        CProgramImageReader reader(read, pool);
        reader.Begin();
        const ReadResult r = kind == 'D'
                                 ? reader.DecodeBlockReplyOld((const BYTE*)reply.data(), (int)reply.size())
                                 : reader.DecodeCoilReplyOld((const BYTE*)reply.data(), (int)reply.size());
        if (r == ReadResult::Created) {
            ++taken;
            ASSERT_EQ(read.m_blockList.Size(), 1);
            const CItemBase* b = read.m_blockList.m_blocks.front();
            int pins = 0;
            for (const PinRecord& p : read.m_pinTable.m_pins)
                pins += p.m_strBlockSymbol == b->m_strSymbol;
            EXPECT_EQ(pins, b->m_nPinCount) << Show(reply);
        } else {
            refused += r == ReadResult::Refused;
            EXPECT_EQ(read.m_blockList.Size(), 0) << Show(reply);
            EXPECT_EQ(read.m_pinTable.Size(), 0) << Show(reply);
            for (int k = 0; k < kOperandKinds; ++k)
                EXPECT_EQ(pool.FreeCount((OperandKind)k), fresh.FreeCount((OperandKind)k));
        }
        reader.PlaceInputBlocks();
        reader.PlaceOutputCoils();
    }
    EXPECT_GT(refused, 5000);
    EXPECT_GT(taken, 500);
}

} // namespace

namespace {

// The sources of a read program resolved to output pins: timers and counters by number, the analog input by
// its A name, a name no block answers leaves the pin unconnected instead of linking it to another block.
TEST(ReadSources, ResolvedToOutputPins) {
    CFbdProgramData program;
    COperandPool pool{OldCounts()};
    CProgramImageReader reader(program, pool);
    reader.Begin();
    auto block = [&](const std::string& r) {
        ASSERT_EQ(reader.DecodeBlockReplyOld((const BYTE*)r.data(), (int)r.size()), ReadResult::Created)
            << Show(r);
    };
    // Timer B02 holds timers 3 and 4 (two-timer mode); timer B05 holds timer 12 (T12 in decimal).
    block(Hand(33, "DR", {{7, "B021T70304"}, {17, "I0210050"}, {25, "41234"}}));
    block(Hand(31, "DR", {{7, "B051T10C"}, {15, "  I01   1"}, {24, "0100"}}));
    // Comparator B07: reference from T04 (second output of B02); timer B08's preset from T12 and C05 (no such
    // counter) on a counter's preset.
    block(Hand(31, "DR", {{7, "B071G101"}, {15, "I01A01   T04 "}}));
    block(Hand(31, "DR", {{7, "B081T201"}, {15, "  I01B051T12 "}}));
    block(Hand(33, "DR", {{7, "B091C101"}, {15, "I01I02I03C05   "}}));
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    const std::vector<int> lost = reader.ResolveSources();
    auto pinOf = [&](const char* sym, const char* no) -> const PinRecord* {
        for (const PinRecord& p : program.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == sym && p.m_strPinNo == no && p.m_nPinKind == 0)
                return &p;
        return nullptr;
    };
    auto sourceOf = [&](const char* sym, const char* no) -> std::string {
        const PinRecord* in = pinOf(sym, no);
        if (in == nullptr || in->m_nSourceId == 0)
            return "-";
        const PinRecord* out = program.m_pinTable.FindById(in->m_nSourceId);
        return std::string(out->m_strBlockSymbol.GetString()) + "/" + out->m_strPinNo.GetString() + " " +
               in->m_strConnection.GetString();
    };
    EXPECT_EQ(sourceOf("B007", "1"), "I01/0 I01");
    EXPECT_EQ(sourceOf("B007", "2"), "Ai01/0 Ai01");
    EXPECT_EQ(sourceOf("B007", "3"), "-");
    EXPECT_EQ(sourceOf("B007", "4"), "B002/2 B002");
    EXPECT_EQ(sourceOf("B008", "2"), "B005/0 B005");
    EXPECT_EQ(sourceOf("B008", "3"), "B005/1 B005");
    EXPECT_EQ(sourceOf("B009", "4"), "-");
    EXPECT_TRUE(pinOf("B009", "4")->m_strConnection.IsEmpty());
    EXPECT_EQ(lost, std::vector<int>{pinOf("B009", "4")->m_nPinId});
}

} // namespace

namespace {

// The value-pin texts the older Write sends (preset, reference), with values worked from the record layout:
// A and the analog input's number, T and the timer's first number for its output 1 and its second for
// output 2 (T and a space for the switching output 0), C, DR in hexadecimal, V and AT by name, a space for an
// unlinked pin; and the same through a cut link, whose split point's label names the timer and, with "/3",
// its output 2.
TEST(OldValueSources, NamesOfTheSourcesOfValuePins) {
    ProgramBuilder p;
    p.Add(3, "Ai02");
    auto& timer = p.Add<CTimer>(20, "B005");
    timer.m_nMode = 6;
    timer.m_nTimerNo = 7;
    timer.m_nTimerNo2 = 8;
    p.Add<CCounter>(21, "B006").m_nCounterNo = 10;
    p.Add<CDR>(39, "B013").m_nDrNo = 0x1F;
    p.Add(33, "V03");
    p.Add(37, "AT01");
    const CItemBase& cmp = p.Add(23, "B011");
    const CItemBase& gate = p.Add(24, "B010");
    const CItemBase& other = p.Add(23, "B012");
    const CItemBase& behindCut = p.Add(23, "B014");
    p.Add(36, "1001", "B011/2"); // the cut's halves: 1001 at the destination, 1002 feeding on
    p.Add(36, "1002", "B005/3");
    p.Add(36, "1004", "B005");
    p.In("B011", "2", "Ai02");
    p.In("B011", "3", "B005", "1");
    p.In("B010", "2", "B005", "2");
    p.In("B010", "3", "B005", "0");
    p.Free("B010", "1");
    p.In("B012", "1", "B006");
    p.In("B012", "2", "B013");
    p.In("B012", "3", "V03");
    p.In("B012", "4", "AT01");
    p.In("B014", "2", "1002");
    p.In("B014", "3", "1004");
    CProgramImageOld image(p.program, TestTarget(2.1f));
    const struct {
        const CItemBase* block;
        int input;
        const char* text;
    } rows[] = {
        {&cmp, 2, "A02"},   {&cmp, 3, "T07"},    {&gate, 2, "T08"},      {&gate, 3, "T "},
        {&gate, 1, " "},    {&cmp, 4, " "},      {&other, 1, "C0A"},     {&other, 2, "DR1F"},
        {&other, 3, "V03"}, {&other, 4, "AT01"}, {&behindCut, 2, "T08"}, {&behindCut, 3, "T07"},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(image.GetInputSourceNameForWrite(*r.block, r.input), r.text)
            << r.block->m_strSymbol.GetString() << " input " << r.input;
}

} // namespace

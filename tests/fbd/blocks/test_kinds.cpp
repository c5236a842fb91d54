// The kinds table, the factory, run-time classes and the copy contract of every kind.
#include "BlockTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

using namespace fbd;

namespace {

// One expected kind: the code CreateBlock takes, the name BlockKindName must give, the class
// typeid must see, whether the run-time class is its own or the base's, and the pin count the
// block must carry.
struct KindCase {
    int type;
    const char* name;
    const char* className; // also the run-time class name when ownClass
    bool ownClass;
    int pins;
};

// The first test requires exactly one row per entry of BlockKinds(), so a new kind needs a row
// here. Codes are not contiguous: 34, 35, 40 to 49, 55 and 56 have no kind.
const KindCase kKindCases[] = {
    {2, "Input", "CInput", true, 1},
    {3, "Analog Input", "CAinput", true, 1},
    {4, "1KHz Input", "CHSInput", true, 1},
    {5, "Output", "COutput", true, 2},
    {6, "X Input", "CX", true, 1},
    {7, "Y Output", "CYOut", true, 2},
    {8, "Marker", "CMarker", true, 2},
    {9, "N marker", "CN", false, 2},
    {10, "HMI", "CHMI", true, 1},
    {11, "PWM", "CPWM", true, 4},
    {12, "Shift", "CShift", true, 2},
    {13, "Link", "CLink", true, 1},
    {14, "High", "CHighInput", true, 1},
    {15, "Low", "CLowInput", true, 1},
    {16, "Pulse", "CPulse", true, 2},
    {17, "RS Trigger", "CRSTrigger", true, 3},
    {18, "D", "CDif", true, 2},
    {19, "d", "CDdif", true, 2},
    {20, "Timer", "CTimer", true, 2},
    {21, "Counter", "CCounter", false, 4},
    {22, "RTC", "CRTC", false, 2},
    {23, "Analog", "CAnalogCompare", false, 4},
    {24, "AND", "CAnd", true, 4},
    {25, "AND(Edge)", "CAndEdge", true, 4},
    {26, "NAND", "CNAnd", true, 4},
    {27, "NAND(Edge)", "CNAndEdge", true, 4},
    {28, "OR", "COR", true, 4},
    {29, "NOR", "CNOR", true, 4},
    {30, "XOR", "CXOR", true, 3},
    {31, "NOT", "CNOT", true, 2},
    {32, "Z Input", "CZ", true, 1},
    {33, "V Input", "CV", true, 1},
    {36, "", "CSplitBlock", true, 1},
    {37, "AT Input", "CAT", true, 1},
    {38, "AQ Output", "CAQ", true, 2},
    {39, "DR", "CDR", true, 4},
    {50, "AS", "CAS", true, 6},
    {51, "MD", "CMD", true, 6},
    {52, "PID", "CPID", true, 9},
    {53, "MX", "CMX", false, 9},
    {54, "AR", "CAR", false, 12},
    {57, "MU", "CMU", false, 2},
    {58, "BL", "CBoolean", false, 5},
};

// The class name of an object as C++ sees it, without the namespace.
std::string PlainClassName(const CItemBase& block) {
    // The name is read in the length-prefixed mangled form of the example: each namespace or class
    // name is written as its decimal length followed by its characters.
    std::string name = typeid(block).name(); // mangled: N3fbd6CInputE
    // A name without the namespace marker is returned unchanged.
    std::size_t pos = name.find("3fbd");
    if (pos == std::string::npos)
        return name;
    // Traced on "N3fbd6CInputE": the marker starts at 1, so pos becomes 5, the first length digit.
    pos += 4;
    std::size_t length = 0;
    // Reads every length digit, so two-digit lengths work: "14CAnalogCompare" gives 1*10+4 = 14.
    // The cast keeps std::isdigit defined for chars with the high bit set.
    while (pos < name.size() && std::isdigit(static_cast<unsigned char>(name[pos])))
        length = length * 10 + static_cast<std::size_t>(name[pos++] - '0');
    // In the example pos is 6 after the single digit, so the result is the six characters
    // "CInput".
    return name.substr(pos, length);
}

} // namespace

// For each row, CreateBlock must build that class with that code and pin count, the name must
// match, and a kind with its own run-time class must get back the same dynamic type from
// CreateObject.
TEST(BlockKinds, FactoryCreatesEveryKindWithItsClassPinsAndName) {
    // A kind added to BlockKinds() without a row here makes the counts differ and stops the test.
    ASSERT_EQ(BlockKinds().size(), std::size(kKindCases));
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<CItemBase> block(CreateBlock(c.type));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->m_nType, c.type);
        EXPECT_EQ(block->m_nPinCount, c.pins);
        EXPECT_EQ(PlainClassName(*block), c.className);
        EXPECT_STREQ(BlockKindName(c.type), c.name);
        CRuntimeClass* rc = block->GetRuntimeClass();
        // For ownClass false the run-time class is the base's, though typeid still sees the
        // derived class.
        EXPECT_STREQ(rc->m_lpszClassName, c.ownClass ? c.className : "CItemBase");
        EXPECT_EQ(rc->m_wSchema, 1u);
        if (c.ownClass) {
            std::unique_ptr<CObject> created(rc->CreateObject());
            ASSERT_NE(created, nullptr);
            EXPECT_EQ(typeid(*created), typeid(*block));
        }
    }
}

// The gaps inside the code range, codes below the first kind and above the last, and a negative
// code: none is created and each is named "New".
TEST(BlockKinds, CodesWithoutAKindCreateNothingAndAreNamedNew) {
    for (int type : {0, 1, 34, 35, 40, 41, 45, 49, 55, 56, 59, 100, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(CreateBlock(type), nullptr);
        EXPECT_STREQ(BlockKindName(type), "New");
    }
}

// Some constructors leave a code other than the kind's own (CNAndEdge 22, CHMI 9, CPWM 10) and a
// pin count of 0, so only CreateBlock sets the values the kinds table expects.
TEST(BlockKinds, ConstructorPresetsAreOverwrittenByTheCreator) {
    struct Preset {
        CItemBase* block;
        int presetType;
        int presetPins;
        int kindType;
    };
    Preset presets[] = {
        {new CNAndEdge, 22, 0, 27},
        {new CHMI, 9, 0, 10},
        {new CPWM, 10, 0, 11},
        {new CHSInput, 4, 0, 4},
        {new CDR, 39, 0, 39},
        {new CSplitBlock, 36, 1, 36},
        {new CAinput, 3, 1, 3},
        {new CV, 33, 1, 33},
        {new CAT, 37, 1, 37},
        {new CAQ, 38, 2, 38},
        {new CAnalogCompare, 23, 4, 23},
    };
    for (Preset& p : presets) {
        std::unique_ptr<CItemBase> owned(p.block);
        EXPECT_EQ(p.block->m_nType, p.presetType);
        EXPECT_EQ(p.block->m_nPinCount, p.presetPins);
        std::unique_ptr<CItemBase> made(CreateBlock(p.kindType));
        // The creator sets the kind code, e.g. 27 where the CNAndEdge constructor left 22.
        EXPECT_EQ(made->m_nType, p.kindType);
    }
    // The two kinds nothing creates still have run-time classes of their own.
    EXPECT_STREQ(RUNTIME_CLASS(CReset)->m_lpszClassName, "CReset");
    EXPECT_STREQ(RUNTIME_CLASS(CSet)->m_lpszClassName, "CSet");
    EXPECT_STREQ(RUNTIME_CLASS(CDib)->m_lpszClassName, "CDib");
    // Unlike the block kinds' schema 1, CDib's run-time class carries schema 0.
    EXPECT_EQ(RUNTIME_CLASS(CDib)->m_wSchema, 0u);
}

// Constructor defaults that the copy and drawing tests build on. The base Clone returns nullptr,
// so the clone test below passes only if every kind has a Clone of its own.
TEST(BlockKinds, BaseDefaults) {
    CItemBase block;
    EXPECT_EQ(block.m_fScale, 1.0f);
    EXPECT_EQ(block.m_ptPos, CPoint(0, 20));
    EXPECT_EQ(block.m_bSelected, 0);
    EXPECT_EQ(block.m_nValue, 0);
    EXPECT_EQ(block.m_nPage, 0);
    EXPECT_EQ(block.Clone(), nullptr);
    CHMI hmi;
    // Every HMI cell starts with glyph 279 and a blank character.
    for (int i = 0; i < kHmiCells; ++i) {
        EXPECT_EQ(hmi.m_nCellGlyph[i], 279);
        EXPECT_EQ(hmi.m_screen[i], ' ');
    }
    CLink link;
    EXPECT_EQ(std::vector<int>(link.m_nParam, link.m_nParam + 5), (std::vector<int>{0, 0, 1, 1, 8}));
    CShift shift;
    EXPECT_EQ(std::vector<int>(shift.m_nParam, shift.m_nParam + 3), (std::vector<int>{0, 8, 1}));
    CMD md;
    // Only the sum is checked; the drawing tests show a new multiply/divide block's three presets
    // as 1 each.
    EXPECT_EQ(md.m_nPreValue1 + md.m_nPreValue2 + md.m_nPreValue3, 3);
    CAS as;
    EXPECT_EQ(as.m_nPreValue1 + as.m_nPreValue2 + as.m_nPreValue3, 0);
    CPID pid;
    EXPECT_EQ(pid.m_nTs + pid.m_nKp + pid.m_nTi + pid.m_nTd, 4);
    CRTC rtc;
    // A new clock switch in its date mode draws these as "03.1.1".
    EXPECT_STREQ(rtc.m_strOnYear, "03");
    EXPECT_EQ(rtc.m_nOnDay, 1);
    CMU mu;
    EXPECT_EQ(mu.m_nSlaveId, 1);
    EXPECT_EQ(mu.m_nDataConst, 1);
    CAR ar;
    EXPECT_EQ(ar.m_nMode, 1);
    EXPECT_EQ(ar.m_nRate, 1);
    CCounter counter;
    // Clone puts m_bFirstScan back to 1 as well, as the member copy test checks.
    EXPECT_EQ(counter.m_bFirstScan, 1);
}

namespace {

// Fills the fields that no copy may keep.
void DirtyBase(CItemBase& b) {
    // Each value differs from its default so the clone test can tell a copied field from a reset
    // one: copies keep scale, position, label, symbol and, except for code 36, the third text, and
    // reset the rest.
    b.m_fScale = 2.5f;
    b.m_ptPos = CPoint(123, 456);
    b.m_strLabel = "label";
    b.m_strSymbol = "B007";
    b.m_strText3 = "text3";
    b.m_bSelected = 1;
    b.m_nValue = 5;
    b.m_nPrevValue = 4;
    b.m_bEvaluated = 1;
    b.m_bEvaluating = 1;
    b.m_bSimulating = 1;
    b.m_bMonitoring = 1;
    b.m_bPrinting = 1;
    b.m_nPage = 3;
    b.m_nPageBelow = 4;
    b.m_nPageRight = 5;
    b.m_nPageBelowRight = 6;
    b.m_nPrintPage = 7;
    b.m_ptScreen = CPoint(9, 9);
}

} // namespace

// Iterates the registry rather than the table above, so every registered kind is checked;
// Code(kind.type) is the value CreateBlock takes.
TEST(BlockKinds, CloneKeepsTheContractFieldsOfEveryKind) {
    for (const BlockKind& kind : BlockKinds()) {
        SCOPED_TRACE(Code(kind.type));
        std::unique_ptr<CItemBase> block(CreateBlock(Code(kind.type)));
        DirtyBase(*block);
        std::unique_ptr<CItemBase> copy(block->Clone());
        ASSERT_NE(copy, nullptr);
        // Same dynamic class as the original, which the static_casts in the next test rely on.
        EXPECT_EQ(typeid(*copy), typeid(*block));
        EXPECT_EQ(copy->m_fScale, 2.5f);
        EXPECT_EQ(copy->m_nPinCount, kind.pinCount);
        EXPECT_EQ(copy->m_nType, Code(kind.type));
        EXPECT_EQ(copy->m_ptPos, CPoint(123, 456));
        EXPECT_STREQ(copy->m_strLabel, "label");
        EXPECT_STREQ(copy->m_strSymbol, "B007");
        // The split item is the one kind whose third text is not copied.
        EXPECT_STREQ(copy->m_strText3, Code(kind.type) == 36 ? "" : "text3");
        EXPECT_EQ(copy->m_bSelected, 0);
        // The data register alone keeps its output value.
        EXPECT_EQ(copy->m_nValue, Code(kind.type) == 39 ? 5 : 0);
        // The previous value and the four run-time flags must all come back as zero.
        EXPECT_EQ(copy->m_nPrevValue + copy->m_bEvaluating + copy->m_bSimulating + copy->m_bMonitoring +
                      copy->m_bPrinting,
                  0);
        EXPECT_EQ(copy->m_nPage + copy->m_nPageBelow + copy->m_nPageRight + copy->m_nPageBelowRight +
                      copy->m_nPrintPage,
                  0);
    }
}

// Per kind, which of its own members a copy keeps and which it resets; settings are kept, while
// most run-time values go back to their constructor state, with the exceptions traced below.
TEST(BlockKinds, CloneOfTheKindsWithMembers) {
    {
        CHMI hmi;
        hmi.m_nParam = 7;
        hmi.m_nCellGlyph[5] = 300;
        hmi.m_screen[0] = 'A';
        hmi.m_screen[63] = 'Z';
        std::unique_ptr<CHMI> copy(static_cast<CHMI*>(hmi.Clone()));
        EXPECT_EQ(copy->m_nParam, 7);
        EXPECT_EQ(copy->m_screen[0], 'A');
        EXPECT_EQ(copy->m_screen[63], 'Z');
        // Glyphs are not copied: every cell, including cell 5 set to 300, comes back as
        // kBlankGlyph, while the screen characters are.
        for (int i = 0; i < kHmiCells; ++i)
            EXPECT_EQ(copy->m_nCellGlyph[i], kBlankGlyph);
    }
    {
        CShift shift;
        shift.m_nParam[0] = 3;
        shift.m_nParam[2] = 9;
        std::unique_ptr<CShift> copy(static_cast<CShift*>(shift.Clone()));
        EXPECT_EQ(copy->m_nParam[0], 3);
        // m_nParam[1] was never set, so 8 is the constructor default carried over.
        EXPECT_EQ(copy->m_nParam[1], 8);
        EXPECT_EQ(copy->m_nParam[2], 9);
    }
    {
        CLink link;
        // Six link parameters are written and copied, one more than the five defaults BaseDefaults
        // checks.
        for (int i = 0; i < 6; ++i)
            link.m_nParam[i] = 10 + i;
        std::unique_ptr<CLink> copy(static_cast<CLink*>(link.Clone()));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(copy->m_nParam[i], 10 + i);
    }
    {
        CBoolean table;
        table.m_nTruthMask = 0xBEEF;
        std::unique_ptr<CBoolean> copy(static_cast<CBoolean*>(table.Clone()));
        EXPECT_EQ(copy->m_nTruthMask, 0xBEEF);
    }
    {
        CSplitBlock split;
        split.m_nMode = 1;
        std::unique_ptr<CSplitBlock> copy(static_cast<CSplitBlock*>(split.Clone()));
        EXPECT_EQ(copy->m_nMode, 1);
    }
    {
        CTimer timer;
        timer.m_nMode = 6;
        timer.m_nTicks1 = 40;
        timer.m_nTicks2 = 8;
        timer.m_bRunning1 = 1;
        timer.m_fRunPreset1 = 2.5f;
        timer.m_fCurValue1 = 1.25f;
        timer.m_fPreset2 = 9;
        timer.m_nTimerNo2 = 0x11;
        // A timer copy keeps its run-time state: ticks, running flag, run preset and current
        // value.
        std::unique_ptr<CTimer> copy(static_cast<CTimer*>(timer.Clone()));
        EXPECT_EQ(copy->m_nTicks1, 40);
        EXPECT_EQ(copy->m_nTicks2, 8);
        EXPECT_EQ(copy->m_bRunning1, 1);
        EXPECT_EQ(copy->m_fRunPreset1, 2.5f);
        EXPECT_EQ(copy->m_fCurValue1, 1.25f);
        EXPECT_EQ(copy->m_fPreset2, 9.0f);
        EXPECT_EQ(copy->m_nTimerNo2, 0x11);
    }
    {
        CCounter counter;
        counter.m_nMode = 7;
        counter.m_nCurValue = 12;
        counter.m_nPreset = 99;
        counter.m_fFixedTime = 1.5f;
        counter.m_nUpper = 300;
        counter.m_nLower = 100;
        counter.m_nCounterNo = 4;
        counter.m_bFirstScan = 0;
        counter.m_nRunPreset = 77;
        counter.m_fCurFixedTime = 0.5f;
        counter.m_nRunUpper = 5;
        // The counter copy keeps settings and the current count, but first scan goes back to 1 and
        // run preset, current fixed time and run upper to 0.
        std::unique_ptr<CCounter> copy(static_cast<CCounter*>(counter.Clone()));
        EXPECT_EQ(copy->m_nCurValue, 12);
        EXPECT_EQ(copy->m_nPreset, 99);
        EXPECT_EQ(copy->m_fFixedTime, 1.5f);
        EXPECT_EQ(copy->m_nUpper, 300);
        EXPECT_EQ(copy->m_nLower, 100);
        EXPECT_EQ(copy->m_nCounterNo, 4);
        EXPECT_EQ(copy->m_bFirstScan, 1);
        EXPECT_EQ(copy->m_nRunPreset, 0);
        EXPECT_EQ(copy->m_fCurFixedTime, 0.0f);
        EXPECT_EQ(copy->m_nRunUpper, 0);
    }
    {
        CRTC rtc;
        rtc.m_nMode = 2;
        rtc.m_strOnYear = "24";
        rtc.m_nOffMonth = 12;
        rtc.m_nRtcNo = 10;
        rtc.m_run.m_nOnHour = 5;
        rtc.m_run.m_strOnYear = "99";
        // The settings are copied but m_run is not: its hour comes back 0 and its year empty.
        std::unique_ptr<CRTC> copy(static_cast<CRTC*>(rtc.Clone()));
        EXPECT_STREQ(copy->m_strOnYear, "24");
        EXPECT_EQ(copy->m_nOffMonth, 12);
        EXPECT_EQ(copy->m_nRtcNo, 10);
        EXPECT_EQ(copy->m_run.m_nOnHour, 0);
        EXPECT_STREQ(copy->m_run.m_strOnYear, "");
    }
    {
        CPWM pwm;
        for (int i = 0; i < kPwmStages; ++i) {
            pwm.m_nWidth[i] = i;
            pwm.m_nPeriod[i] = 100 + i;
            pwm.m_nWidthSource[i] = 2;
            pwm.m_nPeriodSource[i] = 6;
        }
        pwm.m_nMode = 2;
        pwm.m_nOutput = 2;
        pwm.m_nPwmIndex = 1;
        pwm.m_nStage = 5;
        pwm.m_nRunStage = 5;
        pwm.m_nLivePeriod = 33;
        pwm.m_nLiveWidth = 11;
        // Stage tables, mode, output and index are copied; stage, run stage and the live period
        // and width are reset to 0.
        std::unique_ptr<CPWM> copy(static_cast<CPWM*>(pwm.Clone()));
        for (int i = 0; i < kPwmStages; ++i) {
            EXPECT_EQ(copy->m_nWidth[i], i);
            EXPECT_EQ(copy->m_nPeriod[i], 100 + i);
            EXPECT_EQ(copy->m_nWidthSource[i], 2);
            EXPECT_EQ(copy->m_nPeriodSource[i], 6);
        }
        EXPECT_EQ(copy->m_nMode, 2);
        EXPECT_EQ(copy->m_nOutput, 2);
        EXPECT_EQ(copy->m_nPwmIndex, 1);
        EXPECT_EQ(copy->m_nStage + copy->m_nRunStage + copy->m_nLivePeriod + copy->m_nLiveWidth, 0);
    }
    {
        CMU mu;
        mu.m_nMuNo = 3;
        mu.m_nSlaveId = 200;
        mu.m_nMode = 5;
        mu.m_nDataDr = 7;
        mu.m_nDataConst = 0x1234;
        mu.m_nDr2 = 9;
        mu.m_nLiveWord1 = 1;
        mu.m_nLiveWord2 = 2;
        std::unique_ptr<CMU> copy(static_cast<CMU*>(mu.Clone()));
        EXPECT_EQ(copy->m_nMuNo, 3);
        EXPECT_EQ(copy->m_nSlaveId, 200);
        EXPECT_EQ(copy->m_nMode, 5);
        EXPECT_EQ(copy->m_nDataDr, 7);
        EXPECT_EQ(copy->m_nDataConst, 0x1234);
        EXPECT_EQ(copy->m_nDr2, 9);
        EXPECT_EQ(copy->m_nLiveWord1 + copy->m_nLiveWord2, 0);
    }
    {
        CMX mx;
        mx.m_nMxNo = 2;
        mx.m_nExtra1 = 5;
        mx.m_nExtra2 = 6;
        mx.m_nCurValue = -7;
        // -32768, the lowest 16-bit value, survives the copy like the other multiplexer fields.
        mx.m_nPreset[3] = -32768;
        std::unique_ptr<CMX> copy(static_cast<CMX*>(mx.Clone()));
        EXPECT_EQ(copy->m_nMxNo, 2);
        EXPECT_EQ(copy->m_nExtra1, 5);
        EXPECT_EQ(copy->m_nExtra2, 6);
        EXPECT_EQ(copy->m_nCurValue, -7);
        EXPECT_EQ(copy->m_nPreset[3], -32768);
    }
    {
        CAR ar;
        ar.m_nMode = 2;
        ar.m_nLevel[3] = 44;
        ar.m_fRatio = 1.5f;
        ar.m_nParam = 8;
        ar.m_fNormValue = 3.5f;
        ar.m_llLastCount = 1234;
        ar.m_bStopping = 1;
        // The ramp copy keeps its last count and stopping flag but resets the normalised value;
        // the PID copy below resets its last count instead.
        std::unique_ptr<CAR> copy(static_cast<CAR*>(ar.Clone()));
        EXPECT_EQ(copy->m_nLevel[3], 44);
        EXPECT_EQ(copy->m_fRatio, 1.5f);
        EXPECT_EQ(copy->m_nParam, 8);
        EXPECT_EQ(copy->m_fNormValue, 0.0f);
        EXPECT_EQ(copy->m_llLastCount, 1234);
        EXPECT_EQ(copy->m_bStopping, 1);
    }
    {
        CPID pid;
        pid.m_nSV = 100;
        pid.m_nParam = 3;
        pid.m_nCurValue = 42;
        pid.m_nPrevError = 5;
        pid.m_fOutput = 42.5f;
        pid.m_llLastCount = 99;
        // Set value, parameter and current value are kept; the previous error, output and last
        // count are reset.
        std::unique_ptr<CPID> copy(static_cast<CPID*>(pid.Clone()));
        EXPECT_EQ(copy->m_nSV, 100);
        EXPECT_EQ(copy->m_nParam, 3);
        EXPECT_EQ(copy->m_nCurValue, 42);
        EXPECT_EQ(copy->m_nPrevError, 0);
        EXPECT_EQ(copy->m_fOutput, 0.0f);
        EXPECT_EQ(copy->m_llLastCount, 0);
    }
    {
        CAnalogCompare cmp;
        cmp.m_nMode = 6;
        cmp.m_nParam = 17;
        cmp.m_fCurValue2 = 1.5f;
        cmp.m_fCurRef = 9.5f;
        cmp.m_fPreValue2 = 2.25f;
        // The second current and preset values are copied; only the current reference is reset.
        std::unique_ptr<CAnalogCompare> copy(static_cast<CAnalogCompare*>(cmp.Clone()));
        EXPECT_EQ(copy->m_nMode, 6);
        EXPECT_EQ(copy->m_nParam, 17);
        EXPECT_EQ(copy->m_fCurValue2, 1.5f);
        EXPECT_EQ(copy->m_fPreValue2, 2.25f);
        EXPECT_EQ(copy->m_fCurRef, 0.0f);
    }
    {
        CAinput ai;
        ai.m_fValue = 1.5f;
        ai.m_fPrevValue = 1.0f;
        CAT at;
        at.m_nParam = 235;
        CAQ aq;
        aq.m_nParam = 4;
        aq.m_nCurValue = 80;
        CV v;
        v.m_fValue = 3.0f;
        v.m_fPrevValue = 2.0f;
        // Analog inputs and V blocks keep their value but reset the previous one; AQ keeps its
        // parameter but resets its current value.
        std::unique_ptr<CAinput> ai2(static_cast<CAinput*>(ai.Clone()));
        std::unique_ptr<CAT> at2(static_cast<CAT*>(at.Clone()));
        std::unique_ptr<CAQ> aq2(static_cast<CAQ*>(aq.Clone()));
        std::unique_ptr<CV> v2(static_cast<CV*>(v.Clone()));
        EXPECT_EQ(ai2->m_fValue, 1.5f);
        EXPECT_EQ(ai2->m_fPrevValue, 0.0f);
        EXPECT_EQ(at2->m_nParam, 235);
        EXPECT_EQ(aq2->m_nParam, 4);
        EXPECT_EQ(aq2->m_nCurValue, 0);
        EXPECT_EQ(v2->m_fValue, 3.0f);
        EXPECT_EQ(v2->m_fPrevValue, 0.0f);
    }
    {
        CHSInput hs;
        hs.m_nInputValue = 20;
        CDR dr;
        dr.m_nDrNo = 26;
        dr.m_nPreset = -3;
        dr.m_nCurValue = 8;
        std::unique_ptr<CHSInput> hs2(static_cast<CHSInput*>(hs.Clone()));
        // The data register keeps its current value, in line with its being the one kind whose
        // m_nValue survives Clone.
        std::unique_ptr<CDR> dr2(static_cast<CDR*>(dr.Clone()));
        EXPECT_EQ(hs2->m_nInputValue, 20);
        EXPECT_EQ(dr2->m_nDrNo, 26);
        EXPECT_EQ(dr2->m_nPreset, -3);
        EXPECT_EQ(dr2->m_nCurValue, 8);
    }
}

// ParseSourceRef returns a kind code for a reference text and writes its number through the
// pointer; presetting -5 shows the inputs for which nothing is written.
TEST(BlockKinds, SourceReferences) {
    struct RefCase {
        const char* ref;
        int kind;
        int number; // -5: left unchanged
    };
    // Traced from the expectations: "1A0A" gives 10, "1V1F" gives 31 and "1B012" gives 12; "0A01"
    // and "" return 0 without writing, a bare "1" writes 0, and "1X05" writes 5 with kind 0.
    const RefCase cases[] = {
        {"1A0A", 3, 10}, {"1AT02", 4, 2}, {"1AQ01", 5, 1}, {"1V1F", 2, 31}, {"1B012", 6, 12},
        {"1X05", 0, 5},  {"0A01", 0, -5}, {"1B", 6, 0},    {"1", 0, 0},     {"", 0, -5},
    };
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.ref);
        int number = -5;
        EXPECT_EQ(CPWM::ParseSourceRef(c.ref, &number), c.kind);
        EXPECT_EQ(number, c.number);
    }
    // A field is read no farther than its length: "1B0" of "1B012" is block 0.
    int number = -5;
    // With length 3 only "1B0" is read: kind 6, number 0.
    EXPECT_EQ(CPWM::ParseSourceRef("1B012", 3, &number), 6);
    EXPECT_EQ(number, 0);
    // With length 2 only "1A" is read, so the result is kind 3 rather than the 5 the full "1AQ01"
    // gives.
    EXPECT_EQ(CPWM::ParseSourceRef("1AQ01", 2, &number), 3);
    EXPECT_EQ(number, 0);
}

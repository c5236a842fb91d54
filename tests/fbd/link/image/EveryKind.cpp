#include "EveryKind.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ProgramImage.h"

#include <cstdio>

namespace fbd::image::test {

std::string Describe(const CItemBase& b) {
    char buf[512];
    switch (b.m_nType) {
        case 20: {
            const auto& t = static_cast<const CTimer&>(b);
            std::snprintf(buf, sizeof buf, "timer m%d n%d/%d tb%d/%d p%.2f/%.2f", t.m_nMode, t.m_nTimerNo,
                          t.m_nMode == 6 ? t.m_nTimerNo2 : 0, t.m_nTimeBase1,
                          t.m_nMode == 6 ? t.m_nTimeBase2 : 0, t.m_fPreset1,
                          t.m_nMode == 6 ? t.m_fPreset2 : 0.0f);
            break;
        }
        case 21: {
            const auto& c = static_cast<const CCounter&>(b);
            if (c.m_nMode == 7)
                std::snprintf(buf, sizeof buf, "counter m7 n%d t%.2f u%d l%d", c.m_nCounterNo, c.m_fFixedTime,
                              c.m_nUpper, c.m_nLower);
            else
                std::snprintf(buf, sizeof buf, "counter m%d n%d p%d", c.m_nMode, c.m_nCounterNo, c.m_nPreset);
            break;
        }
        case 22: {
            const auto& r = static_cast<const CRTC&>(b);
            if (r.m_nMode == 2)
                std::snprintf(buf, sizeof buf, "clock m2 n%d %s-%s %d.%d-%d.%d", r.m_nRtcNo,
                              r.m_strOnYear.GetString(), r.m_strOffYear.GetString(), r.m_nOnMonth, r.m_nOnDay,
                              r.m_nOffMonth, r.m_nOffDay);
            else if (r.m_nMode == 3)
                std::snprintf(buf, sizeof buf, "clock m3 n%d w%d %d:%d-%d", r.m_nRtcNo, r.m_nOnWeekday,
                              r.m_nOnHour, r.m_nOnMinute, r.m_nOffMinute);
            else
                std::snprintf(buf, sizeof buf, "clock m%d n%d w%d-%d %d:%d-%d:%d", r.m_nMode, r.m_nRtcNo,
                              r.m_nOnWeekday, r.m_nOffWeekday, r.m_nOnHour, r.m_nOnMinute, r.m_nOffHour,
                              r.m_nOffMinute);
            break;
        }
        case 23: {
            const auto& g = static_cast<const CAnalogCompare&>(b);
            std::snprintf(buf, sizeof buf, "compare m%d n%d %.2f %.2f %.2f", g.m_nMode, g.m_nBlockNo,
                          g.m_fPreValue1, g.m_fPreValue2, g.m_fRefValue);
            break;
        }
        case 50:
        case 51: {
            const auto& a = static_cast<const CArithBlock&>(b);
            std::snprintf(buf, sizeof buf, "arith n%d %d %d %d", a.m_nBlockNo, a.m_nPreValue1, a.m_nPreValue2,
                          a.m_nPreValue3);
            break;
        }
        case 52: {
            const auto& a = static_cast<const CPID&>(b);
            std::snprintf(buf, sizeof buf, "pid n%d m%d %d %d %d %d %d %d", a.m_nBlockNo, a.m_nParam, a.m_nSV,
                          a.m_nPV, a.m_nTs, a.m_nKp, a.m_nTi, a.m_nTd);
            break;
        }
        case 53: {
            const auto& a = static_cast<const CMX&>(b);
            std::snprintf(buf, sizeof buf, "mx n%d m%d %d %d %d %d", a.m_nMxNo, a.m_nExtra2, a.m_nPreset[0],
                          a.m_nPreset[1], a.m_nPreset[2], a.m_nPreset[3]);
            break;
        }
        case 54: {
            const auto& a = static_cast<const CAR&>(b);
            std::snprintf(buf, sizeof buf, "ramp n%d m%d %d %d %d %d %d %.2f %d", a.m_nBlockNo, a.m_nMode,
                          a.m_nLevel[0], a.m_nLevel[1], a.m_nLevel[2], a.m_nLevel[3], a.m_nRate, a.m_fRatio,
                          a.m_nOffset);
            break;
        }
        case 39: {
            const auto& a = static_cast<const CDR&>(b);
            std::snprintf(buf, sizeof buf, "dr n%d %d", a.m_nDrNo, a.m_nPreset);
            break;
        }
        case 57: {
            const auto& a = static_cast<const CMU&>(b);
            std::snprintf(buf, sizeof buf, "mu n%d %d %d %d %d %d", a.m_nMuNo, a.m_nSlaveId, a.m_nMode,
                          a.m_nDataDr, a.m_nDataConst, a.m_nDr2);
            break;
        }
        case 58:
            std::snprintf(buf, sizeof buf, "truth %04X", static_cast<const CBoolean&>(b).m_nTruthMask);
            break;
        case 38:
            std::snprintf(buf, sizeof buf, "aq %d", static_cast<const CAQ&>(b).m_nParam);
            break;
        case 10: {
            const auto& h = static_cast<const CHMI&>(b);
            std::snprintf(buf, sizeof buf, "hmi m%d %.64s", h.m_nParam, std::string(h.m_screen, 64).c_str());
            break;
        }
        case 13: {
            const auto& l = static_cast<const CLink&>(b);
            std::snprintf(buf, sizeof buf, "link %d %d %d %d %d", l.m_nParam[0], l.m_nParam[1], l.m_nParam[2],
                          l.m_nParam[3], l.m_nParam[4]);
            break;
        }
        case 11: {
            const auto& w = static_cast<const CPWM&>(b);
            std::string s = "pwm m" + std::to_string(w.m_nMode) + " o" + std::to_string(w.m_nOutput);
            const int stages = w.m_nMode == 1 ? 8 : 1;
            if (w.m_nMode == 1)
                s += " s" + std::to_string(w.m_nStage);
            for (int i = 0; i < stages; ++i)
                s += " " + std::to_string(w.m_nWidthSource[i]) + ":" + std::to_string(w.m_nWidth[i]) + "/" +
                     std::to_string(w.m_nPeriodSource[i]) + ":" + std::to_string(w.m_nPeriod[i]);
            return s;
        }
        case 12: {
            const auto& s = static_cast<const CShift&>(b);
            std::snprintf(buf, sizeof buf, "shift %d %d %d", s.m_nParam[0], s.m_nParam[1], s.m_nParam[2]);
            break;
        }
        default:
            std::snprintf(buf, sizeof buf, "type %d", b.m_nType);
            break;
    }
    return std::string("t") + std::to_string(b.m_nType) + " pins" + std::to_string(b.m_nPinCount) + " " + buf;
}

OperandCounts Counts() {
    return {12, 8, 4, 4, 240, 8, 12, 12, 31, 2, 8, 63, 63, 2, 1, 31, 31, 31, 31, 4, 31, 31, 15, 15, 15, 15};
}


void BuildEveryKind(Program& g) {
    ProgramBuilder& p = g.p;
    p.Add(2, "I01");
    p.Add(2, "I02");
    p.Add(3, "Ai01");
    p.Add(37, "AT01");
    p.Add(4, "HS-I01");
    p.Add(14, "High001");
    p.Add(15, "Low001");
    // Logic kinds.
    const int logic[] = {16, 17, 24, 25, 26, 27, 28, 29, 30, 31};
    int n = 1;
    char sym[16];
    for (int type : logic) {
        std::snprintf(sym, sizeof sym, "B%03d", n++);
        p.Add(type, sym);
        g.Link(sym, "1", "I01");
    }
    g.Link("B003", "2", "High001", "High001");
    g.Link("B004", "3", "Low001", "Low001");
    p.Add<CBoolean>(58, "B011").m_nTruthMask = 0xA5C3;
    g.Link("B011", "4", "B001");
    // Timers.
    CTimer& t0 = p.Add<CTimer>(20, "B012");
    t0.m_nMode = 0, t0.m_nPinCount = 4, t0.m_nTimerNo = 1, t0.m_nTimeBase1 = 0, t0.m_fPreset1 = 12.34f;
    g.Link("B012", "1", "I02");
    CTimer& t2 = p.Add<CTimer>(20, "B013");
    t2.m_nMode = 2, t2.m_nPinCount = 5, t2.m_nTimerNo = 2, t2.m_nTimeBase1 = 1; // preset from Ai01
    g.Link("B013", "1", "B012");
    g.Link("B013", "2", "B001");
    g.Link("B013", "3", "Ai01", "A01");
    CTimer& t6 = p.Add<CTimer>(20, "B014");
    t6.m_nMode = 6, t6.m_nPinCount = 6, t6.m_nTimerNo = 3, t6.m_nTimerNo2 = 4, t6.m_nTimeBase1 = 2,
    t6.m_fPreset1 = 120,
    t6.m_nTimeBase2 = 0; // preset 2 from AT01
    g.Link("B014", "1", "B013");
    g.Link("B014", "3", "AT01");
    CTimer& t7 = p.Add<CTimer>(20, "B015");
    t7.m_nMode = 7, t7.m_nPinCount = 4, t7.m_nTimerNo = 5, t7.m_nTimeBase1 = 3;
    g.Link("B015", "1", "B014");
    g.Link("B015", "2", "B014", "b014", "2");
    // Counters.
    CCounter& c0 = p.Add<CCounter>(21, "B016");
    c0.m_nMode = 3, c0.m_nPinCount = 6, c0.m_nCounterNo = 1, c0.m_nPreset = 654321;
    g.Link("B016", "1", "I01");
    g.Link("B016", "2", "I02");
    g.Link("B016", "3", "High001", "High001");
    CCounter& c6 = p.Add<CCounter>(21, "B017");
    c6.m_nMode = 6, c6.m_nPinCount = 6, c6.m_nCounterNo = 2, c6.m_nPreset = 10;
    g.Link("B017", "1", "HS-I01");
    g.Link("B017", "2", "I02");
    CCounter& c7 = p.Add<CCounter>(21, "B018");
    c7.m_nMode = 7, c7.m_nPinCount = 7, c7.m_nCounterNo = 3, c7.m_fFixedTime = 2.5f, c7.m_nLower = -50;
    g.Link("B018", "1", "HS-I01");
    g.Link("B018", "4", "Ai01", "A01");
    // Clock switches in every mode.
    for (int mode = 0; mode <= 4; ++mode) {
        std::snprintf(sym, sizeof sym, "B%03d", 19 + mode);
        CRTC& r = p.Add<CRTC>(22, sym);
        r.m_nMode = mode, r.m_nRtcNo = mode + 1, r.m_nOnWeekday = 2, r.m_nOffWeekday = mode == 3 ? 0 : 6;
        r.m_nOnHour = 6, r.m_nOnMinute = 15, r.m_nOffHour = mode == 3 ? 0 : 22, r.m_nOffMinute = 5;
        if (mode == 2)
            r.m_strOnYear = "26", r.m_strOffYear = "30", r.m_nOnMonth = 4, r.m_nOnDay = 1, r.m_nOffMonth = 10,
            r.m_nOffDay = 31;
        g.Link(sym, "1", "I01");
    }
    // Comparators.
    const int cmpModes[] = {0, 3, 5, 6};
    int k = 0;
    for (int mode : cmpModes) {
        std::snprintf(sym, sizeof sym, "B%03d", 24 + k);
        CAnalogCompare& c = p.Add<CAnalogCompare>(23, sym);
        c.m_nMode = mode, c.m_nBlockNo = ++k, c.m_fPreValue1 = 0, // Ax from Ai01
            c.m_fPreValue2 = -3.5f, c.m_fRefValue = 9.99f;
        c.m_nPinCount = (mode <= 2 || mode == 5) ? 5 : 4;
        g.Link(sym, "1", "I02");
        g.Link(sym, "2", "Ai01", "A01");
    }
    // Arithmetic and analog blocks.
    CAS& as = p.Add<CAS>(50, "B028");
    as.m_nBlockNo = 1, as.m_nPreValue1 = -7, as.m_nPreValue2 = 0, as.m_nPreValue3 = 0;
    g.Link("B028", "1", "I01");
    g.Link("B028", "3", "B029", nullptr, "1"); // V2 from MD's value
    CMD& md = p.Add<CMD>(51, "B029");
    md.m_nBlockNo = 1, md.m_nPreValue1 = 2, md.m_nPreValue2 = -99999, md.m_nPreValue3 = 100;
    g.Link("B029", "1", "B028");
    CPID& pid = p.Add<CPID>(52, "B030");
    pid.m_nBlockNo = 2, pid.m_nParam = 1, pid.m_nSV = 500, pid.m_nPV = 0, pid.m_nTs = 10, pid.m_nKp = 99999,
    pid.m_nTi = 3, pid.m_nTd = 0;
    g.Link("B030", "1", "I01");
    g.Link("B030", "3", "AT01");
    CMX& mx = p.Add<CMX>(53, "B031");
    mx.m_nMxNo = 3, mx.m_nExtra2 = 2, mx.m_nPreset[0] = 1, mx.m_nPreset[1] = -2, mx.m_nPreset[2] = 300,
    mx.m_nPreset[3] = 0;
    g.Link("B031", "1", "I01");
    g.Link("B031", "2", "I02");
    g.Link("B031", "3", "B001");
    g.Link("B031", "7", "B030", nullptr, "1"); // V4 from the PID's value
    CAR& ar = p.Add<CAR>(54, "B032");
    ar.m_nBlockNo = 1, ar.m_nMode = 1, ar.m_nLevel[0] = 10, ar.m_nLevel[1] = -20, ar.m_nLevel[2] = 30,
    ar.m_nLevel[3] = 40, ar.m_nRate = 500, ar.m_fRatio = 1.25f, ar.m_nOffset = 0;
    g.Link("B032", "1", "I01");
    g.Link("B032", "10", "B028", nullptr, "1"); // the offset from AS's value
    CAR& ar2 = p.Add<CAR>(54, "B033");
    ar2.m_nBlockNo = 2, ar2.m_nMode = 2, ar2.m_nPinCount = 11, ar2.m_fRatio = 12.5f, ar2.m_nRate = 7;
    g.Link("B033", "2", "I02");
    CDR& dr = p.Add<CDR>(39, "B034");
    dr.m_nDrNo = 0x10, dr.m_nPreset = -12345;
    g.Link("B034", "1", "I01");
    CMU& mu = p.Add<CMU>(57, "B035");
    mu.m_nMuNo = 1, mu.m_nSlaveId = 247, mu.m_nMode = 2, mu.m_nDataDr = 0x20, mu.m_nDataConst = 1,
    mu.m_nDr2 = 0x30;
    g.Link("B035", "1", "I02");
    CMU& mu2 = p.Add<CMU>(57, "B036");
    mu2.m_nMuNo = 2, mu2.m_nSlaveId = 3, mu2.m_nMode = 1, mu2.m_nDataDr = 0, mu2.m_nDataConst = 0xABCD,
    mu2.m_nDr2 = 1;
    // Analog output, coils and the other coil-driven elements.
    p.Add<CAQ>(38, "AQ01").m_nParam = 1234;
    p.Add<CAQ>(38, "AQ02").m_nParam = 0;
    g.Link("AQ02", "1", "B028", nullptr, "1");
    p.Add(5, "Q01");
    g.Link("Q01", "1", "B001");
    p.Add(7, "Y01");
    g.Link("Y01", "1", "High001", "High001");
    p.Add(8, "M01");
    g.Link("M01", "1", "B016");
    p.Add(9, "N0A");
    g.Link("N0A", "1", "I02");
    CLink& l = p.Add<CLink>(13, "L01");
    l.m_nParam[0] = 2, l.m_nParam[1] = 5, l.m_nParam[2] = 9, l.m_nParam[3] = 16, l.m_nParam[4] = 3;
    g.Link("L01", "1", "M01");
    CHMI& h = p.Add<CHMI>(10, "H01");
    h.m_nParam = 1;
    const std::string screen = std::string("TEMP \xF2O") + "B0280 " + std::string(51, ' ');
    for (int i = 0; i < 64; ++i)
        h.m_screen[i] = screen[(size_t)i];
    g.Link("H01", "1", "I01");
    CPWM& w1 = p.Add<CPWM>(11, "P01");
    w1.m_nMode = 1, w1.m_nOutput = 2, w1.m_nStage = 3;
    for (int i = 0; i < 8; ++i)
        w1.m_nWidth[i] = 10 * i, w1.m_nPeriod[i] = 1000 + i;
    w1.m_nWidthSource[2] = kSourceBlock, w1.m_nWidth[2] = 28;
    w1.m_nPeriodSource[5] = kSourceAT, w1.m_nPeriod[5] = 1;
    w1.m_nPeriodSource[7] = kSourceA, w1.m_nPeriod[7] = 2;
    g.Link("P01", "1", "I01");
    g.Link("P01", "3", "I02");
    CPWM& w2 = p.Add<CPWM>(11, "P02");
    w2.m_nMode = 2, w2.m_nOutput = 1, w2.m_nPinCount = 1, w2.m_nWidth[0] = 40,
    w2.m_nPeriodSource[0] = kSourceV, w2.m_nPeriod[0] = 0x1F;
    g.Link("P02", "1", "I02");
    CShift& s = p.Add<CShift>(12, "S01");
    s.m_nParam[0] = 1, s.m_nParam[1] = 4, s.m_nParam[2] = 2;
    g.Link("S01", "1", "I01");
    g.Link("S01", "2", "B001");
}

bool HasRecord(const CItemBase& b) {
    return (BlockRecordCommand(b) != 0 && b.m_strSymbol[0] == 'B') || b.m_nType == 38 || b.m_nType == 5 ||
           b.m_nType == 7 || b.m_nType == 8 || b.m_nType == 9 || (b.m_nType >= 10 && b.m_nType <= 13);
}


} // namespace fbd::image::test

// The function blocks of the scan: timers, counters, comparators and clock switches, then PWM, data link,
// arithmetic, PID, multiplexer, ramp, data register, MU and SHIFT. Each reads its entry of the program's
// tables at every evaluation, so an edit during the simulation takes effect at the next scan.
#include "lad/sim/LadScan.h"

#include <algorithm>
#include <cmath>

namespace lad {

namespace {

int Clamp16(long long v) {
    return (int)std::clamp<long long>(v, -32768, 32767);
}

double Clamp16f(double v) {
    return std::clamp(v, -32768.0, 32767.0);
}

// The value in the time base's units of a time in the base's own scale (seconds, or minutes for base 4).
int TimerUnitsValue(float fUnits, int nBase) {
    if (nBase == 1)
        return (int)(fUnits * 100.0f + 0.1f);
    if (nBase == 2)
        return (int)(fUnits * 10.0f + 0.1f);
    return (int)fUnits;
}

} // namespace

// ---- timers

void CLadScan::LoadTimerPreset(int nIndex) {
    const BYTE* e = Entry(LadTable::T, 10, nIndex, 31);
    TimerRun& t = m_state.m_runT[nIndex];
    const int nBase = e[1] & 15;
    const int p = std::clamp(ResolveParam(e[2], e[3], e[6], 2), 0, 9999);
    t.nPreset = p;
    t.fPreset = nBase == 1 ? (float)p * 0.01f : nBase == 2 ? (float)p * 0.1f : (float)p;
}

int CLadScan::SimTimer(int i, int nIn, int nWas) {
    TimerRun& t = m_state.m_runT[i];
    t.nPower = nIn;
    t.nPowerPrev = nWas;
    const BYTE* e = Entry(LadTable::T, 10, i, 31);
    const int nMode = e[1] >> 4, nBase = e[1] & 15;
    const int q = m_state.m_simT[i];
    if (nMode == 0)
        return nIn;
    if (nMode >= 8)
        return q;
    LoadTimerPreset(i);
    const float fPresetTenths = t.fPreset * (nBase == 4 ? 600.0f : 10.0f);
    const int pv = TimerUnitsValue(t.fPreset, nBase);
    auto current = [&](const TimerRun& r, int base) { return TimerUnitsValue(TimerElapsedUnits(r.fElapsed, base), base); };
    auto clear = [](TimerRun& r) {
        r.fElapsed = 0;
        r.nCur = 0;
        r.bRunning = 0;
    };
    int c = current(t, nBase);
    // A running flicker inverts its state each time its value reaches the preset and starts again.
    auto flicker = [&] {
        if (!t.bRunning)
            return q;
        if (c >= pv) {
            t.fElapsed = 0;
            t.nCur = 0;
            return q ? 0 : 1;
        }
        t.nCur = c;
        return q;
    };
    const int nReset = GetContactState(e[4], e[5] - 1);
    const bool bRise = nIn && !nWas, bFall = !nIn && nWas;
    switch (nMode) {
        case 1:
            t.nCur = c;
            if (!nIn) {
                clear(t);
                return 0;
            }
            if (pv > c) {
                t.bRunning = 1;
                return 0;
            }
            t.bRunning = 0;
            t.nCur = t.nPreset;
            t.fElapsed = fPresetTenths;
            return 1;
        case 2:
            c = std::min(c, pv);
            t.nCur = c;
            if (nReset)
                clear(t);
            else
                t.bRunning = nIn;
            if (c < pv)
                return 0;
            if (nIn && !nReset) {
                t.bRunning = 0;
                t.nCur = t.nPreset;
                t.fElapsed = fPresetTenths;
                return 1;
            }
            return !nIn && !nReset && q == 1 ? 1 : 0;
        case 3: {
            if (nReset) {
                clear(t);
                t.nPower = t.nPowerPrev = 0;
                return 0;
            }
            int s = q;
            if (bRise) {
                t.bRunning = 0;
                t.fElapsed = 0;
                t.nCur = 0;
                c = 0;
                s = 1;
            }
            if (bFall) {
                t.bRunning = 1;
                s = 1;
            }
            if (nIn)
                s = 1;
            if (c >= pv && !nIn) {
                clear(t);
                return 0;
            }
            if (c < pv && t.bRunning) {
                t.nCur = c;
                s = 1;
            }
            return s;
        }
        case 4:
            if (bFall && !nReset)
                t.bRunning = 1;
            if (nIn || nReset) {
                clear(t);
                return 0;
            }
            if (!t.bRunning)
                return 0;
            if (c < pv) {
                t.nCur = c;
                return 1;
            }
            clear(t);
            return 0;
        case 5:
            if (bRise) {
                clear(t);
                t.bRunning = 1;
                return 1;
            }
            if (bFall) {
                clear(t);
                return 0;
            }
            return flicker();
        case 6:
            if (nReset) {
                clear(t);
                return 0;
            }
            if (nIn && !t.bRunning) {
                clear(t);
                t.bRunning = 1;
                return 1;
            }
            return flicker();
        case 7: {
            // On time on this timer, off time on the next one (its own base); without a next timer the
            // pulse has no off phase.
            const bool bNext = i + 1 < 31;
            TimerRun dummy;
            TimerRun& n = bNext ? m_state.m_runT[i + 1] : dummy;
            if (bNext)
                m_state.m_simT[i + 1] = 0;
            if (!nIn) {
                clear(t);
                clear(n);
                return 0;
            }
            if (!n.bRunning) {
                if (c < pv) {
                    t.bRunning = 1;
                    t.nCur = c;
                    return 1;
                }
                t.bRunning = 0;
                t.nCur = t.nPreset;
                if (bNext) {
                    n.bRunning = 1;
                    n.fElapsed = 0;
                    n.nCur = 0;
                }
                return 0;
            }
            const BYTE* ne = Entry(LadTable::T, 10, i + 1, 31);
            const int nNextBase = ne[1] & 15;
            LoadTimerPreset(i + 1);
            const int cn = current(n, nNextBase);
            if (cn < TimerUnitsValue(n.fPreset, nNextBase)) {
                n.nCur = cn;
                return 0;
            }
            m_state.m_simT[i + 1] = 1;
            clear(n);
            clear(t);
            t.bRunning = 1;
            return 1;
        }
        default:
            return q;
    }
}

// ---- counters

int CLadScan::SimCounter(int i, int nIn, int nWas) {
    CounterRun& r = m_state.m_runC[i];
    r.nPower = nIn;
    const int q = m_state.m_simC[i];
    if (m_state.m_bFirstScan) {
        r.nPowerPrev = nWas;
        return q;
    }
    const BYTE* e = Entry(LadTable::C, 10, i, 31);
    const int nMode = e[1] >> 4, nInput = e[1] & 15;
    if (nMode != 7 && nMode != 8)
        r.nPowerPrev = nWas;
    if (nMode == 0)
        return nIn;
    if (nMode >= 9)
        return q;
    const BYTE extra = m_program.m_tblC[kCounterExtraBase + i + 1];
    const int nDir = GetContactState(e[4], e[5] - 1);
    const int nReset = GetContactState(e[6], e[7] - 1);
    const bool bEvent = nIn && !nWas;
    const int nStep = nInput >= 1 && nInput <= 2 ? m_state.m_hsInputValue[nInput - 1] : 0;
    const int nInputState = StatesOfKind(kKindI).State(nInput - 1);
    if (nMode == 8) {
        r.nHigh = std::max(0, ResolveParam(e[2], e[3], e[6], 3));
        r.nLow = std::max(0, ResolveParam(e[4], e[5], e[7], 3));
        r.nPreset = std::max(0, ResolveParam(e[8], e[9], extra, 2));
        r.nGateCopy = r.nPreset;
        int s = q;
        if (nIn) {
            if (!m_state.m_bGateTimerOn) {
                m_state.m_bGateTimerOn = 1;
                m_gateTimer = TimerRequest::Arm;
            }
            if (nInputState && !r.nInputPrev)
                r.nCount = std::min(r.nCount + nStep, 999999);
            if (m_state.m_fGateTime >= (float)r.nPreset * 0.01f) {
                if (r.nHigh <= r.nLow && r.nCount < r.nLow)
                    s = 0;
                else if (s == 0 && r.nCount >= r.nHigh)
                    s = 1;
                else if (s == 1 && r.nCount < r.nLow)
                    s = 0;
                r.nCount = 0;
                m_state.m_fGateTime = 0;
            }
            r.nGateElapsed = (int)(m_state.m_fGateTime * 100.0f);
        } else {
            if (r.nPowerPrev) {
                m_gateTimer = TimerRequest::Kill;
                m_state.m_bGateTimerOn = 0;
            }
            m_state.m_fGateTime = 0;
            r.nCount = 0;
            s = 0;
        }
        r.nPowerPrev = nIn;
        r.nInputPrev = nInputState;
        return s;
    }
    r.nPreset = std::max(0, ResolveParam(e[2], e[3], e[8], 3));
    if (nMode == 7) {
        int s = q;
        if (nReset) {
            r.nCount = 0;
            s = 0;
        } else if (nIn) {
            if (nInputState && !r.nInputPrev)
                r.nCount = std::min(r.nCount + nStep, 999999);
            if (r.nCount >= r.nPreset) {
                s = 1;
                r.nCount = r.nPreset;
            }
        }
        r.nInputPrev = nInputState;
        return s;
    }
    const int c0 = r.nCount;
    if (nReset) {
        r.nCount = nMode <= 4 && nDir ? r.nPreset : 0;
        return 0;
    }
    switch (nMode) {
        case 1:
        case 3:
            if (bEvent && q == 0)
                r.nCount = std::clamp(r.nCount + (nDir ? -1 : 1), 0, 999999);
            if (!nDir && c0 >= r.nPreset) {
                r.nCount = r.nPreset;
                return 1;
            }
            if (nDir && c0 <= 0) {
                r.nCount = 0;
                return 1;
            }
            return 0;
        case 2:
        case 4:
            if (bEvent && (!nDir || q == 0))
                r.nCount = std::clamp(r.nCount + (nDir ? -1 : 1), 0, 999999);
            if (!nDir)
                return c0 >= r.nPreset ? 1 : 0;
            if (c0 <= 0) {
                r.nCount = 0;
                return 1;
            }
            return 0;
        default: // 5, 6
            if (bEvent)
                r.nCount = std::clamp(r.nCount + (nDir ? -1 : 1), 0, 999999);
            return c0 >= r.nPreset ? 1 : 0;
    }
}

// ---- comparators

int CLadScan::SimCompare(int i, int nIn) {
    CompareRun& g = m_state.m_runG[i];
    const BYTE* e = Entry(LadTable::G, 10, i, 31);
    g.nPower = nIn;
    const int r = std::max(0, ResolveParam(e[2], e[3], e[8], 2));
    const int ax = std::clamp(ResolveValueRef(e[6], e[4], 0xFF), 0, 9999);
    const int ay = std::clamp(ResolveValueRef(e[7], e[5], 0xFF), 0, 9999);
    g.nR = r;
    g.nAx = ax;
    g.nAy = ay;
    if (!nIn)
        return 0;
    switch (e[1] >> 4) {
        case 0: return 1;
        case 1: return ay - r <= ax && ax <= ay + r;
        case 2: return ax <= ay;
        case 3: return ax >= ay;
        case 4: return ax <= r;
        case 5: return ax >= r;
        case 6: return ax == r;
        case 7: return ax != r;
        default: return 0;
    }
}

// ---- clock switches

int CLadScan::SimClock(int i, int nIn) {
    m_state.m_runR[i] = nIn;
    if (!nIn)
        return 0;
    const BYTE* e = Entry(LadTable::R, 10, i, 31);
    const LadClockReading k = RtcClock();
    const int now = k.hour * 60 + k.minute;
    const int wd = k.weekday;
    // The block table stores Sunday as day code 7 (a Read gives 7 too, an older entry may hold 0); the clock
    // counts Sunday as weekday 0.
    auto day = [](int code) { return code % 7; };
    switch (e[1] >> 4) {
        case 0:
            return 1;
        case 1: {
            const int on = Bcd(e[4]) * 60 + Bcd(e[5]), off = Bcd(e[6]) * 60 + Bcd(e[7]);
            const int d1 = day(e[2]), d2 = day(Bcd(e[3]));
            if (on < off) {
                if (now < on || now >= off)
                    return 0;
                if (d1 < d2)
                    return wd >= d1 && wd <= d2;
                if (d1 == d2)
                    return 1;
                return wd >= d1 || wd <= d2;
            }
            if (on == off)
                return 0;
            const bool bInWindow = now >= on || now < off;
            if (d1 < d2) {
                if (wd >= d1 && wd <= d2)
                    return bInWindow;
                if (wd == (d2 + 1) % 7)
                    return now < off;
                return 0;
            }
            return bInWindow;
        }
        case 2: {
            const int on = Bcd(e[4]) * 60 + Bcd(e[5]), off = Bcd(e[6]) * 60 + Bcd(e[7]);
            const int d1 = day(e[2]), d2 = day(Bcd(e[3]));
            const int ton = d1 * 1440 + on, toff = d2 * 1440 + off, tnow = wd * 1440 + now;
            if (d1 < d2)
                return tnow >= ton && tnow < toff;
            if (d1 > d2)
                return !(tnow >= toff && tnow < ton);
            if (on <= off)
                return wd == d1 && now >= on && now < off;
            return !(wd == d1 && now >= off && now < on);
        }
        case 3: {
            const int y1 = Bcd(e[2]), y2 = Bcd(e[3]);
            const int md1 = Bcd(e[4]) * 100 + Bcd(e[5]), md2 = Bcd(e[6]) * 100 + Bcd(e[7]);
            const int mdNow = k.month * 100 + k.day;
            if (y1 == 0 && y2 == 0) {
                if (md1 < md2)
                    return mdNow >= md1 && mdNow < md2;
                if (md1 == md2)
                    return 0;
                return mdNow >= md1 || mdNow < md2;
            }
            const int start = y1 * 10000 + md1, end = y2 * 10000 + md2;
            const int today = (k.year % 100) * 10000 + mdNow;
            if (start < end)
                return today >= start && today < end;
            if (start == end)
                return 0;
            return today < end || today >= start;
        }
        case 4: // weekday, hour and minute in bytes 3-5, the second in byte 7 (byte 6 is not used)
            return wd == day(e[3]) && k.hour == Bcd(e[4]) && k.minute == Bcd(e[5]) && k.second == Bcd(e[7]);
        default:
            return 0;
    }
}

// ---- PWM

// The phase clock runs while the block is on. A block powered from the first scan sees no rising edge (the
// run-time reset leaves every power pair on), so the clock is armed by the power and the block's own flag, not
// by the edge.
void CLadScan::PwmClock(int i, int nIn) {
    PwmRun& p = m_state.m_runP[i];
    if (nIn && !p.bTimerOn) {
        p.bTimerOn = 1;
        m_pwmTimer[i] = TimerRequest::Arm;
    } else if (!nIn && p.bTimerOn) {
        p.bTimerOn = 0;
        m_pwmTimer[i] = TimerRequest::Kill;
    }
}

int CLadScan::SimPwm(int i, int nIn, int nWas) {
    PwmRun& p = m_state.m_runP[i];
    p.nPower = nIn;
    p.nPowerPrev = nWas;
    const BYTE* e = Entry(LadTable::P, 100, i, 2);
    float& fTime = m_state.m_fPwmTime[i];
    const ElementArray q = StatesOfKind(kKindQ);
    if ((e[1] >> 4) == 1) {
        const int code = 1 + GetContactState(e[50], e[51] - 1) + 2 * GetContactState(e[52], e[53] - 1) +
                         4 * GetContactState(e[54], e[55] - 1);
        if (code != p.nLastCode)
            fTime = 0;
        p.nLastCode = nIn ? code : 0;
        const BYTE* g = e + 6 * code - 4;
        p.nPeriod = ResolveParam(g[0], g[1], g[2], 3);
        p.nOnTime = ResolveParam(g[3], g[4], g[5], 3);
        PwmClock(i, nIn);
        int s = 0;
        if (nIn) {
            const int t = (int)(fTime * 1000.0f + 0.1f);
            if (p.nPeriod <= p.nOnTime) {
                s = 1;
                if (t >= p.nPeriod)
                    fTime = 0;
            } else if (t < p.nOnTime) {
                s = 1;
            } else if (t > p.nPeriod) {
                fTime = 0;
            }
        }
        q.Set(i, s);
        return s;
    }
    // Pulse train: a rate in pulses a second up to a maximum count (0: no maximum).
    const int nRate = ResolveParam(e[2], e[3], e[4], 3);
    const int nMax = ResolveParam(e[5], e[6], e[7], 3);
    p.nPeriod = nRate;
    p.nOnTime = nMax;
    if (nIn && !p.bTimerOn) {
        fTime = 0;
        p.nPulses = 0;
        p.nPulsesPrev = 0;
    }
    if (!nIn && p.bTimerOn)
        p.nPulses = 0;
    PwmClock(i, nIn);
    if (!nIn)
        return 0;
    int n = (int)((double)nRate * fTime);
    if (nMax > 0)
        n = std::min(n, nMax);
    m_state.m_nPulseTotal += n - p.nPulsesPrev;
    p.nPulsesPrev = n;
    if (p.nPulses < n) {
        const int v = q.State(i) ? 0 : 1;
        q.Set(i, v);
        if (v)
            ++p.nPulses;
    }
    return 1;
}

// ---- data link

int CLadScan::SimLink(int i, int nIn) {
    m_state.m_runL[i].nPower = nIn;
    if (!nIn)
        return 0;
    const BYTE* e = Entry(LadTable::L, 10, i, 8);
    const int nCount = e[1] >> 4, nDir = e[1] & 15;
    const ElementArray a = e[2] == 'I' || e[2] == 'X' || e[2] == 'Q' || e[2] == 'Y' || e[2] == 'M' || e[2] == 'N'
                               ? StatesOfKind(ContactKind(e[2]))
                               : ElementArray{};
    const int nFirst = e[3] - 1;
    if (nDir == 1) {
        const int nSlot0 = 8 * (m_nStationId & 7);
        for (int k = 0; k < nCount && nSlot0 + k < kLinkSlots; ++k)
            m_state.m_linkBits.m_bState[nSlot0 + k] = a.State(nFirst + k);
    } else {
        const int nSlot0 = Bcd(e[4]) - 1;
        for (int k = 0; k < nCount; ++k)
            if (nSlot0 + k >= 0 && nSlot0 + k < kLinkSlots)
                a.Set(nFirst + k, m_state.m_linkBits.m_bState[nSlot0 + k]);
        m_bLinkReceived = 1;
    }
    m_bLinkExchanged = 1;
    return 1;
}

// ---- add/subtract, multiply/divide

int CLadScan::SimArith(int i, int nIn, bool bMulDiv) {
    ArithRun& r = bMulDiv ? m_state.m_runMD[i] : m_state.m_runAS[i];
    const BYTE* e = Entry(bMulDiv ? LadTable::MD : LadTable::AS, 20, i, 31);
    r.nPower = nIn;
    // The values first, powered or not: they show from the first scan on.
    r.nV1 = ResolveValueRef(e[1], e[2], e[3]);
    r.nV2 = ResolveValueRef(e[4], e[5], e[6]);
    r.nV3 = ResolveValueRef(e[7], e[8], e[9]);
    if (!nIn) {
        SetMarker(e[10], e[11], 0);
        return 0;
    }
    r.nResultPrev = r.nResult;
    long long v;
    if (bMulDiv) {
        if (r.nV3 == 0) {
            r.nResult = 0;
            SetMarker(e[10], e[11], 1);
            return 0;
        }
        v = (long long)r.nV1 * r.nV2 / r.nV3;
    } else {
        v = (long long)r.nV1 + r.nV2 - r.nV3;
    }
    r.nResult = Clamp16(v);
    if (r.nResult != v)
        SetMarker(e[10], e[11], 1);
    return 0;
}

// ---- PID

int CLadScan::SimPid(int i, int nIn, int nWas) {
    PidRun& r = m_state.m_simPI[i];
    const BYTE* e = Entry(LadTable::PI, 30, i, 15);
    r.nPower = nIn;
    r.nPowerPrev = nWas;
    r.nSV = Clamp16(ResolveValueRef(e[2], e[3], e[4]));
    r.nPV = Clamp16(ResolveValueRef(e[5], e[6], e[7]));
    r.nTs = std::clamp(ResolveValueRef(e[8], e[9], e[10]), 0, 9999);
    r.nKp = std::clamp(ResolveValueRef(e[11], e[12], e[13]), 0, 9999);
    r.nTi = std::clamp(ResolveValueRef(e[14], e[15], e[16]), 0, 9999);
    r.nTd = std::clamp(ResolveValueRef(e[17], e[18], e[19]), 0, 9999);
    r.bError = nIn && (r.nTs == 0 || r.nKp == 0) ? 1 : 0;
    SetMarker(e[20], e[21], r.bError);
    int& bStarted = r.nSpare[0];
    if (!nIn) {
        bStarted = 0;
        return 0;
    }
    if (r.bError)
        return 0;
    const int err = Clamp16((long long)r.nSV - r.nPV);
    const double kp = r.nKp * 0.01, ts = r.nTs * 0.01, ti = r.nTi * 0.1, td = r.nTd * 0.1;
    const int64_t now = LadPerfMillis();
    if (!bStarted) {
        bStarted = 1;
        r.nErrPrev = err;
        r.nPV1 = r.nPV2 = r.nPV;
        // The power-on evaluation starts the float as it comes and leaves the output: the output is first set
        // at the next sampling instant, from the float plus the change, held to the MV's range.
        r.fMV = (float)(r.nTi ? kp * (err + err * ts / ti) : kp * err);
        r.nStamp = now;
    } else if (now - r.nStamp >= (int64_t)r.nTs * 10) {
        const double d = Clamp16f((2.0 * r.nPV1 - r.nPV - r.nPV2) * td / ts);
        const double in = r.nTi ? Clamp16f(err * ts / ti) : 0.0;
        const double change = Clamp16f(kp * ((err - r.nErrPrev) + in + d));
        r.fMV = (float)Clamp16f(r.fMV + change);
        r.nErrPrev = err;
        r.nPV2 = r.nPV1;
        r.nPV1 = r.nPV;
        r.nStamp = now;
        r.nMV = (int)r.fMV;
    }
    return 0;
}

// ---- multiplexer

int CLadScan::SimMux(int i, int nIn) {
    MuxRun& r = m_state.m_runMX[i];
    const BYTE* e = Entry(LadTable::MX, 20, i, 15);
    r.nPower = nIn;
    for (int k = 0; k < 4; ++k)
        r.nV[k] = Clamp16(ResolveValueRef(e[2 + 3 * k], e[3 + 3 * k], e[4 + 3 * k]));
    if (!nIn) {
        r.nOut = 0;
        return 0;
    }
    const int s1 = GetContactState(e[14], e[15] - 1), s2 = GetContactState(e[16], e[17] - 1);
    r.nOut = r.nV[2 * s1 + s2];
    return 0;
}

// ---- analog ramp

int CLadScan::SimRamp(int i, int nIn, int nWas) {
    RampRun& r = m_state.m_simAR[i];
    const BYTE* e = Entry(LadTable::AR, 30, i, 15);
    r.nSelPrev = r.nSel;
    r.nSel = GetContactState(e[23], e[24] - 1);
    r.nStopPrev = r.nStop;
    r.nStop = GetContactState(e[25], e[26] - 1);
    r.nPower = nIn;
    r.nPowerPrev = nWas;
    int& bStarted = r.nSpare;
    auto slot = [&](int b) { return ResolveValueRef(e[b], e[b + 1], e[b + 2]); };
    const int nMode = e[1] >> 4;
    // The parameters of the mode first, powered or not: they show from the first scan on. Mode 2: five values
    // and the time; mode 1: L1, L2, the maximum, the start/stop level, the rate, the gain A and the offset B.
    int v[5] = {}, nTime = 0;
    if (nMode == 2) {
        for (int k = 0; k < 5; ++k)
            v[k] = slot(2 + 3 * k);
        nTime = slot(17);
        std::copy(v, v + 5, r.nParam);
        r.nParam[5] = nTime;
    } else {
        const int params[7] = {std::clamp(slot(2), -10000, 20000), std::clamp(slot(5), -10000, 20000),
                               std::clamp(slot(8), -10000, 20000), std::clamp(slot(11), 0, 20000),
                               std::clamp(slot(14), 1, 10000),     std::clamp(slot(17), 0, 1000),
                               std::clamp(slot(20), -10000, 10000)};
        std::copy(params, params + 7, r.nParam);
    }
    if (!nIn) {
        r.nOut = 0;
        r.fLevel = 0;
        r.bHold = r.bStopping = r.bStopDone = 0;
        bStarted = 0;
        return 0;
    }
    const int64_t now = LadPerfMillis();
    if (nMode == 2) {
        if (nTime <= 0) {
            r.nOut = 0;
            r.bError = 1;
            SetMarker(e[27], e[28], 1);
            return 0;
        }
        r.bError = 0;
        const double target = std::min(v[2 * r.nSel + r.nStop], v[4]);
        if (!bStarted) {
            bStarted = 1;
            r.fLevel = 0;
            r.nStamp = now;
        } else if (now - r.nStamp >= 100) {
            // The step's size toward the target, on whichever side of the output the target lies (a fifth
            // value below 0 gives a target below it too).
            const double step = std::abs((double)v[4] / nTime * 0.1);
            double level = r.fLevel;
            level = level < target ? std::min(level + step, target) : std::max(level - step, target);
            r.fLevel = (float)level;
        }
        r.nOut = (int)r.fLevel;
        SetMarker(e[27], e[28], 0);
        return 0;
    }
    // Mode 1: level = output x A + B.
    const int l1 = r.nParam[0], l2 = r.nParam[1], nMax = r.nParam[2], nStartStop = r.nParam[3];
    const int nRate = r.nParam[4], nGain = r.nParam[5], nOffset = r.nParam[6];
    if (nGain == 0) {
        r.bError = 1;
        SetMarker(e[27], e[28], 1);
        return 0;
    }
    r.bError = 0;
    const double a = nGain * 0.01, b = nOffset;
    auto output = [&](double level) { return std::max(0, (int)((level - b) / a)); };
    if (!bStarted) {
        bStarted = 1;
        r.fLevel = (float)(nStartStop + b);
        r.bHold = 1;
        r.bStopping = r.bStopDone = 0;
        r.nStamp = now;
        r.nOut = (int)(nStartStop / a);
    }
    if (r.nStop && !r.nStopPrev) {
        r.bStopping = 1;
        r.bHold = 0;
        r.bStopDone = 0;
        r.nStamp = now;
    }
    const double step = nRate * (double)(now - r.nStamp) * 0.001;
    if (r.bHold) {
        if (now - r.nStamp >= 100) {
            r.bHold = 0;
            r.nStamp = now;
            if (r.bStopping) {
                r.nOut = (int)(b / a);
                r.bStopDone = 1;
            }
        }
    } else if (r.bStopping && !r.bStopDone) {
        // Down toward start/stop level + B. A level that reaches it, or stands there or below it when the stop
        // comes, is set to it and the hold starts again; the output becomes B / A when the hold is over. A
        // level at or below B does not move.
        const double target = nStartStop + b;
        if (r.fLevel > b) {
            double level = (double)r.fLevel - step;
            if (level <= target) {
                level = target;
                r.bHold = 1;
            }
            r.nStamp = now;
            r.fLevel = (float)level;
            r.nOut = output(level);
        }
    } else if (!r.bStopping) {
        const double target = std::min(r.nSel ? l2 : l1, nMax);
        double level = r.fLevel;
        level = level < target ? std::min(level + step, target) : std::max(level - step, target);
        r.nStamp = now;
        r.fLevel = (float)level;
        r.nOut = output(level);
    }
    SetMarker(e[27], e[28], 0);
    return 0;
}

// ---- data register, MU, SHIFT

int CLadScan::SimRegister(int i, int nIn) {
    RegisterRun& r = m_state.m_runDR[i];
    const BYTE* e = Entry(LadTable::DR, 10, i, 240);
    r.nPower = nIn;
    r.nSource = ClampRegister(ResolveValueRef(e[1], e[2], e[3]));
    // Registers 201-240 change only in a run that holds its own values of them (a simulation's, loaded from
    // the project at its start): the project's stay as saved and written, and a monitor shows the relay's.
    if (nIn && (!IsStoredRegisterIndex(i) || m_state.m_bOwnStoredRegisters))
        r.nValue = r.nSource;
    return nIn;
}

int CLadScan::SimMu(int i, int nIn, int nWas) {
    MuRun& r = m_state.m_runMU[i];
    const BYTE* e = Entry(LadTable::MU, 10, i, 15);
    r.nPower = nIn;
    r.nPowerPrev = nWas;
    r.nV1 = ResolveValueRef(e[2], e[3], e[4]);
    r.nV2 = ResolveValueRef(e[5], e[6], e[7]);
    r.nCode = e[8] * 100 + Bcd(e[9]);
    return nIn;
}

int CLadScan::SimShift(int nIn, int nWas) {
    ShiftRun& r = m_state.m_runShift;
    const BYTE* e = Entry(LadTable::Shift, 10, 0, 1);
    r.nPower = nIn;
    r.nPowerPrev = nWas;
    r.nContactPrev = r.nContact;
    r.nContact = GetContactState(e[4], e[5] - 1);
    if (!nIn)
        r.nPosition = 1;
    else if (r.nContact && !r.nContactPrev)
        r.nPosition = r.nPosition >= e[1] ? 1 : r.nPosition + 1;
    return nIn;
}

} // namespace lad

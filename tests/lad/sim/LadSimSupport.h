// Ladders built in code for the scan tests, and a small stand-in for the view's timers: timer 1 scans every
// 400 ms, timer 2 moves the running timers, and the gate and PWM clocks run while the scan asks for them, in
// the order the view's timers fire (the lower id first at the same time). The platform clock is virtual.
#pragma once

#include "lad/sim/LadScan.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace lad::test {

inline constexpr BYTE kCoilPlain = 7, kCoilSet = 0xE2, kCoilReset = 0xE3, kCoilToggle = 'P';

class LadSimTest : public ::testing::Test {
protected:
    LadSimTest() { platform::SetClock(&clock); }
    ~LadSimTest() override { platform::SetClock(nullptr); }

    // Contact cells (three or four characters, "I01", "-", "D", " ") and the coil ("Q01", "T05", "AS01"...);
    // a coil of three characters gets the function byte in front, one of four characters is written as it
    // stands.
    void Line(int nLine, std::initializer_list<const char*> contacts, const char* coil, BYTE fn = kCoilPlain) {
        int c = 0;
        for (const char* text : contacts)
            Put(nLine, c++, text);
        char* cell = p.m_cells + p.CellOffset(nLine, p.CellsPerLine() - 1);
        if (std::strlen(coil) == 4) {
            std::memcpy(cell, coil, 4);
        } else {
            cell[0] = (char)fn;
            std::memcpy(cell + 1, coil, 3);
        }
    }
    void Put(int nLine, int nCell, const char* text) {
        char* cell = p.m_cells + p.CellOffset(nLine, nCell);
        const size_t n = std::strlen(text);
        for (size_t i = 0; i < 3; ++i)
            cell[i] = i < n ? text[i] : (i == 0 ? ' ' : '0');
    }
    // A vertical link joining line nLine - 1 and nLine at the right edge of cell nCell.
    void VLink(int nLine, int nCell) { p.m_links[p.CellOffset(nLine, nCell) + 2] = 3; }
    // Byte 0 of entry n of a table (the pointer reads byte k as e[k]).
    BYTE* Entry(LadTable t, int nEntryBytes, int n) { return p.TableBytes(t).data() + 1 + nEntryBytes * (n - 1); }
    void Bytes(BYTE* e, int nFirst, std::initializer_list<int> bytes) {
        for (int b : bytes)
            e[nFirst++] = (BYTE)b;
    }

    void Start() {
        s.Reset(p);
        scan.Start();
        m_timers = {};
        Arm(1, 400);
        Arm(2, 400);
    }
    // The view's timers over ms milliseconds, in steps of 100 ms.
    void Advance(int ms) {
        for (int t = 0; t < ms; t += 100) {
            clock.Advance(100);
            m_now += 100;
            for (int id : {1, 2, 5, 14, 19}) {
                Timer& timer = m_timers.t[Slot(id)];
                if (timer.bArmed && timer.due <= m_now) {
                    timer.due += timer.period;
                    Fire(id);
                }
            }
        }
    }
    // One scan (400 ms of the timers).
    void Step() { Advance(400); }
    // n scans; the state of the element after each.
    std::vector<int> Run(int n, const int* pState) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) {
            Step();
            v.push_back(*pState);
        }
        return v;
    }
    bool Armed(int id) { return m_timers.t[Slot(id)].bArmed; }

    platform::VirtualClock clock;
    CLadProgram p;
    CLadRunState s;
    CLadScan scan{p, s};

private:
    struct Timer {
        bool bArmed = false;
        int due = 0, period = 0;
    };
    struct Timers {
        Timer t[5];
    } m_timers;
    int m_now = 0;
    static int Slot(int id) { return id == 1 ? 0 : id == 2 ? 1 : id == 5 ? 2 : id == 14 ? 3 : 4; }
    void Arm(int id, int period) { m_timers.t[Slot(id)] = {true, m_now + period, period}; }
    void Apply(int id, TimerRequest r, int period) {
        if (r == TimerRequest::Arm)
            Arm(id, period);
        else if (r == TimerRequest::Kill)
            m_timers.t[Slot(id)].bArmed = false;
    }
    void Fire(int id) {
        switch (id) {
            case 1:
                scan.Scan();
                Apply(5, scan.m_gateTimer, 500);
                Apply(14, scan.m_pwmTimer[0], 400);
                Apply(19, scan.m_pwmTimer[1], 400);
                break;
            case 2: scan.TickTimers(); break;
            case 5:
                scan.TickGate();
                s.m_bGateTimerOn = 1;
                break;
            case 14: scan.TickPwm(0); break;
            case 19: scan.TickPwm(1); break;
        }
    }
};

} // namespace lad::test

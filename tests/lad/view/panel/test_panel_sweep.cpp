// Every glyph the panel's pages write has its 8 x 18 character in "laddll.dll": the display pages offline and
// live with every state on and off, the clock and summer-time pages, both forms of the main menu, the run/stop
// and password pages, the set-up, language, analog, clear and option pages, the refusal notice, the contact glyphs in both forms and the HMI fields of every kind.
#include "PanelTestHost.h"

#include "platform/os/Resource.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <set>
#include <string>

namespace lad::test {
namespace {

// The glyphs of n cells; a two-cell 16 x 16 character (1216 or 1210 and its index) is drawn from the font or
// the program's table, not the library: both cells are passed over.
void Collect(const int* cells, int n, std::set<int>& out) {
    for (int i = 0; i < n; ++i) {
        if (cells[i] == panel::kGlyphWord16 || cells[i] == panel::kGlyphUser16) {
            ++i;
            continue;
        }
        out.insert(cells[i]);
    }
}

TEST(LadPanelSweep, EveryGlyphThePagesWriteHasACharacter) {
    std::set<int> glyphs;
    for (int on = 0; on < 2; ++on)
        for (int live = 0; live < 2; ++live)
            for (int keys = 0; keys < 2; ++keys) {
                PanelFixture f;
                LadRunState& r = f.host.run;
                r.bSimulation = live;
                for (int& s : r.simI) s = on;
                for (int& s : r.simX) s = on;
                for (int& s : r.simQ) s = on;
                for (int& s : r.simY) s = on;
                for (int& s : r.simM) s = on;
                for (int& s : r.simN) s = on;
                for (int& s : r.simT) s = on;
                for (int& s : r.simC) s = on;
                for (int& s : r.simR) s = on;
                for (int& s : r.simG) s = on;
                for (int& s : f.panel.m_simZ) s = on;
                r.nRelayExpCount = 2;
                f.program.SetStoredRegister(kRegAqModeFirst + 1, 1); // AQ02 a current output
                r.tempValues[0] = -12.5f;
                f.program.m_sysSettings[0] = keys;
                f.program.m_sysSettings[6] = 3;
                f.panel.m_bAnalogShowMa = on, f.panel.m_bTempShowF = on;
                for (int page = 0; page <= 13; ++page) {
                    f.panel.m_nMenuItem = page;
                    f.panel.BuildLcdScreen();
                    Collect(f.panel.m_lcdCells, 64, glyphs);
                }
                f.panel.BuildLcdClockPage();
                Collect(f.panel.m_lcdCells, 64, glyphs);
                for (int rule = 0; rule < 4; ++rule) {
                    f.program.m_nDstMode = rule;
                    f.panel.BuildLcdDstPage();
                    Collect(f.panel.m_lcdCells, 64, glyphs);
                }
                f.panel.m_bPanelRun = live;
                f.panel.BuildLcdMainMenu();
                Collect(f.panel.m_lcdCells, 224, glyphs);
                f.panel.BuildLcdRunStopPage();
                Collect(f.panel.m_lcdCells, 64, glyphs);
                f.program.m_nPassword = on ? 0x1234 : 0;
                f.panel.m_nPanelEditMode = keys ? 10 : 0;
                for (int d = 0; d < 16; ++d) {
                    f.panel.m_editDigits[4] = d;
                    f.panel.BuildLcdPasswordPage();
                    Collect(f.panel.m_lcdCells, 64, glyphs);
                }
                // The menu's set-up, language, analog, clear-program, option and clear-block pages.
                f.panel.m_nPanelEditMode = 0;
                for (int v = 1; v <= 3; ++v) {
                    f.program.m_sysSettings[1] = v;
                    f.program.m_sysSettings[2] = f.program.m_sysSettings[4] = v & 1;
                    f.program.m_swmSettings[5] = v & 1;
                    for (int page = 1; page <= 3; ++page) {
                        f.panel.m_nSetupPage = page;
                        f.panel.BuildLcdSetupPage();
                        Collect(f.panel.m_lcdCells, 64, glyphs);
                    }
                }
                f.panel.BuildLcdLanguagePage();
                Collect(f.panel.m_lcdCells, 160, glyphs);
                f.program.m_tblA[4] = on ? 0x10 : 0;
                f.panel.BuildLcdAnalogPage();
                Collect(f.panel.m_lcdCells, 64, glyphs);
                f.panel.BuildLcdClearPage();
                Collect(f.panel.m_lcdCells, 64, glyphs);
                f.panel.m_bMenuChoice14 = on;
                f.panel.BuildLcdOptionPage14();
                Collect(f.panel.m_lcdCells, 64, glyphs);
                f.panel.ShowClearBlockQuestion();
                Collect(f.panel.m_lcdCells, 64, glyphs);
            }
    // The refusal notice.
    PanelFixture f;
    f.program.m_nPassword = 1;
    f.panel.OnNumpadKeyUp(1);
    f.panel.OnNumpadKeyUp(3);
    Collect(f.panel.m_lcdCells, 64, glyphs);
    // The block parameter and value pages of every kind and mode, offline and while simulating.
    for (int live = 0; live < 2; ++live) {
        PanelFixture b;
        auto records = std::make_unique<CLadRunState>();
        b.host.run.pRecords = records.get();
        b.host.run.bSimulation = live;
        b.panel.m_bBlockPageAbs = 1;
        for (int mode = 0; mode < 16; ++mode) {
            for (BYTE* table : {b.program.m_tblT, b.program.m_tblC, b.program.m_tblG, b.program.m_tblR,
                                b.program.m_tblH, b.program.m_tblL})
                table[2] = static_cast<BYTE>(mode << 4 | 1);
            b.program.m_tblP[2] = static_cast<BYTE>(mode << 4 | 1);
            b.program.m_tblShift[2] = static_cast<BYTE>(mode % 9);
            for (char kind : {'T', 'C', 'G', 'R', 'H', 'L', 'P', 'S', 'U'}) {
                b.panel.PaintBlockPage(' ', kind, 1);
                Collect(b.panel.m_lcdCells, 64, glyphs);
                b.panel.PaintBlockValuePage(' ', kind, 1);
                Collect(b.panel.m_lcdCells, 64, glyphs);
            }
            b.panel.PaintBlockValuePage('D', 'R', 1);
            Collect(b.panel.m_lcdCells, 64, glyphs);
            // The arithmetic, analog and MODBUS blocks: both sub-pages and both parts, negative values and
            // operand references.
            for (BYTE* table : {b.program.m_tblAS, b.program.m_tblMD, b.program.m_tblPI, b.program.m_tblMX,
                                b.program.m_tblAR, b.program.m_tblMU}) {
                table[2] = static_cast<BYTE>(mode << 4 | 1);
                for (int k = 3; k < 30; ++k)
                    table[k] = static_cast<BYTE>(mode % 2 ? 0x12 + k : 0x60 + mode);
            }
            records->m_runAS[0].nResult = records->m_simAR[0].nParam[5] = mode % 2 ? -1234 : 1234;
            for (const char* kind : {"AS", "MD", "PI", "MX", "AR", "MU"}) {
                for (int sub = 0; sub < 2; ++sub) {
                    b.panel.PaintBlockPage(kind[0], kind[1], 1);
                    Collect(b.panel.m_lcdCells, 64, glyphs);
                }
                b.panel.PaintBlockValuePage(kind[0], kind[1], 1);
                Collect(b.panel.m_lcdCells, 64, glyphs);
                for (int part = 0; part < 2; ++part) {
                    b.panel.FormatLcdValue(kind[1] == 'I' ? 22 : 24);
                    Collect(b.panel.m_lcdCells, 64, glyphs);
                }
            }
        }
    }
    // The HMI pages: whole-line fields of every kind and value, in-row fields, running and not.
    for (int run = 0; run < 2; ++run) {
        PanelFixture h;
        auto records = std::make_unique<CLadRunState>();
        h.host.run.pRecords = records.get();
        h.host.run.bSimulation = run;
        h.panel.m_bPanelRun = run;
        h.program.SetStoredRegister(kRegAqModeFirst, 1);
        records->m_runDR[0].nValue = -5;
        for (BYTE* table : {h.program.m_tblT, h.program.m_tblC, h.program.m_tblG, h.program.m_tblR})
            table[2] = 0x81;
        h.program.m_tblT[1] = 0x14;
        for (char kind : {'A', 'T', 'C', 'G', 'R', 'D', 'W', 'O', 'I', 'M', 'N', 'X', 'Z'})
            for (BYTE marker : {0xF0, 0xF1})
                for (char s : {'1', '2', '3'}) {
                    const BYTE line[16] = {marker, (BYTE)kind, '0', '1', ' ', (BYTE)s};
                    std::memcpy(h.program.m_hmiPages[1], line, 16);
                    const BYTE inRow[16] = {0xF2, (BYTE)kind, '0', '1', 'A', 'b', 0xF3};
                    std::memcpy(h.program.m_hmiPages[1] + 48, inRow, 16);
                    h.panel.BuildHmiPage(1);
                    Collect(h.panel.m_lcdCells, 64, glyphs);
                }
    }
    // The program page's contact glyphs in both forms, the coil, the cursors.
    for (int g : {942, 292, 772, 943, 773, 944, 774, 945, 771, 506, 309, 514})
        glyphs.insert(g);
    // HMI fields of every kind and marker.
    for (BYTE marker : {0xF0, 0xF1, 0xF2})
        for (char kind : {'T', 'C', 'R', 'G', 'D', 'O', 'A', 'I', 'M', 'X', 'Z'})
            for (int type = 1; type <= 3; ++type)
                for (int mode : {0x00, 0x01, 0x02, 0x03, 0x04, 0x10, 0x30, 0x40, 0x81, 0x91}) {
                    CLadProgram program;
                    program.m_tblT[2] = static_cast<BYTE>(mode & 0x0F);
                    program.m_tblC[2] = static_cast<BYTE>(mode);
                    program.m_tblR[2] = static_cast<BYTE>(mode);
                    program.m_hmiPages[1][0] = marker;
                    int cells[64];
                    std::fill(std::begin(cells), std::end(cells), 279);
                    program.SetStoredRegister(kRegAqModeFirst, 1);
                    BuildHmiFieldGlyphs(program, kind, 1, type, 0, 0, cells);
                    Collect(cells, 64, glyphs);
                }

    platform::ResetResourceModules();
    HINSTANCE lib = LoadLibrary(QUARN_BIN_DIR "/laddll.dll");
    ASSERT_NE(lib, nullptr);
    for (int g : glyphs) {
        auto bits = platform::LoadBitmapBits(lib, static_cast<UINT>(g));
        ASSERT_TRUE(bits.has_value()) << "glyph " << g << " has no character";
        auto info = platform::ParsePackedDib(*bits);
        ASSERT_TRUE(info.has_value());
        if (g == 514)
            EXPECT_EQ(info->height, 2);
        else
            EXPECT_EQ(info->height, 18) << g;
        EXPECT_EQ(info->width, 8) << g;
    }
    platform::ResetResourceModules();
}

} // namespace
} // namespace lad::test

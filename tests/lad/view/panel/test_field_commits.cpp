// A signed value field of a block value page stored by OK: the sign glyph and the digits 1 2 3 4 5 give the
// bytes 0x11 0x23 0x45, the digits alone 0x01 0x23 0x45 (bytes written by hand, on each line of the
// add/subtract and multiplexer pages).
#include "PanelTestHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace lad::test {
namespace {

TEST(LadFieldCommits, SignAndFiveDigitsStoreTheirBytes) {
    struct Case {
        const char* name;
        char first, kind;
        int stride, byte; // the value's first byte in block 1's entry
        int signCell;     // the sign cell on the page (at the page's top)
    } cases[] = {
        {"AS line 1", 'A', 'S', 20, 1, 20}, {"AS line 2", 'A', 'S', 20, 4, 36}, {"AS line 3", 'A', 'S', 20, 7, 52},
        {"MD line 1", 'M', 'D', 20, 1, 20}, {"MX line 2", 'M', 'X', 20, 5, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        BYTE* table = c.kind == 'S' ? f.program.m_tblAS : c.kind == 'D' ? f.program.m_tblMD : f.program.m_tblMX;
        BYTE* e = table + 1;
        if (c.kind == 'X')
            e[1] = 0x10;
        e[c.byte] = 0x01, e[c.byte + 1] = 0x23, e[c.byte + 2] = 0x45; // 12345
        f.panel.m_bBlockPageAbs = 1;
        f.panel.m_nPanelLevel = 2;
        f.panel.m_nPanelMenu = 2;
        f.panel.m_nPanelEditMode = 3;
        f.panel.PaintBlockValuePage(c.first, c.kind, 1);
        auto toggleSign = [&] {
            f.panel.m_nLcdCursor = c.signCell;
            f.panel.TakeCursorGlyphForTest();
            f.Press(panel::kKeySelect);
            ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
            f.Press(panel::kKeyUp);
            f.Press(panel::kKeyOk);
        };
        toggleSign();
        EXPECT_EQ(std::vector<BYTE>(e + c.byte, e + c.byte + 3), (std::vector<BYTE>{0x11, 0x23, 0x45}));
        toggleSign();
        EXPECT_EQ(std::vector<BYTE>(e + c.byte, e + c.byte + 3), (std::vector<BYTE>{0x01, 0x23, 0x45}));
    }
}

} // namespace
} // namespace lad::test

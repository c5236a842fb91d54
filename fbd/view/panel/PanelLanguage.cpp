// The display-language page of the relay's menu (the Key Pad menu's line 12, the live menu's line 8): the ten
// languages one a line, each name in its own language and script (Chinese in the built-in 16 x 16 characters,
// Russian in the panel's Cyrillic glyphs), the chosen one marked, the character-set variant of languages 9
// and 10 marked on their lines; Up and Down move the pointer with the window, OK takes the language into the
// project (it reaches the relay with Write and with the Language dialog, not from here).
#include "fbd/view/panel/PanelEmulator.h"

#include "common/panel/PanelLanguage.h"

namespace fbd {

using namespace panel;

int CPanelEmulator::LanguageMenu() const { return Live() ? 8 : 12; }

void CPanelEmulator::ShowLanguagePage() {
    m_lcd.Clear(160);
    const WordSpeller speller{m_glyphMap, kFbdCyrillicFirst};
    for (int k = 0; k < kPanelLanguages; ++k) {
        const std::vector<int> name = LanguageNameGlyphs(k + 1, speller);
        for (size_t i = 0; i < name.size(); ++i)
            m_lcd.Put(16 * k + 1 + static_cast<int>(i), name[i]);
    }
    const int language = m_prog.m_nPanelLanguage;
    if (language >= 1 && language <= 10)
        m_lcd.Put(16 * (language - 1) + 15, kGlyphSetMark);
    const int charset = m_prog.m_nPanelCharset;
    if (charset == 0 || charset == 1)
        m_lcd.Put(16 * (8 + charset) + 14, kGlyphMasked);
    if (m_nPanelCursor >= 0 && m_nPanelCursor < 160 && m_nPanelCursor % 16 == 0)
        m_lcd.Put(m_nPanelCursor, kGlyphMenuMark);
}

void CPanelEmulator::OpenLanguagePage() {
    m_nPanelMenu = LanguageMenu();
    m_nPanelEditMode = 0;
    m_nBlockListTopLine = 0;
    const int language = m_prog.m_nPanelLanguage;
    // Key Pad mode opens on the chosen language (its line in the window); the live menu on the first line.
    if (!Live() && language >= 1 && language <= 10) {
        if (language >= 5)
            m_nBlockListTopLine = language - 4;
        m_nPanelCursor = 16 * (language - 1);
    } else {
        m_nPanelCursor = 0;
    }
    m_nPanelCursorGlyph = kGlyphMenuMark;
    ShowLanguagePage();
}

void CPanelEmulator::LanguageChanged() {
    BuildGlyphMap();
    if (m_nPanelLevel == 2 && m_nPanelMenu == LanguageMenu())
        ShowLanguagePage();
}

void CPanelEmulator::StepLanguageCursor(int up) {
    if (m_bKeyHold)
        return;
    m_lcd.Put(m_nPanelCursor, kGlyphBlank);
    if (up) {
        m_nPanelCursor = m_nPanelCursor - 16 < 0 ? 0 : m_nPanelCursor - 16;
        if (m_nPanelCursor / 16 < m_nBlockListTopLine)
            m_nBlockListTopLine = m_nPanelCursor / 16;
    } else {
        // The live menu reaches the first seven languages, Key Pad mode all ten.
        const int last = Live() ? 96 : 144;
        m_nPanelCursor = m_nPanelCursor + 16 > last ? last : m_nPanelCursor + 16;
        const int line = m_nPanelCursor / 16;
        if (line > 3 && line - m_nBlockListTopLine > 3)
            m_nBlockListTopLine = line - 3;
    }
    m_nPanelCursorGlyph = kGlyphMenuMark;
    m_lcd.Put(m_nPanelCursor, kGlyphMenuMark);
}

void CPanelEmulator::CommitPanelLanguage() {
    const int language = m_nPanelCursor / 16 + 1;
    if (language < 1 || language > 10)
        return;
    m_prog.m_nPanelLanguage = language;
    if (language > 8)
        m_prog.m_nPanelCharset = language - 9;
    m_host.SetPanelDocModified();
    ShowLanguagePage();
    m_host.RepaintView();
}

} // namespace fbd

// The HMI screens of a ladder program as the relay's display shows them: BuildHmiPageText turns the stored
// screen records (four rows of 16 bytes each) into LCD glyph ids, 64 a screen, in a glyph buffer the caller
// gives. The printout draws its HMI pages from that buffer and the panel its HMI screen. It needs no window:
// the program, the character-to-glyph map and the run state come in, the embedded fields are written by the
// field builder the caller passes (the panel's), and a field without a builder keeps the cells it had.
#pragma once

#include "lad/program/LadProgram.h"

#include <functional>

namespace lad {

inline constexpr int kBasicHmiScreens = 15;
inline constexpr int kHmiScreenCells = kHmiRows * kHmiRowBytes; // 64
// A 16 x 16 glyph takes two cells: the kind, then the index of its pattern.
inline constexpr int kHmiGlyphWord = 1216; // a built-in word glyph
inline constexpr int kHmiGlyphUser = 1210; // a user glyph

using HmiGlyphBuffer = int[kHmiScreens][kHmiScreenCells];

// What runs while the screens are built.
struct HmiRunState {
    bool bRunning = false;     // the monitor or the simulation runs: only the panel's screen is rebuilt
    int nCurHmiPage = 1;       // the screen the panel shows, from 1
    bool bPanelOnline = false; // the panel is online: a special row shows "phone"
};

// Writes the glyphs of one embedded field (letter, element number, format digit, cell 0-63 of the screen,
// screen 0-30) into the buffer.
using HmiFieldGlyphBuilder = std::function<void(int nLetter, int nNumber, int nFormat, int nCell, int nScreen,
                                                HmiGlyphBuffer& glyphs)>;

// Fills the buffer from the program's screen records. Not running: every screen; running: only the screen
// the panel shows (nothing when that is not one of 1-31). A cell no rule writes keeps its value, so callers
// that print fill the buffer with the blank first.
void BuildHmiPageText(const CLadProgram& program, const int (&glyphMap)[256], const HmiRunState& run,
                      HmiGlyphBuffer& glyphs, const HmiFieldGlyphBuilder& buildField);

// Fills the whole buffer with the blank glyph.
void BlankHmiGlyphs(HmiGlyphBuffer& glyphs);

} // namespace lad

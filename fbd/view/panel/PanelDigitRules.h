// The digit rules of the parameter pages' value edits: pure functions over digits and glyph cells, so the
// panel's keys and the tests share one copy.
#pragma once

namespace fbd::paneldigits {

// The largest digit that digit `index` (0 the ten thousands ... 4 the units) of an add/subtract or
// multiply/divide value may take given the other four digits, so that the magnitude stays at or below 32767.
int ArithLargestDigit(const int digits[5], int index);

// Up (up = true) or Down on that digit: Up past the largest gives 0, Down below 0 gives the largest.
int StepArithDigit(const int digits[5], int index, bool up);

// One key on a six-cell decimal field of glyph ids: cell 0 the sign (the blank positive, any other glyph
// negative), cells 1-5 the digits of the magnitude (a cell that is no digit counts as 0). On the sign (index 0)
// the sign toggles between the blank and `minusGlyph` when lo is negative; it is left alone otherwise. On a
// digit, Up gives digit + 1 (9 gives 0) and 0 when the value would leave [lo, hi] (when 0 leaves it too, the
// lowest digit that keeps it); Down gives digit - 1 (below
// 0 the 9) and lowers it further while the value lies outside [lo, hi] (past 0 it goes on from 9). A digit
// that no step can bring into the range stays. Returns the new glyph of cell index.
int StepValueDigit(int cells[6], int index, bool up, int lo, int hi, int minusGlyph);

} // namespace fbd::paneldigits

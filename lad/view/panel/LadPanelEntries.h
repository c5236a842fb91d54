// The parameter-table entry a block page of the panel shows, found from the two identity letters the page
// writes (the coil cell's first two bytes: ' ' and the letter of a one-letter kind, both letters of a
// two-letter kind) through the program's element kinds table: the table, its entry size and the kind's
// element count all come from the kind's row.
#pragma once

#include "lad/program/LadProgram.h"

#include <span>

namespace lad {

// The entry of element n (1-based) of kind code nKind (kKindDR, kKindL ...): the table, the entry size and
// the element count come from the kind's row of the element kinds table. Empty for a kind without a table and
// for n outside 1 to the kind's element count.
std::span<const BYTE> PanelKindEntry(const CLadProgram& program, int nKind, int n);
std::span<BYTE> PanelKindEntry(CLadProgram& program, int nKind, int n);

// The highest number of kind code nKind on a basic or another model (the kinds table's element count, 15 of
// each and one PWM block on a basic model); 31 (15 on a basic model) for a code that names no counted kind.
int PanelKindNumberMax(int nKind, bool bBasicModel);
// The highest number of the contact or coil kind with the one letter (I, X, Z, Q, Y, M, N, T, C, R, G ...) on
// a basic or another model; 0 for a letter that names no counted kind (D).
int PanelLetterNumberMax(char letter, bool bBasicModel);

// The entry of block n (1-based) of the block pages' one-letter kinds T, C, G, H, L, P, R (clock switch) and S
// (shift register), and of AS and AR, which share the letters S and R with a leading 'A'. Empty for any other
// letters, for a data register (its pages read the registers by number) and for n outside 1 to the kind's
// element count.
std::span<const BYTE> PanelBlockEntry(const CLadProgram& program, char first, char kind, int n);
// The entry of block n of a two-letter kind AS, MD, PI, MX, AR or MU named by both letters; empty for any other
// letters (a data register included) and for n outside 1 to the kind's element count.
std::span<const BYTE> PanelTwoLetterEntry(const CLadProgram& program, char first, char kind, int n);

} // namespace lad

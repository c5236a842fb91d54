// The glyphs of the element fields an HMI page's text holds: the kind and number of the element and its
// setting from the program's tables (0xF0 value fields), placeholders for live values (0xF1, 0xF2).
// Window-free: functions of the program value filling a glyph buffer they are given, used by the panel's HMI
// pages and by the printed HMI pages.
#pragma once

#include "lad/program/LadProgram.h"

#include <string>

namespace lad {

// A value of three bytes in the form the data registers and analog outputs keep: a first byte of exactly
// 0x20, 0x30 ... 0xD0 names a reference (" V", " A", " T", " C", "AT", "AQ", "DR", "AS", "MD", "PI", "MX",
// "AR" and the second byte's number in hex); any other is the number BCD(low half of byte 0) x 10000 +
// BCD(byte 1) x 100 + BCD(byte 2), formatted to nWidth digits (4 or 5, its last digits kept).
std::string ReferenceTextB(const BYTE* b, int nWidth);

// The two glyphs of a clock switch's weekday (0 Sunday - 6 Saturday, taken modulo 7) as the HMI fields show
// it: the same two letters in every panel language.
void HmiWeekdayPair(int day, int glyphs[2]);

// The element's setting as glyphs from values[0] on, padded with the blank to the field's width (16 entries).
// An analog output's number is in milliamps (x 4) for a current output (the project's output mode).
void GetHmiValueGlyphs(const CLadProgram& program, char kind, int n, int type, int values[16]);
// The field of kind letter kind, element n, type at cell c of HMI page p + 1 (p 0-30) into glyphs[c + k]
// (glyphs: the page's 64 cells). The marker byte at c chooses the layout; cells past the page are not
// written, and an in-row field (0xF2) writes only within its span and its row, so the characters after it
// keep their cells; an in-row field of a kind other than A, T, C, D, I, M, X and Z (an analog output O, a
// temperature input W) writes its letter and number alone ("O01", "W01"). A kind whose field reads its
// element's table entry (T, C, R, G, D, O) writes nothing for a number past the table; every other kind writes
// its letter, number and separator whatever the number.
void BuildHmiFieldGlyphs(const CLadProgram& program, char kind, int n, int type, int c, int p,
                         int glyphs[64]);

} // namespace lad

/*
 * Checks whether the program fits the older image and reports the first limit it breaks. Checker
 * holds the program, the used-entry callback and the result; each test returns TRUE once Fail has
 * stored the message format and the item named, and the first TRUE ends the check.
 * CheckOldImageLimits runs the row tests over every narrow grid line in order, with the HMI pages
 * tested once at row 0, and then the table tests on the entries the callback reports as used.
 * Non-empty lines from 200 on set bFits false without a Fail, and only when every other test
 * passes.
 */
#include "lad/program/OldImageLimits.h"

#include "lad/program/ElementKinds.h"

#include "common/HexDigits.h"

#include <cctype>
#include <cstring>

namespace lad {

namespace {

constexpr int kRowBytes = 16;
constexpr int kOldImageLines = 200;
constexpr int kOldEntries = 15;
constexpr int kOldHmiPages = 15;

// Two hexadecimal characters as a number; a character that is none counts as -1 (such a number passes).
int HexNumber(char hi, char lo) {
    // Example: ' ' and '5' give -16 + 5 = -11, below every limit.
    return HexDigitValue(hi) * 16 + HexDigitValue(lo);
}

bool Named(char c, char letter) {
    return std::toupper((unsigned char)c) == letter;
}

// A parameter reference the older image cannot carry: a block value (0xA0) or a timer or counter from 16.
bool FarReference(BYTE r0) {
    return r0 == 0xA0 || r0 >= 0xE0;
}

// An operand (letter, number byte) the older image cannot carry: an N marker, or an M, T, C, R or G above 15.
bool FarOperand(BYTE letter, BYTE number) {
    const char l = (char)std::toupper(letter);
    if (l == 'N')
        return true;
    // strchr also finds the string's terminating 0, so a letter 0 would match without the l != 0
    // test.
    return std::strchr("MTCRG", l) != nullptr && l != 0 && number > 15;
}

struct Checker {
    const CLadProgram& p;
    const BlockUsedFn& used;
    OldImageLimits result;

    bool Fail(UINT nFormat, const CString& what, UINT nWhatId = 0) {
        result.bFits = false;
        result.nFormat = nFormat;
        result.nWhatId = nWhatId;
        result.strWhat = what;
        // Returns TRUE so a test can return it directly or end a condition chain with it, as
        // RowTests does for P.
        return true;
    }

    // Tests 1-5, each over the row's operands (the contacts', then the coil's letter and number) before the
    // next: a row that breaks two limits reports the first test's.
    bool OperandTests(const char* r, const char* coil) {
        struct Limit {
            char letter;
            bool bAnyNumber; // N: the letter alone
            const char* what;
            UINT nWhatId;
        };
        static const Limit kLimits[] = {{'T', false, " > 0F", kStrOldLimitTimers},
                                        {'C', false, " > 0F", kStrOldLimitCounters},
                                        {'G', false, "G > 0F", 0},
                                        {'M', false, "M > 0F", 0},
                                        {'N', true, "N", 0}};
        for (const Limit& limit : kLimits) {
            for (int c = 0; c <= 3; ++c) {
                // Contacts are cells 0-2 with the letter in byte 0 and the number in bytes 1-2;
                // the coil's letter is byte 1 and its number bytes 2-3.
                const char letter = c < 3 ? r[4 * c] : coil[1];
                const int number =
                    c < 3 ? HexNumber(r[4 * c + 1], r[4 * c + 2]) : HexNumber(coil[2], coil[3]);
                // N fails on the letter alone, the others from 16 on. Example: a contact T1A
                // reports the timer limit.
                if (Named(letter, limit.letter) && (limit.bAnyNumber || number > 15))
                    return Fail(kStrOldGridLimit, limit.what, limit.nWhatId);
            }
        }
        return false;
    }

    // The clock switch, HMI and PWM numbers of a contact or of a coil that is no block of two letters.
    bool BlockNumberTests(char letter, int number) {
        if (Named(letter, 'R') && number > 15)
            return Fail(kStrOldGridLimit, "RTC > 0F");
        if (Named(letter, 'H') && number > 15)
            return Fail(kStrOldGridLimit, "H > 0F");
        return false;
    }

    bool HmiTests() {
        for (int page = 1; page <= kOldHmiPages; ++page) {
            const BYTE* b = p.m_hmiPages[page];
            // Only bytes 0xF0-0xF2 are looked at; the byte after one is the letter and the two
            // after that its characters, read as blanks past the page.
            for (int i = 0; i + 1 < 64; ++i) {
                if (b[i] < 0xF0 || b[i] > 0xF2)
                    continue;
                const char next = (char)b[i + 1];
                const char a = i + 2 < 64 ? (char)b[i + 2] : ' ';
                const char c = i + 3 < 64 ? (char)b[i + 3] : ' ';
                CString what;
                // Example: page 10 with M12 reports "M12(HA)"; any D reference fails.
                if (next == 'M' && a != '0') {
                    what.Format("M%c%c(H%X)", a, c, page);
                    return Fail(kStrOldGridLimit, what);
                }
                if (next == 'D') {
                    what.Format("DR%c%c(H%X)", a, c, page);
                    return Fail(kStrOldGridLimit, what);
                }
            }
        }
        return false;
    }

    bool RowTests(int row) {
        const char* r = p.m_cells + row * kRowBytes;
        const char* coil = r + 12;
        if (OperandTests(r, coil))
            return true;
        const int coilNumber = HexNumber(coil[2], coil[3]);
        // The older image carries a clock switch, HMI page or PWM contact with one digit too.
        for (int c = 0; c < 3; ++c)
            if (BlockNumberTests(r[4 * c], HexNumber(r[4 * c + 1], r[4 * c + 2])) ||
                (Named(r[4 * c], 'P') && HexNumber(r[4 * c + 1], r[4 * c + 2]) > 1 && Fail(kStrOldGridLimit, "P > 01")))
                return true;
        // A coil with 'A' in byte 0 is a two-letter block and skips the single-letter R, H, P and
        // S tests.
        const bool block = coil[0] == 'A';
        if (!block && BlockNumberTests(coil[1], coilNumber))
            return true;
        // The HMI pages are tested once, at row 0, so their failures rank after row 0's operand
        // and block number tests.
        if (row == 0 && HmiTests())
            return true;
        if (!block && Named(coil[1], 'P') && coilNumber > 1)
            return Fail(kStrOldGridLimit, "P > 01");
        if (!block && Named(coil[1], 'S'))
            return Fail(kStrOldGridLimit, "S");
        static const char* const kBlocks[] = {"AR", "AS", "MD", "PI", "MX", "DR", "MU"};
        for (const char* name : kBlocks)
            if (coil[0] == name[0] && coil[1] == name[1])
                return Fail(kStrOldGridLimit, name);
        return false;
    }

    // Lines 200-299 hold nothing: blank letters and first number characters, no link.
    bool RowEmpty(int row) const {
        const char* r = p.m_cells + row * kRowBytes;
        for (int c = 0; c < 3; ++c)
            if (r[4 * c] != ' ' || r[4 * c + 1] != ' ')
                return false;
        if (r[13] != ' ' || r[14] != ' ')
            return false;
        const char* l = p.m_links + row * kRowBytes;
        for (int k = 0; k < kRowBytes; ++k)
            if (l[k] != 0 && l[k] != 1)
                return false;
        return true;
    }

    const BYTE* Entry(LadTable table, int n, int stride) const {
        // One byte precedes a table's entries and n counts from 1. Example: n 3 with stride 10
        // starts at byte 21.
        return p.TableBytes(table).data() + 1 + stride * (n - 1);
    }

    bool TableTests() {
        for (int n = 1; n <= kOldEntries; ++n) {
            if (!used(LadTable::T, n))
                continue;
            const BYTE* e = Entry(LadTable::T, n, 10);
            // The high nibble of byte 1 is the mode; timers fail from mode 8 on.
            if ((e[1] >> 4) >= 8 || FarReference(e[2]))
                return Fail(kStrOldTableLimit, "TIMER");
            if (FarOperand(e[4], e[5]))
                return Fail(kStrOldTableLimit, "", kStrOldLimitTimers);
        }
        for (int n = 1; n <= kOldEntries; ++n) {
            if (!used(LadTable::C, n))
                continue;
            const BYTE* e = Entry(LadTable::C, n, 10);
            const int mode = e[1] >> 4;
            // Counter modes must lie in 1-8; mode 8 is checked on references at bytes 4 and 8, the
            // others on operands at bytes 6-7 and, except mode 7, at 4-5.
            bool bad = mode < 1 || mode > 8 || FarReference(e[2]);
            if (mode == 8)
                bad = bad || FarReference(e[4]) || FarReference(e[8]);
            else
                bad = bad || FarOperand(e[6], e[7]) || (mode != 7 && FarOperand(e[4], e[5]));
            if (bad)
                return Fail(kStrOldTableLimit, "", kStrOldLimitCounters);
        }
        for (int n = 1; n <= kOldEntries; ++n) {
            if (!used(LadTable::G, n))
                continue;
            const BYTE* e = Entry(LadTable::G, n, 10);
            const int mode = e[1] >> 4;
            auto kindBad = [](BYTE k) { return k < 0xF2 || k > 0xF5; };
            if (kindBad(e[6]) || kindBad(e[7]) || e[4] > 15 || e[5] > 15 || FarReference(e[2]) || mode == 6 ||
                mode == 7)
                return Fail(kStrOldTableLimit, "G");
        }
        if (used(LadTable::P, 1)) {
            const BYTE* e = Entry(LadTable::P, 1, 100);
            bool bad = (e[1] >> 4) >= 2 || Named((char)e[50], 'N') || Named((char)e[52], 'N') || Named((char)e[54], 'N');
            // k takes bytes 2, 5, ..., 47: sixteen bytes, each at most 0x99.
            for (int k = 2; k <= 47; k += 3)
                bad = bad || e[k] > 0x99;
            if (bad)
                return Fail(kStrOldTableLimit, "PWM");
        }
        for (int n = 1; n <= 8; ++n)
            if (used(LadTable::L, n) && Entry(LadTable::L, n, 10)[2] == 'N')
                return Fail(kStrOldTableLimit, "L");
        return false;
    }
};

} // namespace

OldImageLimits CheckOldImageLimits(const CLadProgram& program, const BlockUsedFn& used) {
    // A missing callback is replaced by one reporting nothing used, so the table tests then check
    // no entry.
    const BlockUsedFn none = [](LadTable, int) { return false; };
    Checker check{program, used ? used : none, {}};
    bool lateLines = false;
    // Every narrow grid line is tested, those from 200 on as well; the first failing row ends the
    // check.
    for (int row = 0; row < kNarrowGridLines; ++row) {
        if (check.RowTests(row))
            return check.result;
        if (row >= kOldImageLines && !check.RowEmpty(row))
            lateLines = true;
    }
    if (check.TableTests())
        return check.result;
    check.result.bFits = !lateLines;
    return check.result;
}

} // namespace lad

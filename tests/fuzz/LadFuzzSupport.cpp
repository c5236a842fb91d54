/*
 * Builds the seeds of the ladder targets and checks the Write images they produce.
 * EveryKindProgram fills a program's grid in memory. OldLayoutFile assembles the raw bytes of an
 * old-layout file, and OldLayoutHmiSeeds packs generated HMI rows into such files, 60 rows each.
 * BuildBothWriteImages runs the image writers for three firmware strings; an out-of-bounds frame
 * reaches Fail through Check.
 */
#include "LadFuzzSupport.h"

#include "lad/link/image/LadImage.h"
#include "lad/link/image/LadImageOld.h"
#include "lad/link/transfer/OnlineCommands.h"
#include "lad/program/OldImageLimits.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace lad;

namespace quarnfuzz {

CLadProgram EveryKindProgram(bool bWide) {
    CLadProgram p;
    p.m_bWideLines = bWide ? 1 : 0;
    // The geometry is set from m_bWideLines before blanking, because CellsPerLine and CellOffset
    // are read afterwards.
    p.SetGridGeometry();
    p.BlankGrid();
    static const char* const kCoils[] = {"7Q01", "7Y02", "7M03", "7N04", "7T01", "PT03", "7C01", "7R01",
                                         "7G01", "7H01", "7P01", "7L01", "AS01", "MD01", "PI01", "MX01",
                                         "AR01", "DR01", "7S01", "MU01", "7T1F", "DRF0", "7L08", "7P02"};
    static const char* const kContacts[] = {"I01", "X02", "Z03", "Q04", "Y05", "M06", "T07", "C08",
                                            "R09", "G0A", "i0C", "x0C", "z04", "q08", "y0C", "m3F",
                                            "t1F", "c1F", "r1F", "g1F", "D",   "-"};
    const int nCells = p.CellsPerLine();
    int k = 0;
    for (int line = 0; line < (int)std::size(kCoils); ++line) {
        for (int c = 0; c + 1 < nCells; ++c, ++k) {
            const char* t = kContacts[(size_t)k % std::size(kContacts)];
            char* cell = p.m_cells + p.CellOffset(line, c);
            const size_t n = std::strlen(t);
            // Each contact fills three bytes, padded with '0', so "D" becomes "D00" and "I01"
            // stays as it is. The blank is used only for an empty text.
            for (size_t i = 0; i < 3; ++i)
                cell[i] = i < n ? t[i] : (i == 0 ? ' ' : '0');
        }
        // Every coil name is exactly four characters, so four bytes fill the coil cell.
        std::memcpy(p.m_cells + p.CellOffset(line, nCells - 1), kCoils[line], 4);
        if (line > 0)
            p.m_links[p.CellOffset(line, 0) + 2] = 3;
    }
    // The note keys match operands used by coils: "7L08" and "7T1F".
    p.m_notes.SetNote("L08", "last data link");
    p.m_notes.SetNote("T1F", "last timer");
    return p;
}

std::string OldLayoutFile(const std::vector<std::string>& hmiRows) {
    std::string s("QUARNLAD Ver22", 14);
    s += '\x88';             // model code 8
    s += '\0';               // no password
    s += "\xB0\xB0\xB0\xB0"; // password characters
    s += '\0';               // spare byte
    s += "001";              // program number
    s.append(2, '\0');       // settings 1 and 3
    // There are 2401 cells of two bytes each, 4802 bytes in all, with an 'I' in every twelfth.
    for (int i = 0; i < 2401; ++i) {
        s += i % 12 == 0 ? 'I' : ' ';
        s += '\0';
    }
    s.append(800 + 1050 + 56, '\0'); // line flags, entry tables, PWM group 1
    // Exactly 60 rows of 12 bytes, 720 bytes, are always written. Rows past the sixtieth are
    // dropped; missing rows become 12 blanks.
    for (size_t r = 0; r < 60; ++r) {
        std::string row = r < hmiRows.size() ? hmiRows[r].substr(0, 12) : std::string();
        row.resize(12, ' ');
        s += row;
    }
    s.append(143 + 3200 + 8, '\0'); // operand names, line comments, project information: all empty
    return s;
}

Seeds OldLayoutHmiSeeds() {
    std::vector<std::string> rows;
    // A value field of each letter at each place of a row, its number digits after it.
    for (char letter : std::string("IMXZATCNO"))
        for (size_t c = 0; c < 12; ++c) {
            std::string row = "abcdefghijkl";
            // At c = 11 only the last byte is set: the letter and digit would fall past the row's
            // end.
            row[c] = '\xF2';
            if (c + 1 < 12)
                row[c + 1] = letter;
            if (c + 2 < 12)
                row[c + 2] = '3';
            rows.push_back(row);
        }
    // A field whose widening moves the next marker to the row's last byte, for each letter of the second.
    for (char letter : std::string("IMXZATC"))
        rows.push_back(std::string("\xF2Ixxxxxxxx\xF2") + letter);
    // Fields one after the other, and set-value rows.
    rows.push_back(std::string("\xF2X1\xF2Z2\xF2M3\xF2") + "A4");
    rows.push_back("\xF2\xF2\xF2\xF2\xF2\xF2\xF2\xF2\xF2\xF2\xF2\xF2");
    rows.push_back("\xF0M123456789");
    rows.push_back(std::string("\xF1T12\xF2I3\xF2") + "A4x");
    Seeds seeds;
    // There are 9·12 + 7 + 4 = 119 rows, so two files are made: rows 0-59 and rows 60-118. The
    // all-blank old-layout.cli makes a third seed.
    for (size_t from = 0, n = 0; from < rows.size(); from += 60, ++n)
        seeds.emplace_back(
            "old-hmi-fields-" + std::to_string(n) + ".cli",
            OldLayoutFile(std::vector<std::string>(rows.begin() + (long)from,
                                                   rows.begin() + (long)std::min(rows.size(), from + 60))));
    seeds.emplace_back("old-layout.cli", OldLayoutFile({}));
    return seeds;
}

Seeds HostileCliFixtures() {
    return SourceFiles("tests/lad/program/fixtures", ".cli", "hostile-");
}

namespace {

void CheckFrames(const std::vector<image::ImageFrame>& frames, const char* what) {
    // Line frames (75 at most), one record a table entry (fewer than 600), registers, outputs, glyphs.
    Check(frames.size() <= 1000, what);
    // A frame count above 1000, or any frame outside 4-512 bytes, fails the run.
    for (const image::ImageFrame& f : frames)
        Check(f.bytes.size() >= 4 && f.bytes.size() <= 512, what);
}

} // namespace

void BuildBothWriteImages(const CLadProgram& p, int nModelCode) {
    image::ImageTarget target;
    target.nModelCode = nModelCode;
    // Usage is computed once and shared by all three builds. The lambda below reads it through a
    // reference to target.
    target.used = transfer::UsageOfProgram(p);
    for (const char* firmware : {"3.1", "3.51"}) {
        target.strFirmware = firmware;
        CheckFrames(image::CLadImageWriter(p, target).BuildAll(), "a Write image frame is out of bounds");
    }
    target.strFirmware = "2.5";
    const OldImageLimits limits =
        CheckOldImageLimits(p, [&target](LadTable t, int n) { return target.used.Used(t, n); });
    // Firmware 2.5 is built only when the program fits the older limits; otherwise that writer is
    // not run.
    if (limits.bFits)
        CheckFrames(image::CLadOldImageWriter(p, target).BuildAll(),
                    "an older Write image frame is out of bounds");
}

} // namespace quarnfuzz

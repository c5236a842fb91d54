// The parameter-table entries the panel's block pages read, by the two identity letters a page writes: each
// kind letter at its first and last block and one past either end. Offsets and sizes are written by hand
// from the table layouts (entry n of a table of s-byte entries from table byte 1 + s(n - 1)), never read
// from the kinds table.
#include "lad/view/panel/LadPanelEntries.h"

#include <gtest/gtest.h>

#include <utility>

namespace lad {
namespace {

struct EntryCase {
    char first, kind;
    int n;
    const BYTE* (*table)(const CLadProgram&); // null: no entry
    int offset, size;
};

// The start of one of the program's tables, named by its member.
#define TABLE(m) [](const CLadProgram& p) -> const BYTE* { return p.m; }

void CheckCases(const char* what, const EntryCase* cases, size_t count,
                std::span<const BYTE> (*lookup)(const CLadProgram&, char, char, int)) {
    const CLadProgram program;
    for (size_t i = 0; i < count; ++i) {
        const EntryCase& c = cases[i];
        const std::span<const BYTE> e = lookup(program, c.first, c.kind, c.n);
        SCOPED_TRACE(testing::Message() << what << " '" << c.first << c.kind << "' " << c.n);
        if (c.table == nullptr) {
            EXPECT_TRUE(e.empty());
            EXPECT_EQ(e.data(), nullptr);
            continue;
        }
        ASSERT_FALSE(e.empty());
        EXPECT_EQ(e.data() - c.table(program), c.offset);
        EXPECT_EQ((int)e.size(), c.size);
    }
}

TEST(PanelBlockEntries, OneLetterPagesAndTheirTwoLetterNeighbours) {
    const EntryCase cases[] = {
        {' ', 'T', 1, TABLE(m_tblT), 1, 10},     {' ', 'T', 31, TABLE(m_tblT), 301, 10},
        {' ', 'T', 32, nullptr, 0, 0},           {' ', 'T', 0, nullptr, 0, 0},
        {' ', 'C', 1, TABLE(m_tblC), 1, 10},     {' ', 'C', 31, TABLE(m_tblC), 301, 10},
        {' ', 'C', 32, nullptr, 0, 0},           {' ', 'C', -1, nullptr, 0, 0},
        {' ', 'G', 1, TABLE(m_tblG), 1, 10},     {' ', 'G', 31, TABLE(m_tblG), 301, 10},
        {' ', 'G', 32, nullptr, 0, 0},           {' ', 'H', 1, TABLE(m_tblH), 1, 10},
        {' ', 'H', 31, TABLE(m_tblH), 301, 10},  {' ', 'H', 32, nullptr, 0, 0},
        // The data link names L1-L8 although its table has room for 31 entries.
        {' ', 'L', 1, TABLE(m_tblL), 1, 10},     {' ', 'L', 8, TABLE(m_tblL), 71, 10},
        {' ', 'L', 9, nullptr, 0, 0},            {' ', 'L', 31, nullptr, 0, 0},
        {' ', 'P', 1, TABLE(m_tblP), 1, 100},    {' ', 'P', 2, TABLE(m_tblP), 101, 100},
        {' ', 'P', 3, nullptr, 0, 0},            {' ', 'P', 0, nullptr, 0, 0},
        // R: the clock switch; with 'A' the analog ramp; with 'D' the data register, which has no entry here.
        {' ', 'R', 1, TABLE(m_tblR), 1, 10},     {' ', 'R', 31, TABLE(m_tblR), 301, 10},
        {' ', 'R', 32, nullptr, 0, 0},           {'A', 'R', 1, TABLE(m_tblAR), 1, 30},
        {'A', 'R', 15, TABLE(m_tblAR), 421, 30}, {'A', 'R', 16, nullptr, 0, 0},
        {'D', 'R', 1, nullptr, 0, 0},            {'D', 'R', 240, nullptr, 0, 0},
        // S: the one shift register; with 'A' add/subtract.
        {' ', 'S', 1, TABLE(m_tblShift), 1, 10}, {' ', 'S', 2, nullptr, 0, 0},
        {' ', 'S', 0, nullptr, 0, 0},            {'A', 'S', 1, TABLE(m_tblAS), 1, 20},
        {'A', 'S', 31, TABLE(m_tblAS), 601, 20}, {'A', 'S', 32, nullptr, 0, 0},
        // Letters of no one-letter block kind: the other two-letter kinds, contacts, outputs and markers.
        {'M', 'D', 1, nullptr, 0, 0},            {'P', 'I', 1, nullptr, 0, 0},
        {'M', 'X', 1, nullptr, 0, 0},            {'M', 'U', 1, nullptr, 0, 0},
        {' ', 'D', 1, nullptr, 0, 0},            {' ', 'I', 1, nullptr, 0, 0},
        {' ', 'X', 1, nullptr, 0, 0},            {' ', 'Z', 1, nullptr, 0, 0},
        {' ', 'Q', 1, nullptr, 0, 0},            {' ', 'Y', 1, nullptr, 0, 0},
        {' ', 'M', 1, nullptr, 0, 0},            {' ', 'N', 1, nullptr, 0, 0},
        {' ', 'U', 1, nullptr, 0, 0},            {' ', ' ', 1, nullptr, 0, 0},
    };
    CheckCases("block", cases, std::size(cases), PanelBlockEntry);
}

TEST(PanelBlockEntries, TwoLetterPages) {
    const EntryCase cases[] = {
        {'A', 'S', 1, TABLE(m_tblAS), 1, 20},   {'A', 'S', 31, TABLE(m_tblAS), 601, 20},
        {'A', 'S', 32, nullptr, 0, 0},          {'A', 'S', 0, nullptr, 0, 0},
        {'M', 'D', 1, TABLE(m_tblMD), 1, 20},   {'M', 'D', 31, TABLE(m_tblMD), 601, 20},
        {'M', 'D', 32, nullptr, 0, 0},          {'P', 'I', 1, TABLE(m_tblPI), 1, 30},
        {'P', 'I', 15, TABLE(m_tblPI), 421, 30}, {'P', 'I', 16, nullptr, 0, 0},
        {'M', 'X', 1, TABLE(m_tblMX), 1, 20},   {'M', 'X', 15, TABLE(m_tblMX), 281, 20},
        {'M', 'X', 16, nullptr, 0, 0},          {'A', 'R', 1, TABLE(m_tblAR), 1, 30},
        {'A', 'R', 15, TABLE(m_tblAR), 421, 30}, {'A', 'R', 16, nullptr, 0, 0},
        {'M', 'U', 1, TABLE(m_tblMU), 1, 10},   {'M', 'U', 15, TABLE(m_tblMU), 141, 10},
        {'M', 'U', 16, nullptr, 0, 0},          {'M', 'U', -1, nullptr, 0, 0},
        // The data register, the one-letter kinds and a second letter under the wrong first one.
        {'D', 'R', 1, nullptr, 0, 0},           {' ', 'T', 1, nullptr, 0, 0},
        {' ', 'S', 1, nullptr, 0, 0},           {' ', 'R', 1, nullptr, 0, 0},
        {' ', 'L', 1, nullptr, 0, 0},           {'A', 'D', 1, nullptr, 0, 0},
        {' ', 'D', 1, nullptr, 0, 0},           {'M', 'S', 1, nullptr, 0, 0},
        {'M', 'R', 1, nullptr, 0, 0},           {'P', 'X', 1, nullptr, 0, 0},
    };
    CheckCases("two-letter", cases, std::size(cases), PanelTwoLetterEntry);
}

// Entries by kind code: the data register's 240 entries of 10 bytes and the data link's L1-L8, the same
// address through a program that may be changed, nothing for a kind without a table.
TEST(PanelBlockEntries, EntriesByKindCode) {
    struct KindCase {
        int nKind, n;
        const BYTE* (*table)(const CLadProgram&); // null: no entry
        int offset;
    };
    const KindCase cases[] = {
        {kKindDR, 1, TABLE(m_tblDR), 1}, {kKindDR, 240, TABLE(m_tblDR), 2391},
        {kKindDR, 241, nullptr, 0},      {kKindDR, 0, nullptr, 0},
        {kKindL, 1, TABLE(m_tblL), 1},   {kKindL, 8, TABLE(m_tblL), 71},
        {kKindL, 9, nullptr, 0},         {kKindT, 31, TABLE(m_tblT), 301},
        {kKindI, 1, nullptr, 0},         {kMaxKindCode + 1, 1, nullptr, 0},
    };
    CLadProgram program;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " n " << c.n);
        const std::span<const BYTE> e = PanelKindEntry(std::as_const(program), c.nKind, c.n);
        const std::span<BYTE> w = PanelKindEntry(program, c.nKind, c.n);
        EXPECT_EQ(w.data(), e.data());
        EXPECT_EQ(w.size(), e.size());
        if (c.table == nullptr) {
            EXPECT_EQ(e.data(), nullptr);
            continue;
        }
        ASSERT_EQ(e.size(), 10u);
        EXPECT_EQ(e.data() - c.table(program), c.offset);
    }
}

} // namespace
} // namespace lad

// Shared pieces of the ladder program tests: files in memory, a byte assembler that lays a .cli file out by
// hand, block after block, as the file format's table describes it (independent of the code's layout table),
// and a program that uses every table.
#pragma once

#include "lad/program/CliFile.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ladtest {

std::string WriteToBytes(lad::CLadProgram& program, const lad::CliDocFields& doc);
lad::CliReadResult ReadFromBytes(const std::string& bytes, lad::CLadProgram& program, lad::CliDocFields& doc);

// Little-endian bytes, appended.
struct ByteWriter {
    std::string s;
    void U8(int v) { s.push_back((char)(unsigned char)v); }
    void Dw(int v) {
        for (int i = 0; i < 4; ++i)
            U8((int)(((unsigned)v >> (8 * i)) & 0xFF));
    }
    void Raw(const void* p, size_t n) { s.append((const char*)p, n); }
    // A counted text: length byte and characters.
    void Text(const std::string& t) {
        U8((int)t.size());
        s += t;
    }
    // An archive string: one-byte length below 255, else 0xFF and a WORD below 65534, else 0xFF 0xFFFF and a
    // DWORD.
    void ArString(const std::string& t) {
        if (t.size() < 255) {
            U8((int)t.size());
        } else if (t.size() < 65534) {
            U8(0xFF);
            U8((int)(t.size() & 0xFF));
            U8((int)(t.size() >> 8));
        } else {
            U8(0xFF);
            U8(0xFF);
            U8(0xFF);
            Dw((int)t.size());
        }
        s += t;
    }
    size_t Size() const { return s.size(); }
};

// Writes a little-endian DWORD over bytes offset..offset+3 of s.
inline void PutDw(std::string& s, size_t offset, int v) {
    for (int i = 0; i < 4; ++i)
        s[offset + (size_t)i] = (char)(((unsigned)v >> (8 * i)) & 0xFF);
}

// The current layout of a program, assembled by hand. Versions 23-25 leave out the blocks they did not have.
// offsets holds where each group begins (keys: "model byte", "grid", "notes", "MU table", ...).
struct AssembledFile {
    std::string bytes;
    std::map<std::string, size_t> offsets;
};
AssembledFile AssembleCurrent(const lad::CLadProgram& p, const lad::CliDocFields& doc, int nVersion = 26);

// A .cli file laid out by hand (an empty program, doc's fields) whose comment block is one group of T (timer)
// comments: nEntries entries numbered downwards from nFirst (the costliest order for a group kept sorted),
// entry n's text "c" and n in hex.
std::string WithOneTimerCommentGroup(int nEntries, int nFirst, const lad::CliDocFields& doc = {});

// The same file with a comment group of T comments given entry by entry (entry number, text; a text may be
// empty, its length 0), in that order.
std::string WithTimerComments(const std::vector<std::pair<int, std::string>>& entries,
                              const lad::CliDocFields& doc = {});

// A program whose every table, text, comment, glyph, stimulus and setting holds something the defaults do not
// (stimulus strings of each archive prefix size, a 51-character line comment, a comment for several families).
lad::CLadProgram EveryTableProgram();

} // namespace ladtest

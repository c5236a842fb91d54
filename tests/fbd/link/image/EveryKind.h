// A program with every block kind the relay keeps (the program image tests and the transfer tests write it
// and read it back), and a description of a block by the fields its record carries.
#pragma once

#include "ImageTestSupport.h"

#include "fbd/program/OperandPool.h"

#include <map>
#include <string>

namespace fbd::image::test {

// A block as text: its type, pin count and the fields of its kind that a record carries.
std::string Describe(const CItemBase& b);
// The operand counts of a model large enough for the program.
OperandCounts Counts();

struct Program {
    ProgramBuilder p;
    // What each linked input's pin reads back as: "B001/1" -> the decoded connection name.
    std::map<std::string, std::string> expected;
    // The output pin of the source that feeds each linked input: "B001/1" -> "0".
    std::map<std::string, std::string> sourcePin;

    void Link(const char* sym, const char* no, const char* source, const char* back = nullptr,
              const char* srcNo = "0") {
        p.In(sym, no, source, srcNo);
        expected[std::string(sym) + "/" + no] = back ? back : source;
        sourcePin[std::string(sym) + "/" + no] = srcNo;
    }
};

void BuildEveryKind(Program& g);
// Whether the block has a record of its own (a function block, an analog output or a coil-driven element).
bool HasRecord(const CItemBase& b);

} // namespace fbd::image::test

// Fixtures of the program image tests: a program assembled block by block with its pins, and frames
// assembled by hand from the record layouts (header, fields at their byte positions, checksum, ETX), so the
// encoder is compared with bytes it did not make itself.
#pragma once

#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ImageRecord.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace fbd::image::test {

// A frame of len bytes: STX '?' station "01", brand 'D', the letters, '0' elsewhere, then each field at its
// byte position, then the checksum (8-bit sum of bytes 0 to len - 4 as two hex digits) and ETX.
std::string Hand(int len, const char* letters, std::initializer_list<std::pair<int, std::string>> fields);
// The same with the checksum over whatever the caller put in (for replies made by hand).
std::string WithChecksum(std::string frame);
// The target every test writes to: station 1, brand 'D', firmware 3.1.
ImageTarget TestTarget(float fFirmware = 3.1f);
// Printable form of a frame for failure messages: control bytes as <02>.
std::string Show(const std::string& frame);

class ProgramBuilder {
public:
    CFbdProgramData program;

    // A block of the type with its symbol, appended to the program (the program owns it).
    template <class T = CItemBase> T& Add(int nType, const char* pszSymbol, const char* pszLabel = "") {
        CItemBase* b = CreateBlock(nType);
        b->m_strSymbol = pszSymbol;
        b->m_strLabel = pszLabel;
        program.m_blockList.Add(b);
        return *dynamic_cast<T*>(b);
    }
    // An output pin of a block; returns its id.
    int Out(const char* pszSymbol, const char* pszPinNo = "0");
    // An input pin fed by the output pin srcNo of block pszSource (created when missing); the connection is
    // pszConnection (the source's name, or a split point's) when given.
    int In(const char* pszSymbol, const char* pszPinNo, const char* pszSource, const char* pszSrcNo = "0",
           const char* pszConnection = nullptr);
    // An unlinked input pin.
    int Free(const char* pszSymbol, const char* pszPinNo);

private:
    int m_nNextId = 1;
    const PinRecord* FindOut(const char* pszSymbol, const char* pszPinNo) const;
};

} // namespace fbd::image::test

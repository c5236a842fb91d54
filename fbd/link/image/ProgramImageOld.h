// The program image of relays with firmware 2.5 and lower: block names of two digits (B01-B99), three-byte
// input slots, a linked value pin's three-character source in place of the value's digits, fourteen block
// kinds, the coil areas Q, Y, M, N, H, L, P, S and forty user glyphs, with no data-register, analog-output or
// end records. Block names are narrowed to two digits as the records are made; the program itself keeps its
// three-digit names.
#pragma once

#include "fbd/link/image/ProgramImage.h"

namespace fbd::image {

class CProgramImageOld {
public:
    CProgramImageOld(const CFbdProgramData& program, const ImageTarget& target);

    // Every record of a Write in sending order: blocks, coils Q, M, N, Y, L, H, P, S, the forty glyphs, IW,
    // the analog channels (four up to firmware 1.6, else eight) and PA. False, with the reason, when the
    // program cannot be written whole (a block number above 99, a value outside its field, a kind or a value
    // source the older relay does not have; below firmware 2.1 a timer in mode 8, a clock switch in mode 5 or
    // a comparator in mode 6: "Data value over rang").
    bool BuildRecords(std::vector<ImageFrame>& frames, ImageError& error) const;
    // Blocks of the types 16, 17, 20-31 with a "B" name; false with an empty error text for other blocks.
    bool BuildBlockRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const;
    // Q, Y, M, N, H, L, P, S blocks.
    bool BuildCoilRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const;
    // Glyph index 0-39, glyph number index + 5.
    ImageFrame BuildGlyphRecord(int nIndex) const;

    // The three-character source codes of one record (command 23 logic, 24 timer, 26 counter, 29 clock
    // switch, 30 comparator, 31 Q/Y/M/N, 35 H, 36 L, 37 P, 67 S).
    void EncodeInputSourcesOld(const CItemBase& block, const CString& strName, RecordBuffer& record,
                               int nCommand) const;
    // The three-character text of a linked value pin (preset, reference): T and the timer's number for a
    // timer output, C and the counter's number, A, V, AT or DR for operands; a space when unlinked.
    CString GetInputSourceNameForWrite(const CItemBase& block, int nInput) const;

    // One line of 16 HMI cells as the 12 characters of the older record, and back.
    static void HmiLineToRecord(const BYTE* pCells, char* pOut);
    static void HmiLineFromRecord(const char* pIn, BYTE* pCells);

private:
    bool Refuse(ImageError& error, const CItemBase& block) const;
    // The relay's version text (the float version without one) below 2.1.
    bool BelowFirmware21() const;

    const CFbdProgramData& m_program;
    ImageTarget m_target;
    CProgramImage m_newer; // source names and references shared with the newer image
};

// "B012" as the older records name it ("B12"); other names unchanged. Empty for a block number above 99.
CString NarrowBlockName(const CString& strName);
// The record command of a block in the older image, 0 for none.
int BlockRecordCommandOld(const CItemBase& block);
// A block record as the older relay hands it back on a block read: "DR" letters, and the timer's fields at
// the places of its read reply (commands 9 and 10), for the emulator and the tests.
std::string BlockRecordAsReplyOld(const ImageFrame& write);

} // namespace fbd::image

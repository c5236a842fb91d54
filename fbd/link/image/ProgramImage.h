// The program image a Write sends to a relay whose firmware is above 2.5: one record per function block
// ("DW"), the data-register table ("HW"), the analog outputs ("PW"), the coil-driven elements ("OW": Q, M, N,
// Y, L, H, P, S), the end record ("EW"), the sixty user glyphs ("UW") and the closing station, analog and
// password records ("IW", "AW", "PA"). The wiring travels as input source codes: for every linked input the
// name of what drives it (EncodeInputSources).
//
// The image reads the program it is given and changes nothing; it holds no window and no link. Every value
// is checked against its field before a record is made, so a program that cannot be written whole is refused
// before the first record goes out.
#pragma once

#include "fbd/program/ProgramData.h"
#include "fbd/link/image/ImageRecord.h"

#include "platform/core/String.h"

#include <vector>

namespace fbd::image {

// The message of a value or name the relay's record cannot carry.
inline constexpr const char* kValueOverRange = "Data value over rang";

struct ImageError {
    CString strText;  // the message to show
    CString strBlock; // the block it is about, or empty
};

class CProgramImage {
public:
    CProgramImage(const CFbdProgramData& program, const ImageTarget& target);

    // Every record of a Write in sending order. False, with the reason, when the program cannot be written
    // whole (a value outside its field, a block without a name); frames then holds nothing.
    bool BuildRecords(std::vector<ImageFrame>& frames, ImageError& error) const;

    // The single records (each false, with the reason, when a value does not fit).
    // Function blocks of the types 16, 17, 20-31, 39, 50-54, 57, 58 with a "B" name; other blocks give false
    // with an empty error text (no record for them).
    bool BuildBlockRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const;
    // The HW records: the five of the table (start addresses D0, D4, D8, DC, E0), or with bExtra the one at
    // D4 that carries a negative value with the sign character '1'.
    std::vector<ImageFrame> BuildDataRegisterRecords(bool bExtra) const;
    bool BuildAnalogOutputRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const;
    // Coil-driven elements: Q, Y, M, N, L, H, P, S blocks (types 5, 7, 8, 9, 13, 10, 11, 12).
    bool BuildCoilRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const;
    ImageFrame BuildEndRecord() const;
    // Glyph index 0-59 of the program's user glyphs, sent as glyph number index + 5.
    ImageFrame BuildGlyphRecord(int nIndex) const;
    ImageFrame BuildStationRecord() const;
    bool BuildAnalogRecord(int nChannel, ImageFrame& frame, ImageError& error) const; // channel 1-8
    ImageFrame BuildPasswordRecord() const;

    // Writes the source code of every linked input pin of the block into the record at the place the
    // record's layout (named by the command number) gives that pin. Command numbers without a layout write
    // nothing.
    void EncodeInputSources(const CItemBase& block, const CString& strName, RecordBuffer& record,
                            int nCommand) const;
    // "HHH" for "High", "LLL" for "Low" at pos .. pos + 2; other texts write nothing.
    static void PutConstantCode(RecordBuffer& record, const CString& strText, int pos);

    // The name of what drives an input pin: its connection name, or for a pin fed through a split point the
    // first name of that split point's label. Empty when a split point names no block of the program.
    CString SourceNameOf(const PinRecord& pin) const;

private:
    const CItemBase* FindBlock(const CString& strSymbol) const;
    const PinRecord* FindPin(const CString& strSymbol, const CString& strPinNo, int nKind) const;
    bool BlockRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const;
    bool Refuse(ImageError& error, const CItemBase& block) const;

    const CFbdProgramData& m_program;
    ImageTarget m_target;
};

// The kinds of a block record by type code; 0 when the type has none.
int BlockRecordCommand(const CItemBase& block);
// A block's record as the relay hands it back on a block read ("DR" in place of "DW"; the timer's record in
// modes other than its two-timer mode is read 38 bytes long), for the emulator and the tests.
std::string BlockRecordAsReply(const ImageFrame& write);

} // namespace fbd::image

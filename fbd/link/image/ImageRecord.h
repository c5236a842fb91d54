// One record of the relay's program image: a request frame (STX, '?', station, brand letter, record letters,
// data, checksum, ETX) with the command number it is sent under. Records are assembled in a buffer of the
// command's request length prefilled with '0'; every write is held inside the data bytes (byte 7 up to four
// before the end), and a value or name that does not fit its field is refused instead of running into the
// next field.
#pragma once

#include "platform/core/String.h"

#include <string>
#include <string_view>

namespace fbd::image {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;

// Where the records go: the frame header's station number and brand letter, and what the relay is.
struct ImageTarget {
    int nStation = 1;        // the station number every frame carries (0-99)
    char chBrand = 'D';      // the brand letter of the frames
    float fFirmware = 3.1f;  // the relay's firmware version
    CString strFirmwareText; // the same as text ("2.1"); only the older image's settings look at it
    int nDocStation = 1;     // the station number the IW record gives the relay (the project's)
    int drTable[20] = {};    // the data-register table the HW records carry
};

struct ImageFrame {
    int nCommand = 0;
    std::string bytes;
    bool operator==(const ImageFrame&) const = default;
};

class RecordBuffer {
public:
    // A frame of nLength bytes filled with '0', with the header and the record letters.
    RecordBuffer(int nLength, const ImageTarget& target, const char* pszLetters);

    int Length() const { return (int)m_bytes.size(); }
    // The last byte a field may use (the checksum and ETX follow it).
    int LastData() const { return Length() - 4; }
    char At(int pos) const { return pos >= 0 && pos < Length() ? m_bytes[(size_t)pos] : '\0'; }
    // One byte of the data part; positions outside it are ignored and mark the record overflowed.
    void Put(int pos, char c);
    // Bytes first..last set to c.
    void Fill(int first, int last, char c);
    // text from pos on (left-aligned), at most nMax characters.
    void PutText(int pos, std::string_view text, int nMax);
    // text right-aligned so its last character lands on last; false (nothing written) when it is longer than
    // last - first + 1.
    bool PutRight(int first, int last, std::string_view text);
    // Checksum and ETX; the frame as sent.
    ImageFrame Finish(int nCommand);
    bool Overflowed() const { return m_bOverflow; }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
    bool m_bOverflow = false;
};

// Field texts of the image.
std::string Dec(long long v);             // shortest decimal text, '-' for a negative value
std::string ZeroPad(long long v, int k);  // "%0*lld": decimal text padded with leading zeros to k characters
char HexChar(int v);                      // 0-15 as '0'-'9', 'A'-'F'
std::string Hex(unsigned v, int nDigits); // upper-case hex with at least nDigits digits

// A real value times the scale, plus 0.1, truncated toward zero. A negative value is scaled by its magnitude
// and gets its sign back, so -1.5 at 100 gives -150 rather than -149.
long long ScaleReal(float v, int nScale);

} // namespace fbd::image

// GB18030 segmentation with iconv doing the code point conversion. Two-byte results are cached in a table
// (the common case: GB2312 text), four-byte sequences go to iconv each time.
#include "platform/gdi/Gb18030.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <mutex>

namespace platform::text {

namespace {

// One mutex serialises every iconv call, because the conversion descriptor below is shared by all
// threads and keeps conversion state between calls.
std::mutex g_iconvMutex;

// Converts one sequence with iconv; U+FFFD when iconv refuses it.
char32_t ConvertSequence(const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard<std::mutex> lock(g_iconvMutex);
    // Opened once, on the first call; if opening fails, every later call answers U+FFFD.
    static iconv_t cd = iconv_open("UTF-32LE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0xFFFD;
    char in[4];
    for (std::size_t i = 0; i < length; ++i)
        in[i] = static_cast<char>(bytes[i]);
    char out[8];
    char* pin = in;
    char* pout = out;
    std::size_t inLeft = length, outLeft = sizeof out;
    // Resets the descriptor's shift state so that an earlier failed conversion cannot affect this
    // one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Success needs all input bytes consumed and exactly one UTF-32 unit written: 8 output bytes
    // minus 4 leaves outLeft at 4.
    if (iconv(cd, &pin, &inLeft, &pout, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        outLeft != sizeof out - 4)
        return 0xFFFD;
    // Assembles the little-endian unit; bytes 00 4E 00 00 give 0x4E00.
    return static_cast<char32_t>(static_cast<std::uint8_t>(out[0]) |
                                 (static_cast<std::uint8_t>(out[1]) << 8) |
                                 (static_cast<std::uint8_t>(out[2]) << 16) |
                                 (static_cast<std::uint32_t>(static_cast<std::uint8_t>(out[3])) << 24));
}

// Two-byte codes: lead 0x81-0xFE, trail 0x40-0xFE without 0x7F. Zero means "not converted yet".
std::array<std::atomic<char32_t>, 126 * 191> g_twoByte{};

char32_t TwoByte(std::uint8_t lead, std::uint8_t trail) {
    // The table is 126 lead bytes by 191 trail slots, and the 0x7F slot is never used. Lead 0xB0
    // with trail 0xA1 lands at 47 * 191 + 97 = 9074.
    std::atomic<char32_t>& slot = g_twoByte[(lead - 0x81) * 191 + (trail - 0x40)];
    char32_t v = slot.load(std::memory_order_relaxed);
    // Relaxed order is enough here: two threads may both convert the same code, but both store the
    // same value.
    if (v == 0) {
        std::uint8_t seq[2] = {lead, trail};
        v = ConvertSequence(seq, 2);
        slot.store(v, std::memory_order_relaxed);
    }
    return v;
}

} // namespace

std::vector<Char> Decode(const char* text, std::size_t count) {
    std::vector<Char> out;
    out.reserve(count);
    const auto* b = reinterpret_cast<const std::uint8_t*>(text);
    std::size_t i = 0;
    while (i < count) {
        // Length stays 0 unless one of the branches below matches a whole sequence.
        Char c;
        std::uint8_t b0 = b[i];
        if (b0 < 0x80) {
            c.code = b0;
            c.bytes[0] = b0;
            c.length = 1;
        } else if (b0 >= 0x81 && b0 <= 0xFE && i + 1 < count) {
            std::uint8_t b1 = b[i + 1];
            if (b1 >= 0x40 && b1 <= 0xFE && b1 != 0x7F) {
                c.bytes[0] = b0;
                c.bytes[1] = b1;
                c.length = 2;
                c.code = TwoByte(b0, b1);
            } else if (b1 >= 0x30 && b1 <= 0x39 && i + 3 < count && b[i + 2] >= 0x81 && b[i + 2] <= 0xFE &&
                       b[i + 3] >= 0x30 && b[i + 3] <= 0x39) {
                for (int k = 0; k < 4; ++k)
                    c.bytes[k] = b[i + k];
                c.length = 4;
                c.code = ConvertSequence(c.bytes, 4);
            }
        }
        if (c.length == 0) {
            c.code = 0xFFFD;
            c.bytes[0] = b0;
            c.length = 1;
        }
        // Each Char has a length of at least 1, so the loop always moves forward.
        i += c.length;
        out.push_back(c);
    }
    return out;
}

std::string ToUtf8(const char* bytes, std::size_t count) {
    std::string out;
    for (const Char& c : Decode(bytes, count)) {
        char32_t cp = c.code;
        // Encodes by range: U+4E00 becomes E4 B8 80, and anything above 0xFFFF takes four bytes.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace platform::text

// Conversion of single characters through glibc iconv. Code points travel as UTF-32LE so that no byte-order
// mark is produced or expected.
#include "tools/datagen/Iconv.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace datagen {

// iconv_open signals failure with (iconv_t)-1 and sets errno. The target encoding comes first, as
// in iconv_open.
Iconv::Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
    if (m_cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to + ": " +
                                 std::strerror(errno));
}

Iconv::~Iconv() {
    iconv_close(m_cd);
}

// Resets the shift state, converts the whole input in one call, then flushes any closing shift
// sequence. Input that iconv leaves unconsumed, such as a lone lead byte, gives nullopt. The
// output buffer holds 16 + 8 bytes per input byte, so a two-byte input gets 32 bytes.
std::optional<std::vector<std::uint8_t>> Iconv::Convert(const std::uint8_t* data, std::size_t size) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    // The input is copied because iconv takes a non-const char** for its input.
    std::vector<char> in(data, data + size);
    std::vector<std::uint8_t> out(16 + size * 8);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size();
    if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    // Trims the buffer to the bytes iconv actually produced.
    out.resize(out.size() - outLeft);
    return out;
}

std::optional<char32_t> DecodeOne(Iconv& toUtf32, const std::uint8_t* data, std::size_t size) {
    auto out = toUtf32.Convert(data, size);
    // Exactly four bytes means exactly one UTF-32 unit. Two characters give eight bytes and are
    // rejected, as is empty output.
    if (!out || out->size() != 4)
        return std::nullopt;
    const auto& b = *out;
    // Little-endian assembly: bytes 41 00 00 00 give U+0041. The top byte is widened first so the
    // shift by 24 is done unsigned.
    return static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

std::optional<std::vector<std::uint8_t>> EncodeOne(Iconv& fromUtf32, char32_t cp) {
    // Splits the code point low byte first to match the UTF-32LE source encoding.
    const std::uint8_t in[4] = {static_cast<std::uint8_t>(cp), static_cast<std::uint8_t>(cp >> 8),
                                static_cast<std::uint8_t>(cp >> 16), static_cast<std::uint8_t>(cp >> 24)};
    return fromUtf32.Convert(in, sizeof in);
}

} // namespace datagen

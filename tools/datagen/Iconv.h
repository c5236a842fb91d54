// A small owner of one glibc iconv conversion, used to convert single characters between legacy Chinese
// encodings and Unicode. Every call converts one whole sequence from a clean state; nothing is carried over.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

class Iconv {
public:
    // Throws std::runtime_error when the C library does not know one of the encodings.
    Iconv(const char* to, const char* from);
    ~Iconv();
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts the whole input; nullopt when any byte of it is not a valid, complete character.
    std::optional<std::vector<std::uint8_t>> Convert(const std::uint8_t* data, std::size_t size);

private:
    iconv_t m_cd;
};

// The one Unicode code point that the bytes form in the source encoding of `toUtf32`, or nullopt when they
// are not exactly one character of it.
std::optional<char32_t> DecodeOne(Iconv& toUtf32, const std::uint8_t* data, std::size_t size);

// The bytes of code point `cp` in the target encoding of `fromUtf32`, or nullopt when it has none.
std::optional<std::vector<std::uint8_t>> EncodeOne(Iconv& fromUtf32, char32_t cp);

} // namespace datagen

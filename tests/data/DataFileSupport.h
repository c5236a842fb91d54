// Helpers of the data-file tests, written apart from the generators so that the tests check the files
// against Unifont, iconv and the readers' rules directly instead of repeating the generators' code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datatest {

std::string ProgramFile(const std::string& name);

// The whole file as bytes; empty optional when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

// What a text-mode read on Windows delivers: every CR LF becomes LF, other bytes pass unchanged.
std::string TextMode(const std::string& bytes);
std::string WithCrLf(const std::string& lfText);

// The 32-byte 16x16 glyph of `cp` as the Unifont hex file gives it (8-wide glyphs in the left byte), and
// whether it is 8 dots wide; nullopt when the file has no such code point.
struct HexGlyph {
    std::array<std::uint8_t, 32> bits{};
    bool halfWidth = false;
};
std::optional<HexGlyph> UnifontGlyph(char32_t cp);

// Code points of a UTF-8 text.
std::vector<char32_t> Utf8CodePoints(const std::string& utf8);

// The GB2312 bytes of one code point through iconv, or nullopt.
std::optional<std::string> ToGb2312(char32_t cp);

// The model list as the editors read it: "Total=" and a number, whitespace skipped, then N descriptions of
// 11 lines, each line up to and including its line feed but at most 42 characters.
struct ModelList {
    int total = 0;
    std::vector<std::vector<std::string>> descriptions; // [model][line], each line as read (LF kept)
};
ModelList ReadModelList(const std::string& content);

// One capacity record as the editors' formatted scan fills it.
struct CapacityRecord {
    std::string name;
    std::array<int, 25> counts{};
};
// Scans `n` records with the editors' format; `fieldsScanned` receives the fields matched per record.
std::vector<CapacityRecord> ReadCapacityFile(const std::string& content, int n,
                                             std::vector<int>* fieldsScanned);

inline constexpr std::array<const char*, 26> kKeys = {
    "Mode",       "Input", "Analog input", "Output", "Marker", "N Marker", "X",       "Y",
    "L",          "H",     "PWM",          "Shift",  "RTC",    "Timer",    "Counter", "Comparator Analog",
    "1KHz Input", "AS",    "MD",           "PID",    "MX",     "AR",       "Z",       "AT",
    "AQ",         "DR"};

} // namespace datatest

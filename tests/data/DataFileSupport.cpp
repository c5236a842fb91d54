// Independent readers for the data-file tests: Unifont lookup, text-mode translation, and the model file
// readers done the way the editors do them (character-wise 42-byte lines, one fscanf per capacity record).
#include "tests/data/DataFileSupport.h"

#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace datatest {

std::string ProgramFile(const std::string& name) {
    return std::string(QUARN_BIN_DIR) + "/" + name;
}

// The file is opened in binary mode, so CR LF bytes arrive as stored; callers apply TextMode
// themselves. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Only a CR directly followed by LF is dropped. A lone CR, or a CR at the very end, is kept, so
// "a\r\r\nb" becomes "a\r\nb".
std::string TextMode(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out += bytes[i];
    }
    return out;
}

// Every LF gets a CR in front, so an existing CR LF becomes CR CR LF; TextMode undoes this
// exactly.
std::string WithCrLf(const std::string& lfText) {
    std::string out;
    for (char c : lfText) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

namespace {

// The hex file is parsed once per process under call_once. Lines without a colon are skipped, and
// a repeated code point overwrites the earlier one. If the file cannot be opened, the map stays
// empty and every lookup returns nullopt.
const std::map<char32_t, std::string>& UnifontLines() {
    static std::map<char32_t, std::string> lines;
    static std::once_flag once;
    std::call_once(once, [] {
        std::ifstream in(QUARN_UNIFONT_HEX);
        std::string line;
        while (std::getline(in, line)) {
            const auto colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            lines[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] =
                line.substr(colon + 1);
        }
    });
    return lines;
}

} // namespace

std::optional<HexGlyph> UnifontGlyph(char32_t cp) {
    const auto& lines = UnifontLines();
    const auto it = lines.find(cp);
    if (it == lines.end())
        return std::nullopt;
    const std::string& hex = it->second;
    HexGlyph g;
    // 32 hex digits mean 16 rows of one byte; anything else is read as two bytes per row. Each row
    // still takes two bytes in bits, so a half-width glyph fills only the left byte and the right
    // byte keeps its zero. For example, row 3 of a half-width glyph reads hex characters 6-7 into
    // bits[6].
    g.halfWidth = hex.size() == 32;
    const int bytesPerRow = g.halfWidth ? 1 : 2;
    for (int row = 0; row < 16; ++row)
        for (int b = 0; b < bytesPerRow; ++b)
            g.bits[row * 2 + b] = static_cast<std::uint8_t>(
                std::stoul(hex.substr((row * bytesPerRow + b) * 2, 2), nullptr, 16));
    return g;
}

std::vector<char32_t> Utf8CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets the number of continuation bytes, and the mask 0x3F >> extra keeps
        // its 5, 4 or 3 payload bits. E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

std::optional<std::string> ToGb2312(char32_t cp) {
    // A converter is opened for each call. The code point is laid out little-endian to match
    // UTF-32LE. An unmappable character makes iconv fail and gives nullopt; otherwise the result
    // is exactly the bytes written.
    iconv_t cd = iconv_open("GB2312", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8 & 0xFF),
                  static_cast<char>(cp >> 16 & 0xFF), static_cast<char>(cp >> 24)};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 4, outLeft = sizeof out;
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return std::string(out, sizeof out - outLeft);
}

ModelList ReadModelList(const std::string& content) {
    ModelList list;
    std::size_t pos = 0;
    int n = 0;
    int used = 0;
    // %n records how far "Total=" and the number reached, so reading resumes there after the
    // following whitespace. Without that prefix the total is 0, and a negative total is also
    // treated as 0.
    if (std::sscanf(content.c_str(), "Total=%d%n", &n, &used) == 1) {
        pos = static_cast<std::size_t>(used);
        while (pos < content.size() && std::isspace(static_cast<unsigned char>(content[pos])))
            ++pos;
    } else {
        n = 0;
    }
    list.total = n < 0 ? 0 : n;
    for (int m = 0; m < list.total; ++m) {
        std::vector<std::string> lines;
        for (int l = 0; l < 11; ++l) {
            std::string line;
            // A line ends at its LF, which is kept, or after 42 characters. The rest of a longer
            // line becomes the next line. Past the end of the content the lines are empty but
            // still pushed, so each description has 11 entries.
            while (pos < content.size() && line.size() < 42) {
                line += content[pos++];
                if (line.back() == '\n')
                    break;
            }
            lines.push_back(line);
        }
        list.descriptions.push_back(lines);
    }
    return list;
}

std::vector<CapacityRecord> ReadCapacityFile(const std::string& content, int n,
                                             std::vector<int>* fieldsScanned) {
    std::vector<CapacityRecord> records;
    std::string copy = content;
    // fmemopen takes a writable buffer, so it reads from a copy of the content.
    std::FILE* f = fmemopen(copy.data(), copy.size(), "r");
    if (!f)
        return records;
    // name and c are not reset between records, so a field a record fails to scan keeps the
    // previous record's value; for the first record that value is zero.
    char name[20] = {};
    int c[25] = {};
    for (int i = 0; i < n; ++i) {
        // Whitespace in the format matches any run of whitespace, even none, so CR LF files scan
        // the same. "Input =8" stops after the name because the literal '=' meets a blank. %19s
        // fills at most 19 characters of the 20-byte name. An end of file before the first field
        // yields -1, which is recorded as 0.
        const int got = std::fscanf(f,
                                    "Mode=%19s\nInput=%d\nAnalog input=%d\nOutput=%d\nMarker=%d\nN "
                                    "Marker=%d\nX=%d\nY=%d\nL=%d\nH=%d\n"
                                    "PWM=%d\nShift=%d\nRTC=%d\nTimer=%d\nCounter=%d\nComparator "
                                    "Analog=%d\n1KHz Input=%d\nAS=%d\nMD=%d\n"
                                    "PID=%d\nMX=%d\nAR=%d\nZ=%d\nAT=%d\nAQ=%d\nDR=%d\n",
                                    name, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8],
                                    &c[9], &c[10], &c[11], &c[12], &c[13], &c[14], &c[15], &c[16], &c[17],
                                    &c[18], &c[19], &c[20], &c[21], &c[22], &c[23], &c[24]);
        if (fieldsScanned)
            fieldsScanned->push_back(got < 0 ? 0 : got);
        CapacityRecord r;
        r.name = name;
        std::memcpy(r.counts.data(), c, sizeof c);
        records.push_back(r);
    }
    std::fclose(f);
    return records;
}

} // namespace datatest

// Writes small BMP files for the packer tests: any depth the packer accepts, with a 40-byte or a V5 header,
// bottom-up or top-down, and a gap before the pixels, so each file layout the packer meets can be made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace testbmp {

struct Layout {
    int width = 4;
    int height = 3;
    int bitCount = 24;
    int headerSize = 40; // 40 or 124
    bool topDown = false;
    bool bitfields = false;             // 32 bpp with BI_BITFIELDS masks (standard BGRX)
    int gap = 0;                        // bytes between the colour table and the pixels
    std::vector<std::uint32_t> palette; // 0x00RRGGBB, for depths up to 8
};

inline void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, static_cast<std::uint16_t>(v));
    Put16(b, static_cast<std::uint16_t>(v >> 16));
}

// pixel(x, y) gives a palette index for depths up to 8, else 0x00RRGGBB; y counts from the top.
inline std::vector<std::uint8_t> MakeBmp(const Layout& l,
                                         const std::function<std::uint32_t(int, int)>& pixel) {
    std::vector<std::uint8_t> info;
    Put32(info, static_cast<std::uint32_t>(l.headerSize));
    Put32(info, static_cast<std::uint32_t>(l.width));
    Put32(info, static_cast<std::uint32_t>(l.topDown ? -l.height : l.height));
    Put16(info, 1);
    Put16(info, static_cast<std::uint16_t>(l.bitCount));
    Put32(info, l.bitfields ? 3u : 0u);
    std::size_t stride = ((static_cast<std::size_t>(l.width) * l.bitCount + 31) / 32) * 4;
    Put32(info, static_cast<std::uint32_t>(stride * l.height));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, static_cast<std::uint32_t>(l.palette.size()));
    Put32(info, 0);
    if (l.headerSize > 40) {
        // V4/V5 fields: masks, alpha mask, colour space, endpoints, gamma, intent, profile.
        Put32(info, 0x00FF0000);
        Put32(info, 0x0000FF00);
        Put32(info, 0x000000FF);
        Put32(info, 0xFF000000);
        while (info.size() < static_cast<std::size_t>(l.headerSize))
            info.push_back(0);
    } else if (l.bitfields) {
        Put32(info, 0x00FF0000);
        Put32(info, 0x0000FF00);
        Put32(info, 0x000000FF);
    }
    for (std::uint32_t c : l.palette)
        Put32(info, c);
    for (int i = 0; i < l.gap; ++i)
        info.push_back(0xEE);

    std::vector<std::uint8_t> bits(stride * l.height, 0);
    for (int y = 0; y < l.height; ++y) {
        int row = l.topDown ? y : l.height - 1 - y;
        std::uint8_t* line = bits.data() + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < l.width; ++x) {
            std::uint32_t v = pixel(x, y);
            switch (l.bitCount) {
                case 1:
                    line[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    line[x / 2] |= static_cast<std::uint8_t>((v & 15) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    line[x] = static_cast<std::uint8_t>(v);
                    break;
                case 24:
                    line[x * 3] = static_cast<std::uint8_t>(v);
                    line[x * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
                    line[x * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
                    break;
                case 32:
                    line[x * 4] = static_cast<std::uint8_t>(v);
                    line[x * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
                    line[x * 4 + 2] = static_cast<std::uint8_t>(v >> 16);
                    line[x * 4 + 3] = 0xFF;
                    break;
            }
        }
    }
    std::vector<std::uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + bits.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), bits.begin(), bits.end());
    return file;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testbmp

// The bitmap holder: sizes and colour counts of packed bitmaps, the refusal of damaged ones, the mapped block
// that a draw lays out, and the bitmap file round trip.
#include "BlockTestSupport.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace fbd;

namespace {

void Put16(std::vector<BYTE>& v, std::size_t at, unsigned value) {
    v[at] = static_cast<BYTE>(value);
    v[at + 1] = static_cast<BYTE>(value >> 8);
}
void Put32(std::vector<BYTE>& v, std::size_t at, unsigned value) {
    Put16(v, at, value & 0xFFFF);
    Put16(v, at + 2, value >> 16);
}

// A packed bitmap: 40-byte info header, colourCount table entries, imageBytes of bits.
std::vector<BYTE> PackedDib(int width, int height, int bitCount, unsigned clrUsed, unsigned sizeImage,
                            int colourCount, int imageBytes, unsigned headerSize = 40) {
    std::vector<BYTE> dib(40 + 4 * static_cast<std::size_t>(colourCount) +
                          static_cast<std::size_t>(imageBytes));
    Put32(dib, 0, headerSize);
    Put32(dib, 4, static_cast<unsigned>(width));
    Put32(dib, 8, static_cast<unsigned>(height));
    Put16(dib, 12, 1);
    Put16(dib, 14, static_cast<unsigned>(bitCount));
    Put32(dib, 20, sizeImage);
    Put32(dib, 32, clrUsed);
    for (int i = 0; i < colourCount; ++i) {
        dib[40 + 4 * i] = static_cast<BYTE>(i);           // blue
        dib[40 + 4 * i + 2] = static_cast<BYTE>(255 - i); // red
    }
    for (int i = 0; i < imageBytes; ++i)
        dib[40 + 4 * colourCount + i] = static_cast<BYTE>(i * 7);
    return dib;
}

// Records the string ids reported through it; a test gives it to each holder.
class MessageRecorder : public IMessageSink {
public:
    void ShowMessage(const CString&, const CString&, CWnd*) override { messages.push_back(0); }
    void ShowString(UINT nID, CWnd*) override { messages.push_back(nID); }
    std::vector<UINT> messages;
};

} // namespace

TEST(Dib, ColourCountsAndSizes) {
    struct Case {
        int width, height, bits;
        unsigned clrUsed, sizeImage;
        int colours, imageSize;
        bool palette;
    };
    const Case cases[] = {
        {4, 2, 8, 0, 0, 256, 8, true},  // 8 bits without a used count: 256 entries
        {4, 2, 8, 3, 0, 3, 8, true},    // the used count wins
        {4, 2, 24, 0, 0, 0, 24, false}, // 24 bits: no table, no palette
        {33, 2, 1, 0, 0, 2, 16, true},  // 33 one-bit pixels need 8 bytes a row
        {5, 3, 4, 0, 0, 16, 12, true},   {48, 48, 24, 0, 6912, 0, 6912, false},
        {3, -2, 24, 0, 0, 0, 24, false}, // top-down rows count the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        std::vector<BYTE> dib =
            PackedDib(c.width, c.height, c.bits, c.clrUsed, c.sizeImage, c.colours, c.imageSize);
        CDib holder;
        ASSERT_TRUE(holder.LoadFromMemory(dib.data(), dib.size()));
        EXPECT_EQ(holder.m_nColours, c.colours);
        EXPECT_EQ(holder.m_nImageSize, c.imageSize);
        EXPECT_EQ(holder.m_pColourTable, dib.data() + 40);
        EXPECT_EQ(holder.m_pBits, dib.data() + 40 + 4 * c.colours);
        EXPECT_EQ(holder.m_hPalette != nullptr, c.palette);
        EXPECT_TRUE(holder.UsesHandedMemory());
    }
}

TEST(Dib, RefusesDamagedBitmaps) {
    MessageRecorder recorder;
    CDib holder;
    holder.m_pMessageSink = &recorder;
    std::vector<BYTE> v4 = PackedDib(4, 2, 24, 0, 0, 0, 24, 108); // not a 40-byte info header
    EXPECT_FALSE(holder.LoadFromMemory(v4.data(), v4.size()));
    std::vector<BYTE> shortBits = PackedDib(4, 2, 24, 0, 0, 0, 24);
    EXPECT_FALSE(holder.LoadFromMemory(shortBits.data(), shortBits.size() - 1));
    std::vector<BYTE> hugeTable = PackedDib(4, 2, 8, 0x7FFFFFFF, 0, 0, 8);
    EXPECT_FALSE(holder.LoadFromMemory(hugeTable.data(), hugeTable.size()));
    std::vector<BYTE> hugeImage = PackedDib(100000, 100000, 24, 0, 0, 0, 0);
    EXPECT_FALSE(holder.LoadFromMemory(hugeImage.data(), hugeImage.size()));
    EXPECT_TRUE(holder.IsEmpty());
    EXPECT_EQ(recorder.messages, (std::vector<UINT>(4, IDS_DIB_ALLOT_ERROR)));
}

TEST(Dib, MappedBlockReplacesTheHandedMemory) {
    std::vector<BYTE> dib = PackedDib(4, 2, 8, 4, 0, 4, 8);
    CDib holder;
    ASSERT_TRUE(holder.LoadFromMemory(dib.data(), dib.size()));
    holder.m_rcDest = CDib::Area{1, 2, 30, 40};
    ASSERT_TRUE(holder.CopyToMappedBlock());
    EXPECT_FALSE(holder.UsesHandedMemory());
    void* first = holder.m_pMapView;
    ASSERT_NE(first, nullptr);
    const BYTE* file = static_cast<const BYTE*>(first) + 2; // the file image, its header aligned
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[2] | file[3] << 8, 54 + 16 + 8); // size field
    EXPECT_EQ(file[10], 54 + 16);                   // offset of the bits
    EXPECT_EQ(std::memcmp(file + 14, dib.data(), dib.size()), 0);
    EXPECT_EQ(holder.m_nColours, 4);
    EXPECT_EQ(holder.m_nImageSize, 8);
    EXPECT_EQ(holder.m_rcDest.cx, 30);
    EXPECT_NE(holder.m_hPalette, nullptr);

    // The handed memory may go away now; a second copy replaces the first block.
    std::fill(dib.begin(), dib.end(), 0);
    ASSERT_TRUE(holder.CopyToMappedBlock());
    EXPECT_NE(holder.m_pMapView, nullptr);
    const BYTE* second = static_cast<const BYTE*>(holder.m_pMapView) + 2;
    EXPECT_EQ(second[14], 40);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(holder.m_pInfoHeader) % 4, 0u);
    EXPECT_EQ(holder.m_pBits[1], 7);
    holder.Clear();
    EXPECT_EQ(holder.m_pMapView, nullptr);
    EXPECT_EQ(holder.m_hMapping, nullptr);
}

TEST(Dib, BitmapFileRoundTripAndRefusals) {
    MessageRecorder recorder;
    std::vector<BYTE> dib = PackedDib(5, 3, 8, 2, 0, 2, 24);
    CDib source;
    source.m_pMessageSink = &recorder;
    ASSERT_TRUE(source.LoadFromMemory(dib.data(), dib.size()));
    CMemFile file;
    ASSERT_TRUE(source.WriteBitmapFile(&file));
    EXPECT_EQ(file.GetLength(), 14u + 40 + 8 + 24);
    const BYTE* bytes = file.GetBufferPtr();
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[2] + bytes[3] + bytes[4] + bytes[5], 0); // size field 0
    EXPECT_EQ(bytes[10], 54 + 8);

    file.SeekToBegin();
    CDib read;
    read.m_pMessageSink = &recorder;
    ASSERT_TRUE(read.ReadBitmapFile(&file));
    EXPECT_EQ(read.m_nColours, 2);
    EXPECT_EQ(read.m_nImageSize, 24);
    EXPECT_EQ(std::memcmp(read.m_pBits, dib.data() + 48, 24), 0);
    EXPECT_FALSE(read.UsesHandedMemory());
    EXPECT_TRUE(recorder.messages.empty());

    // Not "BM", cut short, or a bits offset that leaves no room for the header: "Read error".
    std::vector<BYTE> whole(bytes, bytes + file.GetLength());
    std::vector<std::vector<BYTE>> damaged;
    damaged.push_back(whole);
    damaged.back()[0] = 'X';
    damaged.push_back(std::vector<BYTE>(whole.begin(), whole.begin() + 10));
    damaged.push_back(std::vector<BYTE>(whole.begin(), whole.end() - 1));
    damaged.push_back(whole);
    damaged.back()[10] = 20;
    damaged.push_back(whole);
    damaged.back()[10] = 60; // room for 46 bytes: less than the header and its two colours
    for (auto& bad : damaged) {
        CMemFile badFile(bad.data(), static_cast<UINT>(bad.size()));
        CDib holder;
        holder.m_pMessageSink = &recorder;
        EXPECT_FALSE(holder.ReadBitmapFile(&badFile));
        EXPECT_TRUE(holder.IsEmpty());
    }
    EXPECT_EQ(recorder.messages, (std::vector<UINT>(damaged.size(), IDS_DIB_READ_ERROR)));
}

// The timed stimulus record's file layout, against bytes assembled by hand: eight little-endian words (use B,
// input, input level, output A, output B, edge A, edge B, delay) and the three counted strings (input, output
// A, output B); the same bytes read back give the same record.
#include "common/app/StimulusRecord.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Word(unsigned v) {
    return std::string{(char)(v & 0xFF), (char)((v >> 8) & 0xFF), (char)((v >> 16) & 0xFF), (char)(v >> 24)};
}

TEST(StimulusRecord, FileLayoutByHand) {
    StimulusRecord r;
    r.m_bUseB = 1, r.m_nInput = 12, r.m_nInputLevel = 1, r.m_nOutputA = 3, r.m_nOutputB = 9;
    r.m_nEdgeA = 1, r.m_nEdgeB = 0, r.m_nDelayMs = 3600000;
    r.m_strInput = "X01", r.m_strOutputA = "Q04", r.m_strOutputB = "";

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        StoreStimulus(ar, r);
        ar.Close();
    }
    const std::string bytes((const char*)file.GetBufferPtr(), (size_t)file.GetLength());
    const std::string want = Word(1) + Word(12) + Word(1) + Word(3) + Word(9) + Word(1) + Word(0) +
                             Word(0x0036EE80) + "\x03X01" + "\x03Q04" + std::string(1, '\0');
    EXPECT_EQ(bytes, want);
    EXPECT_EQ(kMinStimulusBytes, 35);

    std::vector<BYTE> copy(want.begin(), want.end());
    CMemFile in(copy.data(), (UINT)copy.size());
    CArchive ar(&in, CArchive::load);
    StimulusRecord back;
    LoadStimulus(ar, back);
    EXPECT_EQ(back, r);
}

} // namespace

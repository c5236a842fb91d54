// A program with every block kind the relay keeps, written into records and read back from the replies the
// relay gives for them: the same blocks with the same parameters, and every input names the same source
// (constants as the one High and Low block, an analog input as its A operand, a timer's second output as the
// timer's name in lower case, as the record carries them).
#include "EveryKind.h"
#include "ImageTestSupport.h"

#include "fbd/program/OperandPool.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;

namespace {

TEST(ImageRoundTrip, EveryBlockKindComesBack) {
    Program g;
    BuildEveryKind(g);
    CProgramImage image(g.p.program, TestTarget(3.1f));
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error))
        << error.strText.GetString() << " " << error.strBlock.GetString();

    CFbdProgramData read;
    COperandPool pool{Counts()};
    CProgramImageReader reader(read, pool);
    reader.Begin();
    int aq = 0;
    for (const ImageFrame& f : frames) {
        const std::string letters = f.bytes.substr(5, 2);
        ReadResult result = ReadResult::Skipped;
        if (letters == "DW") {
            const std::string reply = BlockRecordAsReply(f);
            result = reader.DecodeBlockReply((const BYTE*)reply.data(), (int)reply.size());
        } else if (letters == "PW") {
            result = reader.DecodeAnalogOutputReply((const BYTE*)f.bytes.data(), (int)f.bytes.size(), aq++);
        } else if (letters == "OW") {
            result = reader.DecodeCoilReply((const BYTE*)f.bytes.data(), (int)f.bytes.size());
        } else {
            continue;
        }
        EXPECT_EQ(result, ReadResult::Created) << Show(f.bytes) << " " << reader.m_strError.GetString();
    }
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();

    auto find = [&](const CFbdProgramData& prog, const CString& sym) -> const CItemBase* {
        for (const CItemBase* b : prog.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return b;
        return nullptr;
    };
    int compared = 0;
    for (const CItemBase* b : g.p.program.m_blockList.m_blocks) {
        const CItemBase* back = find(read, b->m_strSymbol);
        ASSERT_NE(back, nullptr) << b->m_strSymbol.GetString();
        if (HasRecord(*b)) {
            EXPECT_EQ(Describe(*back), Describe(*b)) << b->m_strSymbol.GetString();
            ++compared;
        } else {
            EXPECT_EQ(back->m_nType, b->m_nType) << b->m_strSymbol.GetString();
        }
    }
    EXPECT_EQ(compared, 47);
    // Every linked input names its source again; no other input is linked.
    int links = 0;
    for (const PinRecord& pin : read.m_pinTable.m_pins) {
        if (pin.m_nPinKind != 0)
            continue;
        const std::string key =
            std::string(pin.m_strBlockSymbol.GetString()) + "/" + pin.m_strPinNo.GetString();
        const auto it = g.expected.find(key);
        if (it == g.expected.end()) {
            EXPECT_TRUE(pin.m_strConnection.IsEmpty()) << key << " " << pin.m_strConnection.GetString();
            continue;
        }
        EXPECT_STREQ(pin.m_strConnection.GetString(), it->second.c_str()) << key;
        ++links;
    }
    EXPECT_EQ(links, (int)g.expected.size());
    EXPECT_FALSE(reader.m_bElementUnavailable);

    // Every source resolves to an output pin of the block that fed the input.
    EXPECT_TRUE(reader.ResolveSources().empty());
    for (const PinRecord& pin : read.m_pinTable.m_pins) {
        if (pin.m_nPinKind != 0 || pin.m_strConnection.IsEmpty())
            continue;
        const std::string key =
            std::string(pin.m_strBlockSymbol.GetString()) + "/" + pin.m_strPinNo.GetString();
        std::string block = g.expected[key];
        if (block[0] == 'b')
            block[0] = 'B';
        else if (block.size() == 3 && block[0] == 'A')
            block = "Ai" + block.substr(1);
        const PinRecord* out = read.m_pinTable.FindById(pin.m_nSourceId);
        ASSERT_NE(out, nullptr) << key;
        EXPECT_EQ(out->m_nPinKind, 1) << key;
        EXPECT_STREQ(out->m_strBlockSymbol.GetString(), block.c_str()) << key;
        EXPECT_STREQ(out->m_strPinNo.GetString(), g.sourcePin[key].c_str()) << key;
    }
}

} // namespace

namespace {

// Replies damaged at random (bytes changed, cut short) never crash a decoder: each is taken whole or refused,
// and a refused one leaves the program and the pool as they were. Fixed seed, so every run sees the same
// replies.
TEST(ImageHostile, MutatedRepliesAreTakenWholeOrRefused) {
    Program g;
    BuildEveryKind(g);
    CProgramImage image(g.p.program, TestTarget(3.1f));
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error));
    std::vector<std::pair<char, std::string>> replies;
    for (const ImageFrame& f : frames) {
        const std::string letters = f.bytes.substr(5, 2);
        if (letters == "DW")
            replies.push_back({'D', BlockRecordAsReply(f)});
        else if (letters == "OW")
            replies.push_back({'O', f.bytes});
        else if (letters == "PW")
            replies.push_back({'P', f.bytes});
    }
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    int refused = 0, taken = 0;
    CFbdProgramData read;
    COperandPool pool{Counts()};
    const COperandPool fresh{Counts()};
    for (int round = 0; round < 20000; ++round) {
        const auto& [kind, original] = replies[next() % replies.size()];
        std::string reply = original;
        const int changes = 1 + (int)(next() % 3);
        for (int i = 0; i < changes; ++i)
            reply[next() % reply.size()] = (char)(next() & 0xFF);
        if (next() % 4 == 0)
            reply.resize(next() % reply.size());
        read.ClearDiagram();
        pool.Reset();
        CProgramImageReader reader(read, pool);
        reader.Begin();
        const BYTE* bytes = reinterpret_cast<const BYTE*>(reply.data());
        const int len = (int)reply.size();
        const ReadResult r = kind == 'D'   ? reader.DecodeBlockReply(bytes, len)
                             : kind == 'O' ? reader.DecodeCoilReply(bytes, len)
                                           : reader.DecodeAnalogOutputReply(bytes, len, 0);
        if (r == ReadResult::Created) {
            ++taken;
            ASSERT_EQ(read.m_blockList.Size(), 1);
            const CItemBase* b = read.m_blockList.m_blocks.front();
            int pins = 0;
            for (const PinRecord& p : read.m_pinTable.m_pins)
                pins += p.m_strBlockSymbol == b->m_strSymbol;
            EXPECT_EQ(pins, b->m_nPinCount) << Show(reply);
        } else {
            refused += r == ReadResult::Refused;
            EXPECT_EQ(read.m_blockList.Size(), 0) << Show(reply);
            EXPECT_EQ(read.m_pinTable.Size(), 0) << Show(reply);
            EXPECT_TRUE(reader.m_readSourceNames.empty());
            for (int k = 0; k < kOperandKinds; ++k)
                EXPECT_EQ(pool.FreeCount((OperandKind)k), fresh.FreeCount((OperandKind)k));
        }
        reader.PlaceInputBlocks();
        reader.PlaceOutputCoils();
    }
    EXPECT_GT(refused, 5000);
    EXPECT_GT(taken, 500);
}

} // namespace

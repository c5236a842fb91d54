// The replies a QuarnFBD Read decodes (CProgramImageReader): block records of both firmware generations, the
// analog output, coil area, glyph, analog input and settings replies, in any order and number, then the
// rebuild the Read ends with (input blocks, output coils, sources resolved). Each reply is exactly as long as
// the input gives it (a separate allocation, so a read past it is caught under the sanitizers). Checked: a
// refused record adds no block and no pin; an empty or skipped one adds no block; every pin id the rebuild
// reports unresolved is a pin of the program.
//
// Input: records of one byte what is decoded (0 a block reply, 1 an analog output reply, 2 a coil area reply,
// 3 an older block reply, 4 an older coil reply, 5 a glyph, 6 an analog input, 7 "SR", 8 "XR"; the byte
// modulo 9), one byte the index (analog output 0-3, glyph 0-59, channel 1-8, modulo their range), one byte
// the reply's length, then the reply.
#include "FuzzSupport.h"

#include "ImageTestSupport.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageReader.h"
#include "fbd/program/OperandPool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace fbd;
using namespace fbd::image;
using quarnfuzz::Check;

namespace {

// inputs, analog inputs, AT, AQ, DR, Q, X, Y, H, HS, L, M, N, P, S, T, C, R, G, Z, AS, MD, PID, MX, AR, MU:
// the largest model's counts.
const OperandCounts kCounts = {12, 8, 4,  4,  240, 8,  12, 12, 31, 2,  8,  63, 63,
                               2,  1, 31, 31, 31,  31, 4,  31, 31, 15, 15, 15, 15};

std::string Record(int nKind, int nIndex, const std::string& reply) {
    std::string r;
    r += (char)nKind;
    r += (char)nIndex;
    r += (char)reply.size();
    return r + reply;
}

quarnfuzz::Seeds MakeSeeds() {
    // A few replies of the forms the reader takes, made as the image tests make them (ImageTestSupport.h:
    // fields at their byte positions, checksum, ETX), give the fuzzer each decoder's shape.
    quarnfuzz::Seeds seeds;
    seeds.emplace_back("coils.bin", Record(2, 0, test::Hand(17, "OR", {{7, "Q01B012"}})) +
                                        Record(2, 0, test::Hand(17, "OR", {{7, "M0AHHH0"}})) +
                                        Record(2, 0, test::Hand(25, "OR", {{7, "S01   XI03 8Q01"}})));
    const std::string timers = test::Hand(38, "DR",
                                          {{7, "B002"},
                                           {11, "1T"},
                                           {13, "03"},
                                           {15, "I01 "},
                                           {19, "072"},
                                           {22, "00015"},
                                           {27, "04"},
                                           {29, "3"},
                                           {30, "1AT01"}});
    const std::string counter = test::Hand(47, "DR",
                                           {{7, "B003"},
                                            {11, "1C"},
                                            {13, "05"},
                                            {19, "08"},
                                            {21, "I01 "},
                                            {25, "00150"},
                                            {30, "0000300"},
                                            {37, "00-0020"}});
    seeds.emplace_back("blocks.bin", Record(0, 0, timers) + Record(0, 0, counter) +
                                         Record(2, 0, test::Hand(17, "OR", {{7, "Q01B002"}})) +
                                         Record(2, 0, test::Hand(17, "OR", {{7, "Q02B003"}})));
    seeds.emplace_back("older.bin", Record(3, 0, test::Hand(30, "DR", {{7, "B05T"}, {12, "I01"}})) +
                                        Record(4, 0, test::Hand(17, "OR", {{7, "Q01B05"}})));
    seeds.emplace_back("settings.bin", Record(5, 3, test::Hand(76, "UR", {{9, std::string(64, 'F')}})) +
                                           Record(6, 2, test::Hand(16, "AR", {{7, "123+45"}})) +
                                           Record(7, 0, test::Hand(16, "SR", {{9, "1234"}})) +
                                           Record(8, 0, test::Hand(12, "XR", {{7, "13"}})) +
                                           Record(1, 1, test::Hand(20, "PR", {{7, "AQ02"}, {11, "0500"}})));
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quarnfuzz::ByteReader in(data, size);
    CFbdProgramData program;
    COperandPool pool(kCounts);
    CProgramImageReader reader(program, pool);
    reader.Begin();
    while (!in.AtEnd()) {
        const int nKind = in.Byte() % 9;
        const int nIndex = in.Byte();
        const std::string_view piece = in.Piece();
        const std::unique_ptr<uint8_t[]> reply = quarnfuzz::ExactCopy(piece);
        const BYTE* p = reply.get();
        const int n = (int)piece.size();
        const size_t blocksBefore = program.m_blockList.m_blocks.size();
        const size_t pinsBefore = program.m_pinTable.m_pins.size();
        ReadResult result = ReadResult::Created;
        switch (nKind) {
            case 0:
                result = reader.DecodeBlockReply(p, n);
                break;
            case 1:
                result = reader.DecodeAnalogOutputReply(p, n, nIndex % 4);
                break;
            case 2:
                result = reader.DecodeCoilReply(p, n);
                break;
            case 3:
                result = reader.DecodeBlockReplyOld(p, n);
                break;
            case 4:
                result = reader.DecodeCoilReplyOld(p, n);
                break;
            case 5:
                reader.DecodeGlyphReply(p, n, nIndex % 60);
                break;
            case 6:
                reader.DecodeAnalogReply(p, n, 1 + nIndex % 8);
                break;
            case 7:
                reader.DecodeSrReply(p, n);
                break;
            default:
                reader.DecodeXrReply(p, n);
                break;
        }
        if (result == ReadResult::Refused) {
            Check(program.m_blockList.m_blocks.size() == blocksBefore, "a refused record added a block");
            Check(program.m_pinTable.m_pins.size() == pinsBefore, "a refused record added a pin");
            // The Read stops at a refused record.
            return 0;
        }
        if (result == ReadResult::Empty || result == ReadResult::Skipped)
            Check(program.m_blockList.m_blocks.size() == blocksBefore, "an empty record added a block");
    }
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    for (int id : reader.ResolveSources()) {
        bool bFound = false;
        for (const PinRecord& pin : program.m_pinTable.m_pins)
            bFound = bFound || pin.m_nPinId == id;
        Check(bFound, "an unresolved pin id is no pin of the program");
    }
    return 0;
}

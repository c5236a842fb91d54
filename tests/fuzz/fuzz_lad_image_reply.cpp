// The replies a QuarnLAD Read or Compare decodes: a table record of any kind into any entry number, a line
// frame of either width into any frame number, the value slots, the system registers and a glyph. The reply
// is exactly as long as the input gives it (a separate allocation, so a read past it is caught under the
// sanitizers). Checked: nothing outside the decoded entry changes (the counter's extra byte and the HMI page
// of the entry apart), and a line frame touches only the planes' bytes of its own four lines and the line
// above them.
//
// The older relay's replies (firmware 2.5 and lower) the same way: a table record into the older layout, a line
// frame into the twelve-byte lines.
//
// Input: byte 0 what is decoded (a table 1-17, 18 a 4-cell line frame, 19 a 6-cell one, 20 the value slots,
// 21 the registers, 22 a glyph; 23-30 an older record of T, C, G, R, H, P, L, A, 31 an older line frame), byte
// 1 the entry or frame number, the rest the reply.
#include "FuzzSupport.h"

#include "lad/link/image/LadImage.h"
#include "lad/link/image/LadImageOld.h"

#include <cstring>
#include <memory>
#include <string>

using namespace lad;
using namespace lad::image;

namespace {

std::string Frame(int len, const std::string& body) {
    std::string b((size_t)len, '0');
    b[0] = 0x02, b[1] = '#', b[2] = '0', b[3] = '1', b[4] = 'D';
    b.replace(5, body.size(), body);
    SealFrame(b);
    return b;
}

std::string Input(int what, int n, const std::string& reply) {
    return std::string{char(what), char(n)} + reply;
}

quarnfuzz::Seeds MakeSeeds() {
    return {
        {"timer", Input((int)LadTable::T, 3, Frame(29, "FRT03023I050123400000"))},
        {"counter-8", Input((int)LadTable::C, 2, Frame(37, "FRC0208I031C1000456789" "1AQ0300"))},
        {"pwm-1", Input((int)LadTable::P, 1, Frame(121, "FRP01113I01      1C0200001234"))},
        {"mu", Input((int)LadTable::MU, 2, Frame(31, "GRMU020200337F130390000C"))},
        {"hmi", Input((int)LadTable::H, 31, Frame(78, "FRH312AB\xFF"))},
        {"lines-4", Input(18, 75, Frame(67, "LR75I01I02X0 M1F8"))},
        {"lines-6", Input(19, 50, Frame(93, "lR50I0AI0AI0AI0AF"))},
        {"slots", Input(20, 16, Frame(128, "PRDR0110" "0-10012" "1DR0700"))},
        {"registers", Input(21, 0, Frame(40, "HRDRD004-00012023456"))},
        {"glyph", Input(22, 0, Frame(76, "UR0501"))},
        {"older-timer", Input(23, 1, Frame(24, "FRT01I05208T03  "))},
        {"older-counter-8", Input(24, 3, Frame(37, "FRC03I02   800123456789A03   "))},
        {"older-clock-3", Input(26, 3, Frame(26, "FRR033241231080123"))},
        {"older-hmi", Input(27, 15, Frame(62, "FRH0F1HELLO\xFF"))},
        {"older-pwm", Input(28, 1, Frame(103, "FRP01I03   M0A26789012345"))},
        {"older-lines", Input(31, 50, Frame(51, "LR50I1I2X3MF5        0        01Q12Q24M3ZT5"))},
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quarnfuzz::ByteReader in(data, size);
    const int what = in.Byte() % 32;
    const int n = in.Byte();
    const std::string_view rest = in.Rest();
    const std::unique_ptr<uint8_t[]> bytes = quarnfuzz::ExactCopy(rest);
    const std::string_view reply(reinterpret_cast<const char*>(bytes.get()), rest.size());

    static CLadProgram program;
    static CLadProgram before;
    program = CLadProgram();
    before = program;
    if (what >= 1 && what <= 17) {
        const LadTable table = LadTable(what);
        DecodeEntry(reply, table, n, program);
        // Everything but the entry itself (and what belongs to it) is as it was.
        if (BYTE* e = EntryBytes(program, table, n)) {
            std::memcpy(e, EntryBytes(before, table, n), (size_t)TableStride(table));
            if (table == LadTable::C)
                program.m_tblC[kCounterExtraBase + n] = before.m_tblC[kCounterExtraBase + n];
            if (table == LadTable::H)
                std::memcpy(program.m_hmiPages[n], before.m_hmiPages[n], sizeof program.m_hmiPages[n]);
        }
        if (!(program == before))
            quarnfuzz::Fail("a table record changed the program outside its entry");
    } else if (what == 18 || what == 19) {
        const int lineBytes = what == 19 ? kWideLineBytes : kNarrowLineBytes;
        DecodeLineFrame(reply, n, lineBytes, program.m_cells, program.m_links);
        const int first = n >= 1 ? std::max(0, 4 * lineBytes * (n - 1) - lineBytes) : 0;
        const int last = n >= 1 ? 4 * lineBytes * n : 0;
        for (int i = 0; i < kCellPlaneBytes; ++i)
            if ((i < first || i >= last) &&
                (program.m_cells[i] != before.m_cells[i] || program.m_links[i] != before.m_links[i]))
                quarnfuzz::Fail("a line frame changed bytes outside its lines");
    } else if (what == 20) {
        BYTE slots[16][3] = {};
        BYTE* p[16];
        for (int i = 0; i < 16; ++i)
            p[i] = slots[i];
        DecodeValueSlots(reply, 1 + n % 16, p);
    } else if (what == 21) {
        DecodeSystemRegisters(reply);
    } else if (what == 22) {
        BYTE glyph[32] = {};
        DecodeGlyphReply(reply, glyph);
    } else if (what >= 23 && what <= 30) {
        static constexpr LadTable kOlder[] = {LadTable::T, LadTable::C, LadTable::G, LadTable::R,
                                              LadTable::H, LadTable::P, LadTable::L, LadTable::A};
        const LadTable table = kOlder[what - 23];
        DecodeOldEntry(reply, table, n, program);
        if (BYTE* e = EntryBytes(program, table, n)) {
            std::memcpy(e, EntryBytes(before, table, n), (size_t)TableStride(table));
            if (table == LadTable::H)
                std::memcpy(program.m_hmiPages[n], before.m_hmiPages[n], sizeof program.m_hmiPages[n]);
        }
        if (!(program == before))
            quarnfuzz::Fail("an older record changed the program outside its entry");
    } else if (what == 31) {
        DecodeOldLineFrame(reply, n, program.m_cells, program.m_links);
        const int first = n >= 1 ? std::max(0, 4 * kOldLineBytes * (n - 1) - kOldLineBytes) : 0;
        const int last = n >= 1 ? 4 * kOldLineBytes * n : 0;
        for (int i = 0; i < kCellPlaneBytes; ++i)
            if ((i < first || i >= last) &&
                (program.m_cells[i] != before.m_cells[i] || program.m_links[i] != before.m_links[i]))
                quarnfuzz::Fail("an older line frame changed bytes outside its lines");
    }
    return 0;
}

// The ladder program the relay keeps in ladder edit mode, in the image of its firmware generation: the Write's
// line frames ("LW", "lW"; the older relay's "LW" of 51 bytes), table records ("FW" and a kind letter, "GW" and
// two) and analog output record ("PWAQ") are kept by the request a Read or Compare sends for them ("LR", "lR",
// "FR", "GR", "PRAQ0104"); the data register values of the "GWDR" records answer the sixteen-value reads
// "PRDR". An entry never written answers with the record of a new program in the relay's generation (the
// project's own image of its default entry), a line frame never written with blank lines; the older relay keeps
// entries 1-15 (data links 1-8, PWM 1) of its tables only. In function block edit mode these records are refused
// with '8'. The data register values ("HW"), glyphs ("UW") and the end record ("EW") are the relay's shared
// records (RelayProgram.cpp), kept apart per edit mode like every record.
#include "tools/relay-emulator/RelayLadderImage.h"
#include "tools/relay-emulator/Relay.h"
#include "tools/relay-emulator/RelayFrame.h"

#include "lad/link/image/LadImage.h"
#include "lad/link/image/LadImageOld.h"

#include <cstdio>
#include <optional>
#include <tuple>

namespace relayemu {

using lad::LadTable;

namespace {

// Firmware 2.5 and lower keeps the older image.
bool OlderImage(const RelayState& st) {
    return lad::image::TakesOlderImage(st.config.firmware.c_str());
}

// The record of entry n of a new program in the relay's generation, from byte 7 to the checksum.
std::string DefaultRecord(LadTable table, int n, bool older) {
    static const lad::CLadProgram program;
    static const lad::image::ImageTarget target = [] {
        lad::image::ImageTarget t;
        t.nModelCode = 0x24;
        t.used = lad::image::BlockUsage::All();
        return t;
    }();
    const std::string frame = older ? lad::image::CLadOldImageWriter(program, target).BuildEntry(table, n).bytes
                                    : lad::image::CLadImageWriter(program, target).BuildEntry(table, n).bytes;
    return frame.size() > 10 ? frame.substr(7, frame.size() - 10) : std::string();
}

// The entries a table has on the relay of its generation.
int RelayEntries(LadTable table, bool older) {
    return older ? lad::image::OldTableEntries(table) : lad::image::TableEntries(table);
}

// Blank lines of a line frame: per contact column four blank cells and the link digit 0, then four blank
// coils (the older frame: two characters a contact, three a coil).
std::string BlankLines(bool bWide, bool older) {
    std::string d = "00"; // the frame number's place, filled by the caller
    if (older)
        return d + std::string(8, ' ') + "0" + std::string(8, ' ') + "0" + std::string(8, ' ') + "0" +
               std::string(12, ' ');
    for (int c = 0; c < (bWide ? 5 : 3); ++c)
        d += std::string(12, ' ') + "0";
    d += std::string(16, ' ');
    return d;
}

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}

int EntryNumber(const std::string& f, int pos) {
    const int hi = HexValue(f[(size_t)pos]), lo = HexValue(f[(size_t)pos + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Record data: byte 7 to the checksum.
std::string Data(const std::string& f) {
    return f.size() > 10 ? f.substr(7, f.size() - 10) : std::string();
}

// A read of the kept ladder program: the monitor table's entry first, '8' in function block mode, '3' while
// locked, else the kept record.
std::optional<Reply> KeptLadderAnswer(RelayState& st, const std::string& body) {
    if (auto m = st.monitor.find(body); m != st.monitor.end())
        return Reply::Data(m->second);
    if (!st.config.ladderMode)
        return Reply::Error('8');
    if (st.Locked())
        return Reply::Error('3');
    if (auto it = st.image.find(body); it != st.image.end())
        return Reply::Data(it->second);
    return std::nullopt;
}

} // namespace

void Relay::RegisterLadderCommands() {
    auto add = [this](RelayCommand s) { m_commands.push_back(std::move(s)); };
    // A record write: refused in function block mode; the frame is checked by the handler.
    auto write = [&add](const char* letters, int requestLength, CommandHandler h) {
        add({letters, requestLength, 0, true, true, false,
             [h = std::move(h)](RelayState& st, const std::string& f) {
                 if (!st.config.ladderMode)
                     return Reply::Error('8');
                 return h(st, f);
             }});
    };

    // Line frames: the frame number in two decimal digits at 7-8 (the older relay: "LW" of 51 bytes, 50 frames;
    // its frames of the newer lengths, and the newer relay's of the older length, are refused).
    for (const auto& [letters, len, frames, older] :
         {std::tuple{"LW", 67, 75, false}, std::tuple{"lW", 93, 50, false}, std::tuple{"LW", 51, 50, true}}) {
        const std::string readLetters = std::string(1, letters[0]) + "R";
        write(letters, len, [readLetters, frames, older](RelayState& st, const std::string& f) {
            if (!IsDecimal(f[7]) || !IsDecimal(f[8]) || OlderImage(st) != older)
                return Reply::Error('4');
            const int k = (f[7] - '0') * 10 + (f[8] - '0');
            if (k < 1 || k > frames)
                return Reply::Error('4');
            st.image[readLetters + f.substr(7, 2)] = Data(f);
            return Reply::Data(f.substr(7, 2));
        });
    }
    for (const char* readLetters : {"LR", "lR"}) {
        add({readLetters, 12, 0, false, false, false, [](RelayState& st, const std::string& f) {
                 const std::string body = f.substr(5, 4);
                 if (auto kept = KeptLadderAnswer(st, body))
                     return *kept;
                 if (!IsDecimal(f[7]) || !IsDecimal(f[8]))
                     return Reply::Error('4');
                 std::string d = BlankLines(f[5] == 'l', OlderImage(st));
                 d.replace(0, 2, f.substr(7, 2));
                 return Reply::Data(d);
             }});
    }

    // Table records: "FW" and a kind letter, or "GW" and two, then the entry number as two hex digits.
    // The older relay's records: timer, comparator and clock switch 24, counter 26 or 37, clock switch of mode
    // 3 26, HMI page 62, PWM 103, data link 20 bytes (the HMI page and PWM frames end before their request's
    // length; what follows their ETX is no frame).
    for (int len : {29, 28, 37, 31, 27, 78, 121, 26, 20, 24, 62, 103}) {
        write("FW", len, [](RelayState& st, const std::string& f) {
            const LadTable table = LadTableOfLetters(std::string(1, f[7]));
            const int n = EntryNumber(f, 8);
            if (table == LadTable::None || n < 1 || n > RelayEntries(table, OlderImage(st)))
                return Reply::Error('4');
            st.image["FR" + f.substr(7, 3)] = Data(f);
            return Reply::Data(f.substr(7, 3));
        });
    }
    for (int len : {31, 38, 56, 49, 70, 21}) {
        write("GW", len, [](RelayState& st, const std::string& f) {
            const LadTable table = LadTableOfLetters(f.substr(7, 2));
            const int n = EntryNumber(f, 9);
            if (table == LadTable::None || n < 1 || n > RelayEntries(table, OlderImage(st)))
                return Reply::Error('4');
            st.image["GR" + f.substr(7, 4)] = Data(f);
            return Reply::Data(f.substr(7, 4));
        });
    }
    add({"FR", 13, 0, false, false, false, [](RelayState& st, const std::string& f) {
             const std::string body = f.substr(5, 5);
             if (auto kept = KeptLadderAnswer(st, body))
                 return *kept;
             const LadTable table = LadTableOfLetters(std::string(1, f[7]));
             const int n = EntryNumber(f, 8);
             const bool older = OlderImage(st);
             if (table == LadTable::None || n < 1 || n > RelayEntries(table, older))
                 return Reply::Error('4');
             return Reply::Data(DefaultRecord(table, n, older));
         }});
    add({"GR", 14, 0, false, false, false, [](RelayState& st, const std::string& f) {
             const std::string body = f.substr(5, 6);
             if (auto kept = KeptLadderAnswer(st, body))
                 return *kept;
             const LadTable table = LadTableOfLetters(f.substr(7, 2));
             const int n = EntryNumber(f, 9);
             const bool older = OlderImage(st);
             if (table == LadTable::None || n < 1 || n > RelayEntries(table, older))
                 return Reply::Error('4');
             return Reply::Data(DefaultRecord(table, n, older));
         }});

    // The four analog outputs in one record.
    write("PWAQ0104", 44, [](RelayState& st, const std::string& f) {
        st.image["PRAQ0104"] = Data(f);
        return Reply::Data("AQ0104");
    });
    add({"PRAQ0104", 16, 0, false, false, false, [](RelayState& st, const std::string& f) {
             if (auto kept = KeptLadderAnswer(st, f.substr(5, 8)))
                 return *kept;
             return Reply::Data("AQ0104" + std::string(28, '0'));
         }});
    // Sixteen data register values from the first register's number (two hex digits) and "10": each the
    // value slot of its "GWDR" record, 0 where none was written.
    add({"PRDR", 16, 0, false, false, false, [](RelayState& st, const std::string& f) {
             if (auto m = st.monitor.find(f.substr(5, 8)); m != st.monitor.end())
                 return Reply::Data(m->second);
             if (!st.config.ladderMode)
                 return Reply::Error('8');
             if (st.Locked())
                 return Reply::Error('3');
             const int first = EntryNumber(f, 9);
             if (first < 1 || first > 240)
                 return Reply::Error('4');
             std::string d = f.substr(7, 6);
             for (int k = 0; k < 16; ++k) {
                 const int n = first + k;
                 char key[8];
                 std::snprintf(key, sizeof key, "GRDR%02X", n & 0xFF);
                 auto it = n <= 240 ? st.image.find(key) : st.image.end();
                 // The record's data from byte 7: "DR", the number, then the value at byte 11.
                 d += it != st.image.end() && it->second.size() >= 11 ? it->second.substr(4, 7) : "0000000";
             }
             return Reply::Data(d);
         }});

    // A block setting changed on the panel's HMI pages: "PW", the kind letter and the block number ('0', then
    // one character: '1'-'9', or n + 55 for 10-31, 'A' to 'V'), the setting's characters; taken while the relay runs, kept under "PW" and the kind and
    // number. Timer 18 bytes, counter 19 (mode 8: 30), clock switch 23 (mode 3: 25), comparator 23.
    for (const auto& [letters, len] : {std::pair{"PWT", 18}, std::pair{"PWC", 19}, std::pair{"PWC", 30},
                                       std::pair{"PWR", 23}, std::pair{"PWR", 25}, std::pair{"PWG", 23}}) {
        add({letters, len, 13, true, false, false, [](RelayState& st, const std::string& f) {
                 if (!st.config.ladderMode)
                     return Reply::Error('8');
                 const char c = f[9];
                 const int n = f[8] != '0' ? -1 : c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'V' ? c - 55 : -1;
                 if (n < 1 || n > 31)
                     return Reply::Error('4');
                 st.image["PW" + f.substr(7, 3)] = Data(f);
                 return Reply::Data(f.substr(7, 3));
             }});
    }
}

LadTable LadTableOfLetters(const std::string& letters) {
    static const struct {
        const char* letters;
        LadTable table;
    } kTables[] = {{"T", LadTable::T},   {"C", LadTable::C},   {"G", LadTable::G},     {"R", LadTable::R},
                   {"H", LadTable::H},   {"P", LadTable::P},   {"L", LadTable::L},     {"S", LadTable::Shift},
                   {"MU", LadTable::MU}, {"AS", LadTable::AS}, {"MD", LadTable::MD},   {"PI", LadTable::PI},
                   {"MX", LadTable::MX}, {"AR", LadTable::AR}, {"DR", LadTable::DR}};
    for (const auto& t : kTables)
        if (letters == t.letters)
            return t.table;
    return LadTable::None;
}

} // namespace relayemu

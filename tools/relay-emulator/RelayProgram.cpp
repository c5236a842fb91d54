// The program the relay keeps: the record writes of both firmware generations ("DW", "OW", "PW", "HW", "UW",
// "EW") store each record as the reply its read gets, and the reads a program Read sends ("DRB" with the
// block map at 999, "OR", "PR", "HR", "UR") answer from what was stored, or with the relay's empty record
// where nothing was written. The two generations' records have request lengths of their own, so the length of
// a write says which generation wrote it; a read reply's length comes from the record stored.
#include "common/link/RecordReplies.h"
#include "tools/relay-emulator/Relay.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace relayemu {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The record's data: byte 7 to the checksum.
std::string RecordData(const std::string& frame) {
    return frame.size() > 10 ? frame.substr(7, frame.size() - 10) : std::string();
}

// Firmware 2.5 and lower keeps the older image.
bool OlderFirmware(const RelayState& st) {
    return std::atof(st.config.firmware.c_str()) <= 2.5;
}

// The whole length of a coil record of the area, by generation (an unused coil is answered this long).
int CoilRecordLength(char area, bool older) {
    switch (area) {
        case 'H':
            return older ? 65 : 82;
        case 'L':
            return older ? 23 : 25;
        case 'P':
            return older ? 106 : 30;
        case 'S':
            return older ? 21 : 25;
        default:
            return older ? 16 : 17;
    }
}

// Data of `total` bytes of reply: the text, then '0' up to the length (the header, checksum and ETX are the
// other ten bytes).
std::string Padded(std::string text, int total) {
    const size_t want = total > 10 ? size_t(total - 10) : 0;
    if (text.size() < want)
        text.append(want - text.size(), '0');
    return text;
}

// What every read of the kept program answers first: a monitor table's entry for the request (whatever the
// password), else '3' while the relay is locked, else the stored record. Nothing: no record is stored, and
// the read gives its empty answer.
std::optional<Reply> KeptAnswer(RelayState& st, const std::string& body) {
    if (auto m = st.monitor.find(body); m != st.monitor.end())
        return Reply::Data(m->second);
    if (st.Locked())
        return Reply::Error('3');
    if (auto it = st.image.find(body); it != st.image.end())
        return Reply::Data(it->second);
    return std::nullopt;
}

const char kCoilAreas[] = "QYMNHLPS";

} // namespace

void Relay::RegisterProgramCommands() {
    auto add = [this](RelayCommand s) { m_commands.push_back(std::move(s)); };
    auto write = [&add](const char* letters, int requestLength, int replyLength, CommandHandler h) {
        add({letters, requestLength, replyLength, true, true, false, std::move(h)});
    };

    // Block records, newer image: "B" and three digits at 7-10, 1-260.
    for (int len : {28, 29, 34, 36, 38, 39, 40, 43, 47, 59, 61, 77}) {
        write("DW", len, 14, [len](RelayState& st, const std::string& f) {
            if (f[7] != 'B' || !IsDigit(f[8]) || !IsDigit(f[9]) || !IsDigit(f[10]))
                return Reply::Error('4');
            const int n = std::atoi(f.substr(8, 3).c_str());
            if (n < 1 || n > 260)
                return Reply::Error('4');
            const std::string reply = relayrecords::BlockWriteAsReply(f, len == 34 ? 76 : 0);
            st.image["DRB" + f.substr(8, 3)] = RecordData(reply);
            return Reply::Data(f.substr(7, 4));
        });
    }
    // Block records, older image: "B" and two digits at 7-9, 1-99.
    for (int len : {24, 30, 31, 33, 35, 41}) {
        write("DW", len, 13, [len](RelayState& st, const std::string& f) {
            if (f[7] != 'B' || !IsDigit(f[8]) || !IsDigit(f[9]) || (f[8] == '0' && f[9] == '0'))
                return Reply::Error('4');
            const std::string reply = relayrecords::BlockWriteAsReplyOld(f, len == 30   ? 24
                                                                            : len == 35 ? 25
                                                                                        : 0);
            st.image["DRB" + f.substr(8, 2)] = RecordData(reply);
            return Reply::Data(f.substr(7, 3));
        });
    }
    // Coil records of both generations: area letter and two hex digits at 7-9.
    for (int len : {17, 25, 82, 128, 30, 16, 65, 23, 106, 21}) {
        write("OW", len, 13, [](RelayState& st, const std::string& f) {
            if (!std::strchr(kCoilAreas, f[7]) || f[7] == 0 || HexValue(f[8]) < 0 || HexValue(f[9]) < 0)
                return Reply::Error('4');
            st.image["OR" + f.substr(7, 3)] = RecordData(f);
            return Reply::Data(f.substr(7, 3));
        });
    }
    // Analog output record: "AQ0" and the output's digit, then "01".
    write("PW", 23, 16, [](RelayState& st, const std::string& f) {
        if (f.compare(7, 3, "AQ0") != 0 || !IsDigit(f[10]))
            return Reply::Error('4');
        st.image["PR" + f.substr(7, 6)] = RecordData(f);
        return Reply::Data(f.substr(7, 6));
    });
    // Data-register table: "DR", the start address as two hex digits, "04". A later record at the same
    // address replaces the earlier one.
    write("HW", 40, 16, [](RelayState& st, const std::string& f) {
        if (f.compare(7, 2, "DR") != 0 || HexValue(f[9]) < 0 || HexValue(f[10]) < 0)
            return Reply::Error('4');
        st.image["HR" + f.substr(7, 6)] = RecordData(f);
        return Reply::Data(f.substr(7, 6));
    });
    // User glyphs: the glyph number as two hex digits, then 64 hex characters. The older relay's answer has
    // no data.
    write("UW", 76, 0, [](RelayState& st, const std::string& f) {
        if (HexValue(f[7]) < 0 || HexValue(f[8]) < 0)
            return Reply::Error('4');
        st.image["UR" + f.substr(7, 2)] = RecordData(f);
        return Reply::Data(OlderFirmware(st) ? std::string() : f.substr(7, 2));
    });
    write("EW", 10, 10, [](RelayState& st, const std::string&) {
        st.programEnded = true;
        return Reply::Data("");
    });

    // Block reads: newer "DRB" and three digits (999 the block map), older "DRB" and two digits.
    add({"DRB", 14, 0, false, false, false, [](RelayState& st, const std::string& f) {
             const std::string body = f.substr(5, 6);
             if (auto kept = KeptAnswer(st, body))
                 return *kept;
             if (body == "DRB999") {
                 int flags[65] = {};
                 for (const auto& [key, data] : st.image) {
                     if (key.size() != 6 || key.compare(0, 3, "DRB") != 0 || data.size() < 6 ||
                         data.compare(4, 2, "00") == 0)
                         continue;
                     const int n = std::atoi(key.c_str() + 3);
                     if (n >= 1 && n <= 260)
                         flags[(n - 1) / 4] |= 1 << ((n - 1) % 4);
                 }
                 std::string map;
                 for (int v : flags)
                     map += HexDigit(v);
                 return Reply::Data(map);
             }
             return Reply::Data(Padded("B" + body.substr(3, 3) + "00", 28));
         }});
    add({"DRB", 13, 0, false, false, false, [](RelayState& st, const std::string& f) {
             const std::string body = f.substr(5, 5);
             if (auto kept = KeptAnswer(st, body))
                 return *kept;
             return Reply::Data(Padded("B" + body.substr(3, 2) + "00", 24));
         }});
    // Coil reads: an unused coil answers with its name and spaces where the first source would be.
    add({"OR", 13, 0, false, false, false, [](RelayState& st, const std::string& f) {
             const std::string body = f.substr(5, 5);
             if (auto kept = KeptAnswer(st, body))
                 return *kept;
             if (!std::strchr(kCoilAreas, f[7]) || f[7] == 0)
                 return Reply::Error('4');
             const bool older = OlderFirmware(st);
             std::string d = body.substr(2, 3) + "   ";
             if (f[7] == 'S')
                 d += "   ";
             return Reply::Data(Padded(d, CoilRecordLength(f[7], older)));
         }});
    // Analog output reads: an output never written holds the value 0.
    add({"PR", 16, 0, false, false, false, [](RelayState& st, const std::string& f) {
             const std::string body = f.substr(5, 8);
             if (auto kept = KeptAnswer(st, body))
                 return *kept;
             if (body.compare(2, 3, "AQ0") != 0)
                 return Reply::Error('4');
             return Reply::Data(Padded(body.substr(2), 23));
         }});
    // Data-register reads: "HR", "DR", start address, "04"; registers never written hold 0. One value of a
    // block, a register, a temperature input or an analog output: "HR", its letters, its number, "01"; the
    // value 0 unless a monitor table answers it.
    add({"HR", 16, 0, false, false, false, [](RelayState& st, const std::string& f) {
             const std::string body = f.substr(5, 8);
             if (auto kept = KeptAnswer(st, body))
                 return *kept;
             static const char* const kOneValue[] = {"AS", "MD", "PI", "MX", "AR", "DR", "AT", "AQ"};
             if (body.compare(6, 2, "01") == 0 &&
                 std::any_of(std::begin(kOneValue), std::end(kOneValue),
                             [&](const char* k) { return body.compare(2, 2, k) == 0; }))
                 return Reply::Data(Padded(body.substr(2), 22));
             if (body.compare(2, 2, "DR") != 0)
                 return Reply::Error('4');
             return Reply::Data(Padded(body.substr(2), 40));
         }});
    // Glyph reads: a glyph never written is blank.
    add({"UR", 12, 0, false, false, false, [](RelayState& st, const std::string& f) {
             const std::string body = f.substr(5, 4);
             if (auto kept = KeptAnswer(st, body))
                 return *kept;
             if (HexValue(f[7]) < 0 || HexValue(f[8]) < 0)
                 return Reply::Error('4');
             return Reply::Data(Padded(body.substr(2), 76));
         }});
}

} // namespace relayemu

/*
 * Turns a block record written to a relay into the frame the relay returns when that block is
 * read. Bytes 5 and 6 become "DR". In the newer form, command 76 grows to 38 bytes. In the older
 * form, commands 24 and 25 are rebuilt with their fields moved. CloseRecord then rewrites the
 * checksum and ETX over the frame's last three bytes.
 */
#include "common/link/RecordReplies.h"

namespace relayrecords {

void CloseRecord(std::string& frame) {
    const size_t n = frame.size();
    if (n < 4)
        return;
    unsigned sum = 0;
    // The test reads as i <= n - 4 without unsigned underflow, so a 10-byte frame sums bytes 0 to
    // 6.
    for (size_t i = 0; i + 4 < n + 1; ++i)
        sum += (unsigned char)frame[i];
    sum &= 0xFF;
    const char* hex = "0123456789ABCDEF";
    frame[n - 3] = hex[sum >> 4];
    frame[n - 2] = hex[sum & 15];
    frame[n - 1] = 0x03;
}

std::string BlockWriteAsReply(const std::string& write, int nCommand) {
    std::string reply = write;
    if (reply.size() < 10)
        return reply;
    reply[5] = 'D';
    reply[6] = 'R';
    if (nCommand == 76) {
        // The relay hands a timer back in 38 bytes: the 34 written and four more '0'.
        reply.resize(reply.size() - 3);
        // Dropping the checksum and ETX takes 34 bytes to 31, padding adds four '0' to reach 35,
        // and "000" makes 38, whose last three bytes CloseRecord overwrites.
        reply.resize(35, '0');
        reply += "000";
    }
    CloseRecord(reply);
    return reply;
}

std::string BlockWriteAsReplyOld(const std::string& w, int nCommand) {
    std::string reply = w;
    if (reply.size() < 10)
        return reply;
    // Reads from the unchanged write, so moved fields never see bytes already rewritten; past the
    // write's end it supplies '0'.
    auto field = [&](std::string& out, int to, int from, int n) {
        for (int i = 0; i < n; ++i)
            out[(size_t)(to + i)] = from + i < (int)w.size() ? w[(size_t)(from + i)] : '0';
    };
    auto at = [&](int i) { return i < (int)w.size() ? w[(size_t)i] : '0'; };
    auto isDigit = [&](int i) { return at(i) >= '0' && at(i) <= '9'; };
    if (nCommand == 24) {
        // Bytes 15 and 16 keep their '0' filler.
        reply.assign(31, '0');
        field(reply, 0, 0, 15);
        field(reply, 17, 15, 6); // slots of pins 1 and 2
        reply[23] = at(21);      // time base digit
        if (isDigit(22))
            field(reply, 24, 23, 4); // the preset's last four digits
        else
            field(reply, 24, 22, 3), reply[27] = ' ';
    } else if (nCommand == 25) {
        reply.assign(33, '0');
        field(reply, 0, 0, 21);
        if (isDigit(21))
            field(reply, 21, 22, 4);
        else
            field(reply, 21, 21, 3), reply[24] = ' ';
        reply[25] = at(26);
        if (isDigit(27))
            field(reply, 26, 28, 4);
        else
            field(reply, 26, 27, 3), reply[29] = ' ';
    }
    reply[5] = 'D';
    reply[6] = 'R';
    CloseRecord(reply);
    return reply;
}

} // namespace relayrecords

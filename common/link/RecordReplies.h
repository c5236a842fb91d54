// What a relay hands back on a read for a program record it was written: a written block record becomes the
// block read's reply ("DR" letters; the timer of the newer image read back 38 bytes long, the older image's
// timers with their fields where its read reply has them). Pure byte work on whole frames, shared by the
// program image (fbd/link/image) and the relay emulator, which keeps written records and answers reads with
// them.
#pragma once

#include <string>

namespace relayrecords {

// A newer (firmware above 2.5) block record sent under nCommand, as the block read's reply frame.
std::string BlockWriteAsReply(const std::string& write, int nCommand);
// An older (firmware 2.5 and lower) block record sent under nCommand, as the block read's reply frame.
std::string BlockWriteAsReplyOld(const std::string& write, int nCommand);

// The frame's checksum (8-bit sum of bytes 0 to n - 4 as two upper-case hex digits) and ETX, written in
// place; frames shorter than four bytes are left alone.
void CloseRecord(std::string& frame);

} // namespace relayrecords

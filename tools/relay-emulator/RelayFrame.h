// The frame format as the relay sees it: STX, '?' or a reply mark, two station digits, the brand letter,
// command letters and data, two checksum characters and ETX. Plain helpers over std::string bytes, shared by
// the emulated relay and its tests; nothing here knows a command's meaning.
#pragma once

#include <string>
#include <vector>

namespace relayemu {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kRequestMark = '?';
constexpr char kReplyMark = '#';
constexpr char kErrorMark = '%';

// Upper-case hex digit of 0-15.
char HexDigit(int value);
// Value of a hex digit (either case), or -1.
int HexValue(char c);
// Two decimal digits of 0-99.
std::string Decimal2(int value);
// n as exactly `width` decimal digits (1-18), held within what the field carries (0 to all nines).
std::string DecimalDigits(long long n, int width);

// The 8-bit sum of every byte of `bytes`, as two upper-case hex characters.
std::string ChecksumText(const std::string& bytes);
// Appends the checksum of everything so far and the ETX.
std::string CloseFrame(std::string head);
// True when the frame is at least 4 bytes long, ends in ETX and its checksum characters match its bytes.
bool FrameChecksumOk(const std::string& frame);

// A frame as it may be written to a log: control bytes as <02>/<03>; the password digits of a "PA" request
// (and its checksum, which would give them away) never in clear.
std::string FrameForLog(const std::string& frame);
// The letters and data (bytes 5 to the checksum) of a request the relay logged ("> <02>?01D", the body, two
// checksum characters, "<03>"); empty for a line that is no whole logged request.
std::string LoggedRequestBody(const std::string& line);
// The bodies of a log's requests, in order.
std::vector<std::string> LoggedRequestBodies(const std::vector<std::string>& log);

// Collects bytes from a line into frames: a frame starts at STX and ends at ETX. Bytes outside a frame, and a
// frame that grows past 512 bytes without its ETX, are noise and dropped.
class FrameAssembler {
public:
    std::vector<std::string> Add(const char* data, size_t size);
    void Clear() { m_pending.clear(); }
    bool Empty() const { return m_pending.empty(); }
    // Bytes that belonged to no frame so far: before any STX, or of a frame a new STX cut short.
    size_t NoiseBytes() const { return m_noise; }

private:
    std::string m_pending;
    size_t m_noise = 0;
};

} // namespace relayemu

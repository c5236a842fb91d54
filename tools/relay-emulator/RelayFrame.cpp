// Frame helpers of the emulated relay.
#include "tools/relay-emulator/RelayFrame.h"

#include <algorithm>
#include <cstdio>

namespace relayemu {

// Only the low four bits count, so 17 gives '1' and -1 gives 'F'.
char HexDigit(int value) {
    return "0123456789ABCDEF"[value & 0x0F];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string DecimalDigits(long long n, int width) {
    // Width is held to 18 so that ten to that power still fits in a long long.
    width = std::clamp(width, 1, 18);
    long long top = 1;
    for (int i = 0; i < width; ++i)
        top *= 10;
    // Out-of-range values saturate instead of being cut: 1234 at width 3 gives "999", and a
    // negative gives all zeros.
    n = std::clamp(n, 0LL, top - 1);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, n);
    return buf;
}

std::string Decimal2(int value) {
    if (value < 0)
        value = 0;
    // Unlike DecimalDigits, values above 99 wrap: 123 gives "23".
    value %= 100;
    return std::string{char('0' + value / 10), char('0' + value % 10)};
}

std::string ChecksumText(const std::string& bytes) {
    unsigned sum = 0;
    // The sum wraps at 256: "AB" sums 0x41 + 0x42 = 0x83, giving "83".
    for (unsigned char c : bytes)
        sum = (sum + c) & 0xFF;
    return std::string{HexDigit(int(sum >> 4)), HexDigit(int(sum & 0x0F))};
}

std::string CloseFrame(std::string head) {
    head += ChecksumText(head);
    head += kEtx;
    return head;
}

bool FrameChecksumOk(const std::string& frame) {
    if (frame.size() < 4 || frame.back() != kEtx)
        return false;
    // The checked bytes run from the frame's first byte, STX included, up to the two checksum
    // characters before the ETX.
    const std::string body = frame.substr(0, frame.size() - 3);
    return ChecksumText(body) == frame.substr(frame.size() - 3, 2);
}

std::string FrameForLog(const std::string& frame) {
    std::string shown;
    // The checksum of a password frame would narrow the password down, so it is masked with the digits.
    const bool password = frame.size() >= 11 && frame[1] == kRequestMark && frame.compare(5, 2, "PA") == 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        const unsigned char c = (unsigned char)frame[i];
        // From byte 7 on, every byte but the last is masked, so the digits and the checksum show
        // as '*' while the ETX still shows as <03>.
        if (password && i >= 7 && i + 1 < frame.size()) {
            shown += '*';
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<%02X>", c);
            shown += buf;
        } else {
            shown += char(c);
        }
    }
    return shown;
}

std::string LoggedRequestBody(const std::string& line) {
    // "> <02>?" and "01D" before the body, the checksum and "<03>" after it.
    constexpr size_t kHead = 10, kTail = 6;
    // A whole line needs at least two body characters, 18 characters in all; the station digits
    // and brand letter are skipped, not checked.
    if (line.rfind("> <02>?", 0) != 0 || line.size() < kHead + 2 + kTail)
        return std::string();
    return line.substr(kHead, line.size() - kHead - kTail);
}

std::vector<std::string> LoggedRequestBodies(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (std::string body = LoggedRequestBody(line); !body.empty())
            out.push_back(std::move(body));
    return out;
}

std::vector<std::string> FrameAssembler::Add(const char* data, size_t size) {
    constexpr size_t kMaxFrame = 512;
    std::vector<std::string> frames;
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == kStx) {
            // A new frame starts; whatever came before it without an ETX was noise.
            m_noise += m_pending.size();
            m_pending.assign(1, c);
            continue;
        }
        // Bytes with no open frame, a stray ETX among them, are counted as noise one by one.
        if (m_pending.empty()) {
            ++m_noise;
            continue;
        }
        m_pending += c;
        if (c == kEtx) {
            // The frame keeps its STX and ETX; its checksum is left to the caller.
            frames.push_back(std::move(m_pending));
            m_pending.clear();
        } else if (m_pending.size() > kMaxFrame) {
            m_noise += m_pending.size();
            m_pending.clear();
        }
    }
    return frames;
}

} // namespace relayemu

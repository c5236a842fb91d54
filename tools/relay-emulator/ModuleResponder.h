// An emulated Ethernet link module's discovery side: a UDP socket on the loopback address that answers the
// discovery query (00 00 00 F6) with its MAC address at bytes 24-29 of an F7 datagram, and takes the
// re-address request (00 00 00 F8, MAC, new IPv4 address) that the serial module sends for a module chosen by
// its MAC, acknowledging it with F9. For tests it can also send the datagrams a discovery must not trust.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace relayemu {

// Datagram kinds (byte 3).
constexpr unsigned char kDiscoveryQuery = 0xF6;
constexpr unsigned char kDiscoveryAnswer = 0xF7;
constexpr unsigned char kReaddressRequest = 0xF8;
constexpr unsigned char kReaddressAnswer = 0xF9;
// An answer is at least this long: the MAC address sits at bytes 24-29.
constexpr size_t kAnswerLength = 30;

class ModuleResponder {
public:
    ModuleResponder();
    ~ModuleResponder();
    ModuleResponder(const ModuleResponder&) = delete;
    ModuleResponder& operator=(const ModuleResponder&) = delete;

    // Binds 127.0.0.1:port (0 takes a free port). False when it cannot.
    // address: a loopback address in host order (127.x.y.z; the default 127.0.0.1): the module's replies come
    // from it, so discovery links to the relay listening there.
    bool Listen(int port = 0, uint32_t address = 0x7F000001u);
    int Port() const { return m_port; }
    bool Start();
    void Stop();

    void SetMac(const std::array<unsigned char, 6>& mac);
    // "00-20-4a-12-34-56" as discovery shows it.
    std::string MacText();
    // The address given by the last accepted re-address request, empty when none came.
    std::string AssignedAddress();
    int QueriesAnswered() const { return m_queries; }
    int ReaddressRequests() const { return m_readdress; }
    // With it set, every query also draws a short F7 datagram (too short to hold a MAC) before the real
    // answer.
    void SetSendShortAnswer(bool on) { m_sendShort = on; }
    // Answers each query twice, as a module seen through two paths does.
    void SetAnswerTwice(bool on) { m_answerTwice = on; }
    // Ignores re-address requests (the "not done" case).
    void SetRefuseReaddress(bool on) { m_refuseReaddress = on; }
    // Answers a discovery query this long after it came, as a module behind a slow network does.
    void SetAnswerDelayMs(int ms) { m_answerDelayMs = ms; }

private:
    void Serve();

    int m_fd = -1;
    int m_port = 0;
    int m_wakePipe[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::mutex m_mutex;
    std::array<unsigned char, 6> m_mac{0x00, 0x20, 0x4a, 0x12, 0x34, 0x56};
    std::string m_assigned;
    std::atomic<int> m_queries{0};
    std::atomic<int> m_readdress{0};
    std::atomic<bool> m_sendShort{false};
    std::atomic<bool> m_answerTwice{false};
    std::atomic<bool> m_refuseReaddress{false};
    std::atomic<int> m_answerDelayMs{0};
};

} // namespace relayemu

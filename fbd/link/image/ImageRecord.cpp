/*
 * Builds program-image record frames and the texts of their fields. A RecordBuffer is made with
 * the header, filled through Put-based writers that flag any write outside the data bytes, and
 * closed by Finish. The free helpers turn numbers into the decimal, zero-padded and hex texts
 * those writers place.
 */
#include "fbd/link/image/ImageRecord.h"

#include "common/link/RelayProtocol.h"

#include <cmath>
#include <cstdio>

namespace fbd::image {

RecordBuffer::RecordBuffer(int nLength, const ImageTarget& target, const char* pszLetters)
    : m_bytes((size_t)(nLength < 10 ? 10 : nLength), '0') {
    // A station outside 0-99 is sent as 0, so both header digits stay decimal: station 7 gives
    // "07".
    const int station = target.nStation < 0 || target.nStation > 99 ? 0 : target.nStation;
    m_bytes[0] = kStx;
    m_bytes[1] = '?';
    m_bytes[2] = HexChar(station / 10);
    m_bytes[3] = HexChar(station % 10);
    m_bytes[4] = target.chBrand;
    m_bytes[5] = pszLetters[0];
    m_bytes[6] = pszLetters[1];
}

void RecordBuffer::Put(int pos, char c) {
    // Below byte 7 lie the header and letters, and after LastData the checksum and ETX, so neither
    // can be overwritten.
    if (pos < 7 || pos > LastData()) {
        m_bOverflow = true;
        return;
    }
    m_bytes[(size_t)pos] = c;
}

void RecordBuffer::Fill(int first, int last, char c) {
    for (int i = first; i <= last; ++i)
        Put(i, c);
}

void RecordBuffer::PutText(int pos, std::string_view text, int nMax) {
    for (int i = 0; i < (int)text.size() && i < nMax; ++i)
        Put(pos + i, text[(size_t)i]);
}

bool RecordBuffer::PutRight(int first, int last, std::string_view text) {
    const int width = last - first + 1;
    if ((int)text.size() > width) {
        m_bOverflow = true;
        return false;
    }
    // Right-aligns: "12" into 20..23 starts at 22, leaving bytes 20-21 as they were.
    const int start = last - (int)text.size() + 1;
    for (int i = 0; i < (int)text.size(); ++i)
        Put(start + i, text[(size_t)i]);
    return true;
}

ImageFrame RecordBuffer::Finish(int nCommand) {
    CRelayProtocol::AppendChecksum(reinterpret_cast<BYTE*>(m_bytes.data()), Length());
    return ImageFrame{nCommand, m_bytes};
}

std::string Dec(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return buf;
}

std::string ZeroPad(long long v, int k) {
    char buf[48];
    // The width is a minimum: -12 at 5 gives "-0012", and a value longer than k is not cut.
    std::snprintf(buf, sizeof buf, "%0*lld", k, v);
    return buf;
}

char HexChar(int v) {
    return "0123456789ABCDEF"[v & 0x0F];
}

std::string Hex(unsigned v, int nDigits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*X", nDigits, v);
    return buf;
}

long long ScaleReal(float v, int nScale) {
    if (!std::isfinite(v))
        return 0;
    // The added 0.1 absorbs float error before truncation: 1.5 at 100 gives 150.1, so 150. The
    // 1e15 clamp keeps the cast within long long.
    const double m = std::fabs((double)v) * nScale + 0.1;
    if (m > 1e15)
        return v < 0 ? -1000000000000000LL : 1000000000000000LL;
    const long long t = (long long)m;
    return v < 0 ? -t : t;
}

} // namespace fbd::image

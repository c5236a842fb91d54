#include "ImageTestSupport.h"

#include <cstdio>

namespace fbd::image::test {

std::string WithChecksum(std::string f) {
    const int len = (int)f.size();
    unsigned sum = 0;
    for (int i = 0; i <= len - 4; ++i)
        sum += (unsigned char)f[(size_t)i];
    sum &= 0xFF;
    const char* hex = "0123456789ABCDEF";
    f[(size_t)len - 3] = hex[sum >> 4];
    f[(size_t)len - 2] = hex[sum & 15];
    f[(size_t)len - 1] = 0x03;
    return f;
}

std::string Hand(int len, const char* letters, std::initializer_list<std::pair<int, std::string>> fields) {
    std::string f((size_t)len, '0');
    f[0] = 0x02;
    f[1] = '?';
    f[2] = '0';
    f[3] = '1';
    f[4] = 'D';
    f[5] = letters[0];
    f[6] = letters[1];
    for (const auto& [pos, text] : fields)
        f.replace((size_t)pos, text.size(), text);
    f.resize((size_t)len);
    return WithChecksum(f);
}

ImageTarget TestTarget(float fFirmware) {
    ImageTarget t;
    t.nStation = 1;
    t.chBrand = 'D';
    t.fFirmware = fFirmware;
    t.nDocStation = 1;
    return t;
}

std::string Show(const std::string& frame) {
    std::string s;
    for (unsigned char c : frame) {
        if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<%02X>", c);
            s += buf;
        } else {
            s += (char)c;
        }
    }
    return s;
}

const PinRecord* ProgramBuilder::FindOut(const char* pszSymbol, const char* pszPinNo) const {
    for (const PinRecord& p : program.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == pszSymbol && p.m_strPinNo == pszPinNo && p.m_nPinKind != 0)
            return &p;
    return nullptr;
}

int ProgramBuilder::Out(const char* pszSymbol, const char* pszPinNo) {
    if (const PinRecord* p = FindOut(pszSymbol, pszPinNo))
        return p->m_nPinId;
    PinRecord p;
    p.m_nPinId = m_nNextId++;
    p.m_nPinKind = 1;
    p.m_strBlockSymbol = pszSymbol;
    p.m_strPinNo = pszPinNo;
    program.m_pinTable.Add(p);
    return p.m_nPinId;
}

int ProgramBuilder::In(const char* pszSymbol, const char* pszPinNo, const char* pszSource,
                       const char* pszSrcNo, const char* pszConnection) {
    const int src = Out(pszSource, pszSrcNo);
    PinRecord p;
    p.m_nPinId = m_nNextId++;
    p.m_nPinKind = 0;
    p.m_strBlockSymbol = pszSymbol;
    p.m_strPinNo = pszPinNo;
    p.m_strConnection = pszConnection ? pszConnection : pszSource;
    p.m_nSourceId = src;
    program.m_pinTable.Add(p);
    return p.m_nPinId;
}

int ProgramBuilder::Free(const char* pszSymbol, const char* pszPinNo) {
    PinRecord p;
    p.m_nPinId = m_nNextId++;
    p.m_nPinKind = 0;
    p.m_strBlockSymbol = pszSymbol;
    p.m_strPinNo = pszPinNo;
    program.m_pinTable.Add(p);
    return p.m_nPinId;
}

} // namespace fbd::image::test

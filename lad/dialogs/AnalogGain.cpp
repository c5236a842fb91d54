// The analog inputs' gain and offset: table bytes, texts, typing rules and the "AW" data.
#include "lad/dialogs/AnalogGain.h"

#include <cstdlib>
#include <cstring>

namespace lad {

namespace {

int Bcd(BYTE b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

bool IsLeadChar(char c) {
    return (c >= '1' && c <= '9') || c == '+' || c == '-';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

AnalogGainField ReadAnalogGain(const CLadProgram& program, int k) {
    const BYTE* e = program.m_tblA + AnalogGainEntry(k);
    AnalogGainField f;
    f.nGain = 100 * e[1] + Bcd(e[2]);
    f.strOffset.Format("%c%d", (e[3] >> 4) != 0 ? '-' : '+', Bcd(e[4]));
    return f;
}

void WriteAnalogGain(CLadProgram& program, int k, int nGain, const CString& strOffset) {
    BYTE* e = program.m_tblA + AnalogGainEntry(k);
    e[1] = (BYTE)(nGain / 100);
    e[2] = (BYTE)((((nGain % 100) / 10) << 4) | (nGain % 10));
    // The text as sign and two digits: an empty text is "00", a signed one gets zeros after its sign up to
    // three characters, a single digit a zero in front.
    CString t = strOffset.IsEmpty() ? CString("00") : strOffset;
    if (t[0] == '+' || t[0] == '-') {
        while (t.GetLength() < 3)
            t.Insert(1, '0');
    } else if (t.GetLength() == 1) {
        t = "0" + t;
    }
    const bool bSigned = t[0] == '+' || t[0] == '-';
    e[3] = t[0] == '-' ? 0x10 : 0x00;
    const char d1 = t[bSigned ? 1 : 0], d2 = t[bSigned ? 2 : 1];
    e[4] = (BYTE)(((d1 - '0') & 0x0F) * 16 + ((d2 - '0') & 0x0F));
}

int GainOfText(const CString& strText) {
    const int n = strText.GetLength();
    if (n == 0 || n > 3)
        return -1;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (!IsDigit(strText[i]))
            return -1;
        v = v * 10 + (strText[i] - '0');
    }
    return v >= 1 && v <= 999 ? v : -1;
}

bool IsOffsetText(const CString& strText) {
    const int n = strText.GetLength();
    if (n == 0)
        return true;
    if (n > 3 || !IsLeadChar(strText[0]))
        return false;
    if (n >= 2 && !(n == 3 ? strText[1] >= '1' && strText[1] <= '5' : IsDigit(strText[1])))
        return false;
    if (n == 3 && !IsDigit(strText[2]))
        return false;
    const int v = std::atoi(strText.GetString());
    return v >= -50 && v <= 50;
}

bool IsDefaultAnalogGain(const CLadProgram& program, int k) {
    const BYTE* e = program.m_tblA + AnalogGainEntry(k);
    return e[1] == 0 && e[2] == 0x10 && e[3] == 0 && e[4] == 0;
}

std::vector<int> AnalogGainInputsToSend(const CLadProgram& before, const CLadProgram& after, float fFirmware) {
    std::vector<int> out;
    const int count = fFirmware > 1.6f ? kAnalogGainInputs : 4;
    for (int k = 1; k <= count; ++k) {
        const bool changed =
            std::memcmp(before.m_tblA + AnalogGainEntry(k) + 1, after.m_tblA + AnalogGainEntry(k) + 1, 4) != 0;
        if (changed || !IsDefaultAnalogGain(after, k))
            out.push_back(k);
    }
    return out;
}

CString AnalogGainFrameData(const CLadProgram& program, int k) {
    const BYTE* e = program.m_tblA + AnalogGainEntry(k);
    const char hex[] = "0123456789ABCDEF";
    CString s;
    s += hex[k & 0x0F];
    s += (char)('0' + (e[1] & 0x0F));
    s += (char)('0' + (e[2] >> 4));
    s += (char)('0' + (e[2] & 0x0F));
    s += e[3] == 0x10 ? '-' : '+';
    s += (char)('0' + (e[4] >> 4));
    s += (char)('0' + (e[4] & 0x0F));
    return s;
}

} // namespace lad

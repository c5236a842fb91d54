// The analog output channels' rules.
#include "lad/dialogs/AnalogOutput.h"

#include "common/HexDigits.h"

#include <cstring>

namespace lad {

namespace {

constexpr UINT IDS_AQ_MODE_FIRST = 61694;
constexpr UINT IDS_AQ_LABEL = 61722;

const char* const kLabelPrefix[kAnalogOutputs] = {"  DRD4", "  DRD5", "  DRD6", "  DRD7"};

bool OnlyChars(const CString& text, const char* chars) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == '\0' || std::strchr(chars, text[i]) == nullptr)
            return false;
    return true;
}

} // namespace

void ReadAnalogOutputs(const CLadProgram& program, AnalogOutChannel channels[kAnalogOutputs]) {
    for (int n = 0; n < kAnalogOutputs; ++n) {
        const BYTE* e = program.m_tblAQ + AnalogOutKindByte(n);
        channels[n].kind = e[0], channels[n].a = e[1], channels[n].b = e[2];
        channels[n].nMode = program.m_drStoredValues[AnalogOutModeIndex(n)];
        channels[n].nRaw = program.m_drStoredValues[AnalogOutRawIndex(n)];
    }
}

void WriteAnalogOutputs(CLadProgram& program, const AnalogOutChannel channels[kAnalogOutputs]) {
    for (int n = 0; n < kAnalogOutputs; ++n) {
        BYTE* e = program.m_tblAQ + AnalogOutKindByte(n);
        e[0] = channels[n].kind, e[1] = channels[n].a, e[2] = channels[n].b;
        program.m_drStoredValues[AnalogOutModeIndex(n)] = channels[n].nMode;
        program.m_drStoredValues[AnalogOutRawIndex(n)] = channels[n].nRaw;
    }
}

bool IsCurrentMode(int nMode) {
    return nMode == 1 || nMode == 3;
}

int AnalogOutMaxRaw(int nMode) {
    return IsCurrentMode(nMode) ? 2047 : 4095;
}

int RawOfConstant(int nConstant) {
    return nConstant * 4096 / 1000;
}

int ConstantOfRaw(int nRaw) {
    return (nRaw * 1000 + 2048) / 4096;
}

int ConstantOfBytes(BYTE a, BYTE b) {
    return (a >> 4) * 1000 + (a & 15) * 100 + (b >> 4) * 10 + (b & 15);
}

void ConstantToBytes(int nConstant, BYTE& a, BYTE& b) {
    const int c = nConstant < 0 ? 0 : nConstant > 9999 ? 9999 : nConstant;
    a = (BYTE)((c / 1000) << 4 | (c / 100 % 10));
    b = (BYTE)((c / 10 % 10) << 4 | (c % 10));
}

void PrepareAnalogOutput(AnalogOutChannel& ch) {
    if (ch.nRaw == 0 && ch.kind == 0 && ch.a != 0 && ch.b != 0)
        ch.nRaw = RawOfConstant(ConstantOfBytes(ch.a, ch.b));
    // A mode above 3 reads as mode 0. A negative one is kept: its combo shows no mode, and OK writes it back
    // as it was unless the user chooses one; its raw value has no mode range to keep to.
    if (ch.nMode > 3)
        ch.nMode = 0;
    if (ch.nRaw < 0)
        ch.nRaw = 0;
    if (ch.nMode >= 0 && ch.nRaw > AnalogOutMaxRaw(ch.nMode))
        ch.nRaw = AnalogOutMaxRaw(ch.nMode);
}

CString AnalogOutModeText(int nMode) {
    CString s;
    s.LoadString(IDS_AQ_MODE_FIRST + (UINT)(nMode >= 1 && nMode <= 3 ? nMode : 0));
    return s;
}

CString AnalogOutLabel(int n, const AnalogOutChannel& ch) {
    if (ch.kind != 0 || n < 0 || n >= kAnalogOutputs)
        return CString();
    CString middle;
    middle.LoadString(IDS_AQ_LABEL);
    const int c = ConstantOfBytes(ch.a, ch.b);
    const bool current = IsCurrentMode(ch.nMode);
    // The format's pieces are our own texts; the number goes in as digits, never through the text as a format.
    const CString head = CString(kLabelPrefix[n]) + middle;
    CString digits;
    digits.Format("%.4d", current ? c * 4 : c);
    CString label = head + digits + (current ? " mA" : " V");
    const int colon = head.Find(':');
    if (colon >= 0 && colon + 3 <= label.GetLength())
        label.Insert(colon + 3, '.');
    return label;
}

AnalogOutNumberRule AnalogOutNumberRuleOf(int nKind) {
    switch (nKind) {
        case 2:
        case 3:
            return {"012345678", 8};
        case 6:
        case 7:
            return {"01234", 4};
        case 8:
            return {"0123456789ABCDEFabcdef", 240};
        case 11:
        case 12:
        case 13:
            return {"0123456789ABCDEFabcdef", 15};
        default:
            return {"0123456789ABCDEFabcdef", 31};
    }
}

bool TypeAnalogOutValue(AnalogOutChannel& ch, const CString& strText) {
    if (!OnlyChars(strText, "0123456789") || strText.GetLength() > 4)
        return false;
    int v = 0;
    for (int i = 0; i < strText.GetLength(); ++i)
        v = v * 10 + (strText[i] - '0');
    if (v > AnalogOutMaxRaw(ch.nMode))
        return false;
    ConstantToBytes(ConstantOfRaw(v), ch.a, ch.b);
    ch.kind = 0;
    ch.nRaw = v;
    return true;
}

bool TypeAnalogOutNumber(AnalogOutChannel& ch, const CString& strText) {
    const AnalogOutNumberRule rule = AnalogOutNumberRuleOf(ch.kind >> 4);
    if (!OnlyChars(strText, rule.chars) || strText.GetLength() > 2)
        return false;
    int d = 0;
    for (int i = 0; i < strText.GetLength(); ++i)
        d = d * 16 + HexDigitValue(strText[i]);
    if (d > rule.nLargest)
        return false;
    ch.a = (BYTE)(d == 0 ? 1 : d);
    ch.b = 0;
    return true;
}

void ChooseAnalogOutSource(AnalogOutChannel& ch, int nIndex) {
    if (nIndex <= 0) {
        ch.kind = ch.a = ch.b = 0;
    } else {
        ch.kind = (BYTE)((nIndex + 1) * 16);
        ch.a = 1;
        ch.b = 0;
    }
    ch.nRaw = 0;
}

void ChooseAnalogOutMode(AnalogOutChannel& ch, int nMode) {
    ch.nMode = nMode;
    if (ch.kind == 0 && IsCurrentMode(nMode) && ch.nRaw >= 2048) {
        ch.a = 0x05, ch.b = 0x00;
        ch.nRaw = 2047;
    }
}

} // namespace lad

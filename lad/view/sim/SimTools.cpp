// The simulation's input tools without their windows, and the force frame.
#include "lad/view/sim/SimTools.h"

#include "common/link/SerialLink.h"
#include "lad/program/ElementKinds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lad {

// ---- analog tool

void SimAnalogChannels::UpdateDigitalState(int c, int h) {
    if (c < 0 || c > 3)
        return;
    // Between 5.00 and 9.79 V the state is kept, e.g. a channel that is on stays on at 7.00 V (h
    // 700); 4.99 V (h 499) turns it off and 9.80 V (h 980) turns it on.
    if (state[c] == 1 && h < 500)
        state[c] = 0;
    else if (state[c] == 0 && h >= 980)
        state[c] = 1;
}

void SimAnalogChannels::EditChanged(int c, const char* pszText, CLadRunState& s) {
    if (c < 0 || c > 3)
        return;
    // Null text counts as empty and atof gives 0 for it; the value is truncated to hundredths,
    // e.g. "3.456" gives 345, so 3.45 V.
    const int h = Hundredths((float)std::atof(pszText ? pszText : ""));
    // The stored volts are rebuilt from the hundredths, so the view gets the same quantized value
    // the slider and spin show.
    value[c] = (float)h * 0.01f;
    position[c] = h;
    // The digital state is updated before ApplyToView, so the shared input I09-I0C is written with
    // the new state.
    UpdateDigitalState(c, h);
    ApplyToView(c, value[c], s);
}

void SimAnalogChannels::SetChannelValue(int c, float v, CLadRunState& s) {
    if (c < 0 || c > 3)
        return;
    char text[32];
    // "%.2f" rounds while EditChanged truncates, so 3.456 V becomes "3.46" and 346 hundredths.
    std::snprintf(text, sizeof text, "%.2f", (double)v);
    // The edit field reports the change of its text, as a typed value does.
    EditChanged(c, text, s);
}

void SimAnalogChannels::Page(int c, bool bRight, CLadRunState& s) {
    if (c < 0 || c > 3)
        return;
    // A page moves one volt and clamps at the ends, e.g. 9.50 to the right gives 9.99 and 0.40 to
    // the left gives 0.00.
    const float v = bRight ? std::min(value[c] + 1.0f, 9.99f) : std::max(value[c] - 1.0f, 0.0f);
    SetChannelValue(c, v, s);
}

void SimAnalogChannels::Thumb(int c, int nPos, CLadRunState& s) {
    // Out-of-range positions are clamped first, e.g. 1200 becomes 999, so 9.99 V.
    SetChannelValue(c, (float)std::clamp(nPos, 0, 999) * 0.01f, s);
}

void SimAnalogChannels::Button(int c, bool bOn, CLadRunState& s) {
    SetChannelValue(c, bOn ? kAnalogOnVolts : kAnalogOffVolts, s);
}

void SimAnalogChannels::ApplyToView(int c, float v, CLadRunState& s) const {
    if (c < 0 || c > 3)
        return;
    s.m_fAnalogIn[c] = v;
    // The count is the volts times 409.6, rounded: 5.00 V gives 2048 and 9.99 V gives 4092.
    s.SetSystemRegister(kFirstSystemRegister + 30 + c, (int)(v * 409.6f + 0.5f));
    // Channel c's digital state is the input at index 8 + c, the one sharing the terminal.
    s.m_simI[8 + c] = state[c];
}

// ---- input status tool

int InputStatusModel::PlainInputs(int c) {
    if (c == 0x48 || c == 0x4A)
        return 10;
    if (c == 8 || c == 10 || c == 11)
        return 6;
    // Codes 8, 10 and 11 are caught above, so this test's bit 0x08 only applies to other codes,
    // e.g. 0x09 gives 8 and 0x01 gives 6.
    return (c & 0x10) || (c & 0x48) ? 8 : 6;
}

bool InputStatusModel::InputEnabled(int c, int k) {
    return ModelHasInput(c & 0xFF, k);
}

int InputStatusModel::MarkerOfButton(UINT nId) const {
    const int j = (int)nId - (int)kStatusMFirst;
    // Page 0's first button is hidden; others map to 16 * page + j - 1, e.g. page 0 button 1 is
    // marker 0 and page 3 button 15 is marker 62, the last of the 63.
    return j < 0 || j > 15 || (nMPage == 0 && j == 0) ? -1 : 16 * nMPage + j - 1;
}

int InputStatusModel::NMarkerOfButton(UINT nId) const {
    const int j = (int)nId - (int)kStatusNFirst;
    return j < 0 || j > 15 || (nNPage == 0 && j == 0) ? -1 : 16 * nNPage + j - 1;
}

InputStatusClick InputStatusModel::Click(UINT nId, int c, bool bSim, bool bMon, CLadRunState& s) const {
    InputStatusClick r;
    auto flip = [&](int* states, int nCount, int i, const char* pszFormat) {
        // Out-of-range indices, including -1 from the hidden button, flip nothing; while
        // monitoring the element is named by index + 1 in two hex digits, e.g. index 11 gives
        // "I0C".
        if (i < 0 || i >= nCount)
            return;
        states[i] = states[i] ? 0 : 1;
        r.bChanged = true;
        if (bMon) {
            r.strForce.Format(pszFormat, i + 1);
            r.nForceValue = states[i];
        }
    };
    if (!bSim && !bMon)
        return r;
    const int k = (int)nId - (int)kStatusIFirst;
    if (k >= 0 && k < 12) {
        if (!InputEnabled(c, k))
            return r;
        // On codes 0x48 and 0x4A, I07 and I08 count as plain inputs yet are never flipped.
        const bool bFixed = (c == 0x48 || c == 0x4A) && (k == 6 || k == 7);
        if (k < PlainInputs(c)) {
            if (!bFixed)
                flip(s.m_simI, 12, k, "I%02X");
            return r;
        }
        // I09-I0C share their terminals with the analog inputs (simulation only).
        if (!bSim || k < 8)
            return r;
        // I0B and I0C exist only with bit 0x10; I09 and I0A are refused when the model has 0x08
        // without 0x10.
        if (k >= 10 && !(c & 0x10))
            return r;
        if (k < 10 && !(c & 0x10) && (c & 0x08))
            return r;
        s.m_simI[k] = s.m_simI[k] ? 0 : 1;
        r.bChanged = true;
        // Unless the model has both 0x10 and 0x08, the terminal's volts follow the flip, e.g. k 9
        // sets channel index 1 to 9.80 or 4.99 V and reports channel 2.
        if (!((c & 0x10) && (c & 0x08))) {
            s.m_fAnalogIn[k - 8] = s.m_simI[k] ? kAnalogOnVolts : kAnalogOffVolts;
            r.nAnalogChannel = k - 7;
        }
        return r;
    }
    const int x = (int)nId - (int)kStatusXFirst;
    if (x >= 0 && x < 12) {
        flip(s.m_simX, 12, x, "X%02X");
        return r;
    }
    const int z = (int)nId - (int)kStatusZFirst;
    if (z >= 0 && z < 4) {
        flip(s.m_simZ, 4, z, "Z%02X");
        return r;
    }
    if (nId >= kStatusMFirst && nId < kStatusMFirst + 16) {
        flip(s.m_simM, 63, MarkerOfButton(nId), "M%02X");
        return r;
    }
    if (nId >= kStatusNFirst && nId < kStatusNFirst + 16)
        flip(s.m_simN, 63, NMarkerOfButton(nId), "N%02X");
    return r;
}

// ---- forcing

void BuildForceFrame(BYTE* f, int nStation, char chBrand, const char* pszName, int nValue) {
    f[0] = 0x02;
    f[1] = '?';
    // Only the station's last two decimal digits are sent, e.g. station 123 gives 2 and 3.
    f[2] = (BYTE)CRelayProtocol::HexDigit(nStation / 10 % 10);
    f[3] = (BYTE)CRelayProtocol::HexDigit(nStation % 10);
    f[4] = (BYTE)chBrand;
    f[5] = 'C';
    f[6] = 'W';
    for (int i = 0; i < 3; ++i)
        f[7 + i] = (BYTE)(pszName && std::strlen(pszName) > (size_t)i ? pszName[i] : '0');
    f[10] = nValue ? '1' : '0';
    CRelayProtocol::AppendChecksum(f, 14);
}

void ForceElement(CRelayProtocol& relay, CString strName, int nValue) {
    BYTE request[CRelayProtocol::kReplyRoom] = {};
    BYTE reply[CRelayProtocol::kReplyRoom] = {};
    BuildForceFrame(request, g_nStationId, CRelayProtocol::GetBrandLetter(), strName.GetString(), nValue);
    // The send's result and the reply are dropped, so a failed force goes unnoticed here.
    relay.SendCommand(request, kForceCommand, reply);
}

} // namespace lad

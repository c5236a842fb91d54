// What the simulation's input tools do, without their windows: the simulation analog tool's four channels
// (volts, the converter count, the digital input sharing the terminal with its switching hysteresis), the input
// status tool's buttons (which inputs a model has, the marker pages, a click's flip or forcing), and the force
// frame a click sends while monitoring. The dialogs show these values and pass their controls' events here.
#pragma once

#include "lad/sim/LadRunState.h"

#include "common/link/RelayProtocol.h"

#include "platform/core/String.h"

namespace lad {

// ---- the simulation analog tool (template 2000)

inline constexpr UINT kAnalogEditFirst = 2001;  // 2001-2004
inline constexpr UINT kAnalogSpinFirst = 2005;  // 2005-2008
inline constexpr UINT kAnalogSliderFirst = 2009; // 2009-2012
inline constexpr UINT kAnalogOnFirst = 2013;    // ON 2013 + 2c, OFF 2014 + 2c
inline constexpr float kAnalogOnVolts = 9.80f, kAnalogOffVolts = 4.99f;

struct SimAnalogChannels {
    float value[4] = {};
    int state[4] = {};
    int position[4] = {}; // slider and spin, hundredths

    static int Hundredths(float v) { return (int)(v * 100.0f + 0.1f); }
    // The hysteresis of the digital input: on from 9.80 V, off below 5.00 V (h in hundredths).
    void UpdateDigitalState(int c, int h);
    // The edit field of channel c (0-3) changed to the text: the value, the positions, the digital state, the
    // view's values.
    void EditChanged(int c, const char* pszText, CLadRunState& s);
    // The value shown ("%.2f" in the edit field, which then reports its change) and written.
    void SetChannelValue(int c, float v, CLadRunState& s);
    // Slider page left or right (1.00 V, within 0.00-9.99), thumb position, the ON and OFF buttons.
    void Page(int c, bool bRight, CLadRunState& s);
    void Thumb(int c, int nPos, CLadRunState& s);
    void Button(int c, bool bOn, CLadRunState& s);
    // The view's values of channel c: the volts, the raw count (records 30-33), the input I09-I0C.
    void ApplyToView(int c, float v, CLadRunState& s) const;
};

// ---- the input status tool (template 555)

inline constexpr UINT kStatusIFirst = 1145; // I01-I0C: 1145-1156
inline constexpr UINT kStatusXFirst = 1157; // X01-X0C: 1157-1168
inline constexpr UINT kStatusZFirst = 1184; // Z01-Z04: 1184-1187
inline constexpr UINT kStatusMFirst = 1216; // the M page's 16 buttons
inline constexpr UINT kStatusNFirst = 3100; // the N page's 16 buttons
inline constexpr UINT kStatusMPageCombo = 1131, kStatusNPageCombo = 1408;

struct InputStatusClick {
    bool bChanged = false;
    // While monitoring: the element to force ("I03") and its new state; empty when none.
    CString strForce;
    int nForceValue = 0;
    // An analog-capable input flipped: its channel (1-4) now at 9.80 or 4.99 V, 0 none.
    int nAnalogChannel = 0;
};

struct InputStatusModel {
    int nMPage = 0, nNPage = 0; // 0-3

    // Inputs handled as plain inputs on a model of the code.
    static int PlainInputs(int nModelCode);
    // Whether input I k+1 (k 0-11) is enabled when the tool opens.
    static bool InputEnabled(int nModelCode, int k);
    // Marker index a page button shows (-1: the hidden first button of page 0).
    int MarkerOfButton(UINT nId) const;
    int NMarkerOfButton(UINT nId) const;
    // A button of the tool clicked during the simulation or the monitor.
    InputStatusClick Click(UINT nId, int nModelCode, bool bSimulation, bool bMonitor, CLadRunState& s) const;
};

// ---- forcing an element on the relay

// The force frame: STX, '?', the station's two digits, the brand letter, "CW", the element's three characters,
// '1' or '0', the checksum and ETX (14 bytes).
void BuildForceFrame(BYTE* pFrame, int nStation, char chBrand, const char* pszName, int nValue);
// Sends it for the link's station and brand; the reply is not looked at.
void ForceElement(CRelayProtocol& relay, CString strName, int nValue);
inline constexpr int kForceCommand = 50;

} // namespace lad

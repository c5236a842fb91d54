// One timed stimulus of the simulation, the same record in both editors' project files: when the watched
// output (or both outputs) reach their states, the input is switched after the delay. The fields are declared
// in the order the files store them; StoreStimulus and LoadStimulus write and read that layout.
#pragma once

#include "platform/core/Archive.h"
#include "platform/core/String.h"

struct StimulusRecord {
    int m_bUseB = 0;       // nonzero: the second output takes part in the trigger
    int m_nInput = 0;      // input acted on: 0-11 I01-I0C, 12 and above X01 onward
    int m_nInputLevel = 0; // 0 switch the input on, other: off
    int m_nOutputA = 0;    // first trigger output: 0-7 Q01-Q08, 8-19 Y01-Y0C
    int m_nOutputB = 0;    // second trigger output, same numbering
    int m_nEdgeA = 0;      // 0: when output A turns on, other: when it turns off
    int m_nEdgeB = 0;      // 0: output B must be on, other: off
    int m_nDelayMs = 0;    // from the trigger to the action
    CString m_strInput = "1";
    CString m_strOutputA = "1";
    CString m_strOutputB = "1";

    bool operator==(const StimulusRecord&) const = default;
};

// The record in a project file: eight 4-byte words in declaration order, then the three archive strings.
void StoreStimulus(CArchive& ar, const StimulusRecord& r);
void LoadStimulus(CArchive& ar, StimulusRecord& r);

// The smallest record a file can hold (eight words and three empty strings), for bounding a stored count.
inline constexpr int kMinStimulusBytes = 8 * 4 + 3;

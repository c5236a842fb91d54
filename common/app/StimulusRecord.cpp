// The timed stimulus record's file layout.
#include "common/app/StimulusRecord.h"

void StoreStimulus(CArchive& ar, const StimulusRecord& r) {
    ar << r.m_bUseB << r.m_nInput << r.m_nInputLevel << r.m_nOutputA << r.m_nOutputB << r.m_nEdgeA
       << r.m_nEdgeB << r.m_nDelayMs;
    ar << r.m_strInput << r.m_strOutputA << r.m_strOutputB;
}

void LoadStimulus(CArchive& ar, StimulusRecord& r) {
    ar >> r.m_bUseB >> r.m_nInput >> r.m_nInputLevel >> r.m_nOutputA >> r.m_nOutputB >> r.m_nEdgeA >>
        r.m_nEdgeB >> r.m_nDelayMs;
    ar >> r.m_strInput >> r.m_strOutputA >> r.m_strOutputB;
}

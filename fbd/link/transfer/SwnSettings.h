// The daylight-saving settings a Write sends ("SWN", command 94) as the sixteen values the relay keeps: the
// mode, then the three rules, each in the relay's order (start month, start week, end month, end week, third
// value). The project and the clock dialog keep the same settings as m_nDstMode and m_dstRules, each rule in
// the stored order (start month, start week, third value, end month, end week); these functions are the one
// place that maps between the two.
#pragma once

#include "common/link/RelayProtocol.h"

namespace fbd::transfer {

inline constexpr int kSwnSettings = 16;

// m_swnSettings from the project's mode and rules (stored order).
void SwnFromDst(int nDstMode, const int dstRules[3][5], int swn[kSwnSettings]);
// And back.
void DstFromSwn(const int swn[kSwnSettings], int& nDstMode, int dstRules[3][5]);
// Before the set-up of a relay that was in ladder edit mode: each of elements 10 (rule 2's third value), 12
// (rule 3's start week) and 13 (rule 3's end month) that is 0 becomes 1.
void ForceSwnDefaults(int swn[kSwnSettings]);
// The SWN frame of the sixteen values (command 94).
void BuildSwnFrame(CRelayProtocol& protocol, BYTE* pFrame, const int swn[kSwnSettings]);

} // namespace fbd::transfer

/*
 * Converts the daylight-saving settings between the project's mode with three stored-order rules
 * and the flat sixteen-value SWN layout. In that layout, rule r takes elements 1+5r to 5+5r: rule
 * 0 takes 1 to 5, and rule 2 takes 11 to 15.
 */
#include "fbd/link/transfer/SwnSettings.h"

namespace fbd::transfer {

void SwnFromDst(int nDstMode, const int dstRules[3][5], int swn[kSwnSettings]) {
    swn[0] = nDstMode;
    for (int r = 0; r < 3; ++r) {
        const DstRule rule = DstRule::FromStored(dstRules[r]);
        int* p = swn + 1 + 5 * r;
        p[0] = rule.nStartMonth;
        p[1] = rule.nStartWeek;
        p[2] = rule.nEndMonth;
        p[3] = rule.nEndWeek;
        p[4] = rule.nThird;
    }
}

void DstFromSwn(const int swn[kSwnSettings], int& nDstMode, int dstRules[3][5]) {
    nDstMode = swn[0];
    for (int r = 0; r < 3; ++r) {
        const int* p = swn + 1 + 5 * r;
        // Stored order: start month, start week, third value, end month, end week.
        dstRules[r][0] = p[0];
        dstRules[r][1] = p[1];
        dstRules[r][2] = p[4];
        dstRules[r][3] = p[2];
        dstRules[r][4] = p[3];
    }
}

void ForceSwnDefaults(int swn[kSwnSettings]) {
    for (int i : {10, 12, 13})
        if (swn[i] == 0)
            swn[i] = 1;
}

void BuildSwnFrame(CRelayProtocol& protocol, BYTE* pFrame, const int swn[kSwnSettings]) {
    DstRule rules[3];
    for (int r = 0; r < 3; ++r) {
        const int* p = swn + 1 + 5 * r;
        // The braces take the values in the same order DstFromSwn stores them, before the protocol
        // builds the frame.
        rules[r] = DstRule{p[0], p[1], p[4], p[2], p[3]};
    }
    protocol.BuildSwnFrame(pFrame, swn[0], rules);
}

} // namespace fbd::transfer

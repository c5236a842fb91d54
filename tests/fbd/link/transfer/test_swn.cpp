// The daylight-saving settings a Write sends: the project's mode and rules (stored order) as the sixteen
// values, the defaults a ladder-mode relay gets, and the SWN frame compared with bytes assembled by hand.
#include "fbd/link/transfer/SwnSettings.h"

#include "tests/fbd/link/image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace fbd::transfer;
using fbd::image::test::Hand;
using fbd::image::test::Show;

namespace {

TEST(SwnSettings, MapsStoredRulesToTheRelaysOrder) {
    // Stored: start month, start week, third value, end month, end week.
    const int rules[3][5] = {{3, 0, 1, 10, 0}, {3, 2, 2, 11, 1}, {4, 3, 5, 9, 2}};
    int swn[kSwnSettings];
    SwnFromDst(3, rules, swn);
    const int expected[kSwnSettings] = {3, 3, 0, 10, 0, 1, 3, 2, 11, 1, 2, 4, 3, 9, 2, 5};
    for (int i = 0; i < kSwnSettings; ++i)
        EXPECT_EQ(swn[i], expected[i]) << i;
    int mode = 0, back[3][5] = {};
    DstFromSwn(swn, mode, back);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(std::memcmp(back, rules, sizeof rules), 0);
}

TEST(SwnSettings, LadderDefaultsRaiseOnlyZeros) {
    int swn[kSwnSettings] = {};
    swn[13] = 7;
    ForceSwnDefaults(swn);
    for (int i = 0; i < kSwnSettings; ++i)
        EXPECT_EQ(swn[i], i == 10 || i == 12 ? 1 : i == 13 ? 7 : 0) << i;
}

TEST(SwnSettings, FrameAssembledByHand) {
    g_nStationId = 1;
    CRelayProtocol::SetFrameBrand("D");
    CRelayProtocol protocol;
    const int rules[3][5] = {{3, 0, 1, 10, 0}, {3, 2, 2, 11, 1}, {12, 4, 3, 1, 3}};
    int swn[kSwnSettings];
    SwnFromDst(2, rules, swn);
    BYTE frame[64] = {};
    BuildSwnFrame(protocol, frame, swn);
    // Mode, then each rule as start month (2), start week (1), end month (2), end week (1), third value (2).
    const std::string hand = Hand(36, "SW", {{7, "N"}, {8, "2"},
                                              {9, "03"}, {11, "0"}, {12, "10"}, {14, "0"}, {15, "01"},
                                              {17, "03"}, {19, "2"}, {20, "11"}, {22, "1"}, {23, "02"},
                                              {25, "12"}, {27, "4"}, {28, "01"}, {30, "3"}, {31, "03"}});
    EXPECT_EQ(Show(std::string((const char*)frame, 36)), Show(hand));
}

} // namespace

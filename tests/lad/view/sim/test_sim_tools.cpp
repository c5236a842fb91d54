// The input tools without their windows: the analog tool's channels and hysteresis, the input status tool's
// buttons by model, and the force frame, by hand and on the relay emulator.
#include "lad/view/sim/SimTools.h"

#include "tests/common/link/LinkFixture.h"

#include <gtest/gtest.h>

namespace lad::test {
namespace {

TEST(LadSimAnalogTool, TypedValueSetsVoltsCountAndLeavesTheInput) {
    SimAnalogChannels a;
    CLadRunState s;
    s.m_simI[8] = 0;
    a.EditChanged(0, "5.5", s);
    EXPECT_FLOAT_EQ(s.m_fAnalogIn[0], 5.5f);
    EXPECT_EQ(a.position[0], 550);
    EXPECT_EQ(s.m_sysRegs[30][0], 2253);
    EXPECT_EQ(s.m_simI[8], 0);
}

TEST(LadSimAnalogTool, HysteresisFromFiveToNinePointEight) {
    SimAnalogChannels a;
    CLadRunState s;
    struct Step {
        const char* text;
        int state;
    };
    for (const Step& st : {Step{"9.79", 0}, Step{"9.80", 1}, Step{"5.00", 1}, Step{"7", 1}, Step{"4.99", 0},
                           Step{"5.00", 0}}) {
        a.EditChanged(0, st.text, s);
        EXPECT_EQ(s.m_simI[8], st.state) << st.text;
    }
    a.Thumb(1, 980, s);
    EXPECT_EQ(s.m_simI[9], 1);
    EXPECT_FLOAT_EQ(s.m_fAnalogIn[1], 9.8f);
}

TEST(LadSimAnalogTool, PagesButtonsAndTheirLimits) {
    SimAnalogChannels a;
    CLadRunState s;
    a.Thumb(2, 950, s);
    a.Page(2, true, s);
    EXPECT_FLOAT_EQ(a.value[2], 9.99f);
    a.Thumb(2, 50, s);
    a.Page(2, false, s);
    EXPECT_FLOAT_EQ(a.value[2], 0.0f);
    a.Button(3, true, s);
    EXPECT_FLOAT_EQ(s.m_fAnalogIn[3], 9.8f);
    EXPECT_EQ(s.m_simI[11], 1);
    a.Button(3, false, s);
    EXPECT_FLOAT_EQ(s.m_fAnalogIn[3], 4.99f);
    EXPECT_EQ(s.m_simI[11], 0);
    a.EditChanged(7, "1", s); // no such channel
}

TEST(LadInputStatusTool, InputsByModel) {
    struct Case {
        int code, plain;
        const char* enabled; // I01..I0C
    };
    const Case cases[] = {
        {0x08, 6, "111111000000"}, {0x10, 8, "111111111111"}, {0x18, 8, "111111111111"},
        {0x48, 10, "111111001100"}, {0x4A, 10, "111111001100"}, {0x00, 6, "111111001100"},
        {0x02, 6, "111111001100"}, {0x0A, 6, "111111000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputStatusModel::PlainInputs(c.code), c.plain) << c.code;
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(InputStatusModel::InputEnabled(c.code, k), c.enabled[k] == '1') << c.code << " I" << k + 1;
    }
}

TEST(LadInputStatusTool, ClicksFlipOrForce) {
    InputStatusModel m;
    CLadRunState s;
    // A six-input model: I07 and beyond change nothing.
    EXPECT_FALSE(m.Click(kStatusIFirst + 6, 0x08, true, false, s).bChanged);
    EXPECT_TRUE(m.Click(kStatusIFirst + 2, 0x08, true, false, s).bChanged);
    EXPECT_EQ(s.m_simI[2], 1);
    // While monitoring the click names the element to force.
    const InputStatusClick f = m.Click(kStatusXFirst + 10, 0x10, false, true, s);
    EXPECT_STREQ(f.strForce.GetString(), "X0B");
    EXPECT_EQ(f.nForceValue, 1);
    EXPECT_EQ(s.m_simX[10], 1);
    // Analog-capable inputs: simulation only; A1 follows I09 on a model without bit 0x10.
    EXPECT_FALSE(m.Click(kStatusIFirst + 8, 0x00, false, true, s).bChanged);
    const InputStatusClick a = m.Click(kStatusIFirst + 8, 0x00, true, false, s);
    EXPECT_EQ(a.nAnalogChannel, 1);
    EXPECT_FLOAT_EQ(s.m_fAnalogIn[0], 9.8f);
    EXPECT_EQ(s.m_simI[8], 1);
    m.Click(kStatusIFirst + 8, 0x00, true, false, s);
    EXPECT_FLOAT_EQ(s.m_fAnalogIn[0], 4.99f);
    // Bits 0x10 and 0x08 together: only the input.
    EXPECT_EQ(m.Click(kStatusIFirst + 10, 0x18, true, false, s).nAnalogChannel, 0);
    EXPECT_EQ(s.m_simI[10], 1);
    // Neither simulating nor monitoring: nothing.
    EXPECT_FALSE(m.Click(kStatusIFirst, 0x10, false, false, s).bChanged);
}

TEST(LadInputStatusTool, MarkerPages) {
    InputStatusModel m;
    CLadRunState s;
    EXPECT_EQ(m.MarkerOfButton(kStatusMFirst), -1); // M00 does not exist
    EXPECT_EQ(m.MarkerOfButton(kStatusMFirst + 1), 0);
    m.nMPage = 2;
    EXPECT_EQ(m.MarkerOfButton(kStatusMFirst), 0x1F);      // M20
    EXPECT_EQ(m.MarkerOfButton(kStatusMFirst + 15), 0x2E); // M2F
    const InputStatusClick c = m.Click(kStatusMFirst, 0x10, false, true, s);
    EXPECT_STREQ(c.strForce.GetString(), "M20");
    EXPECT_EQ(s.m_simM[0x1F], 1);
    m.nNPage = 3;
    EXPECT_STREQ(m.Click(kStatusNFirst + 15, 0x10, false, true, s).strForce.GetString(), "N3F");
    EXPECT_EQ(s.m_simN[62], 1);
}

TEST(LadForceFrame, BytesAssembledByHand) {
    BYTE frame[16] = {};
    BuildForceFrame(frame, 1, 'D', "I03", 1);
    // 02 3F 30 31 44 43 57 49 30 33 31: the sum's low byte is 0x5D.
    const BYTE expected[14] = {0x02, '?', '0', '1', 'D', 'C', 'W', 'I', '0', '3', '1', '5', 'D', 0x03};
    EXPECT_EQ(0, std::memcmp(frame, expected, sizeof expected));
    BuildForceFrame(frame, 12, 'D', "M1F", 0);
    const BYTE expected2[14] = {0x02, '?', '1', '2', 'D', 'C', 'W', 'M', '1', 'F', '0', '7', '6', 0x03}; // sum 0x376
    EXPECT_EQ(0, std::memcmp(frame, expected2, sizeof expected2));
}

class LadForceTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
        OpenLink(true);
    }
};

TEST_F(LadForceTest, TheRelayReceivesTheFrame) {
    CRelayProtocol relay(RelayProgram::Lad, &m_owner);
    m_relay.ClearLog();
    ForceElement(relay, "I03", 1);
    ASSERT_EQ(RequestsSince(0, 1), 1);
    BYTE frame[16] = {};
    BuildForceFrame(frame, 1, 'D', "I03", 1);
    const std::vector<std::string> log = m_relay.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "> " + std::string((const char*)CRelayProtocol::FrameForLog(frame, 14)));
    EXPECT_TRUE(m_owner.messages.empty());
}

} // namespace
} // namespace lad::test

// A constant confirmed on the keys without a digit changed is an edit all the same: OK removes the link that
// fed the parameter and tells the host which member now holds the project's value (so that Simulator off and
// Monitor off keep a value confirmed as the run showed it). Every commit that puts a constant in the place of
// a link does: the data-register list and the HMI lines (timer, counter, two-value counter, data register,
// comparator, analog output) while a simulation runs, and the parameter pages (timer, counter, data register,
// arithmetic, PID, multiplexer, ramp), which take edits while no run is on.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

enum class Path { ParameterPage, RegisterList, HmiLine };

// A block of the program with its number and the value the case's field holds; the member the commit writes.
using SetUp = const void* (*)(CItemBase& block);

struct ConfirmCase {
    const char* name;
    Path path;
    BlockType type;
    const char* symbol;
    int pin; // the input pin whose link the constant replaces
    SetUp setUp;
    std::vector<unsigned char> hmiRow; // the HMI screen's line of the field
};

template <class T> T& As(CItemBase& b) {
    return static_cast<T&>(b);
}

const ConfirmCase kCases[] = {
    {"timer preset on its page", Path::ParameterPage, BlockType::Timer, "B001", 2,
     [](CItemBase& b) -> const void* {
         As<CTimer>(b).m_nTimerNo = 1;
         As<CTimer>(b).m_fPreset1 = 5;
         return &As<CTimer>(b).m_fPreset1;
     }},
    {"counter preset on its page", Path::ParameterPage, BlockType::Counter, "B001", 4,
     [](CItemBase& b) -> const void* {
         As<CCounter>(b).m_nCounterNo = 1;
         As<CCounter>(b).m_nPreset = 10;
         return &As<CCounter>(b).m_nPreset;
     }},
    {"data register input on its page", Path::ParameterPage, BlockType::DataRegister, "B001", 2,
     [](CItemBase& b) -> const void* {
         As<CDR>(b).m_nDrNo = 1;
         As<CDR>(b).m_nPreset = 40;
         return &As<CDR>(b).m_nPreset;
     }},
    {"add/subtract V1 on its page", Path::ParameterPage, BlockType::AddSub, "B001", 2,
     [](CItemBase& b) -> const void* {
         As<CArithBlock>(b).m_nBlockNo = 1;
         As<CArithBlock>(b).m_nPreValue1 = 1;
         return &As<CArithBlock>(b).m_nPreValue1;
     }},
    {"PID set value on its page", Path::ParameterPage, BlockType::Pid, "B001", 2,
     [](CItemBase& b) -> const void* {
         As<CPID>(b).m_nBlockNo = 1;
         As<CPID>(b).m_nSV = 100;
         return &As<CPID>(b).m_nSV;
     }},
    {"multiplexer V1 on its page", Path::ParameterPage, BlockType::Mx, "B001", 4,
     [](CItemBase& b) -> const void* {
         As<CMX>(b).m_nMxNo = 1;
         As<CMX>(b).m_nPreset[0] = 1;
         return &As<CMX>(b).m_nPreset[0];
     }},
    {"ramp level 1 on its page", Path::ParameterPage, BlockType::Ar, "B001", 4,
     [](CItemBase& b) -> const void* {
         As<CAR>(b).m_nBlockNo = 1;
         As<CAR>(b).m_nMode = 1;
         As<CAR>(b).m_nLevel[0] = 10;
         return &As<CAR>(b).m_nLevel[0];
     }},
    {"data register input on the register list", Path::RegisterList, BlockType::DataRegister, "B001", 2,
     [](CItemBase& b) -> const void* {
         As<CDR>(b).m_nDrNo = 1;
         As<CDR>(b).m_nPreset = 40;
         return &As<CDR>(b).m_nPreset;
     }},
    {"timer preset on an HMI line",
     Path::HmiLine,
     BlockType::Timer,
     "B001",
     2,
     [](CItemBase& b) -> const void* {
         As<CTimer>(b).m_nTimerNo = 1;
         As<CTimer>(b).m_fPreset1 = 5;
         return &As<CTimer>(b).m_fPreset1;
     },
     {0xF0, 'T', '0', '1', ' ', '1'}},
    {"counter preset on an HMI line",
     Path::HmiLine,
     BlockType::Counter,
     "B001",
     4,
     [](CItemBase& b) -> const void* {
         As<CCounter>(b).m_nCounterNo = 1;
         As<CCounter>(b).m_nPreset = 10;
         return &As<CCounter>(b).m_nPreset;
     },
     {0xF0, 'C', '0', '1', ' ', '1'}},
    {"two-value counter's time on an HMI line",
     Path::HmiLine,
     BlockType::Counter,
     "B001",
     3,
     [](CItemBase& b) -> const void* {
         As<CCounter>(b).m_nCounterNo = 2;
         As<CCounter>(b).m_nMode = 7;
         As<CCounter>(b).m_fFixedTime = 12.5f;
         return &As<CCounter>(b).m_fFixedTime;
     },
     {0xF0, 'C', '0', '2', ' ', '1'}},
    {"data register input on an HMI line",
     Path::HmiLine,
     BlockType::DataRegister,
     "B001",
     2,
     [](CItemBase& b) -> const void* {
         As<CDR>(b).m_nDrNo = 1;
         As<CDR>(b).m_nPreset = 40;
         return &As<CDR>(b).m_nPreset;
     },
     {0xF0, 'D', '0', '1', ' ', '1'}},
    {"comparator value on an HMI line",
     Path::HmiLine,
     BlockType::Comparator,
     "B001",
     2,
     [](CItemBase& b) -> const void* {
         As<CAnalogCompare>(b).m_nBlockNo = 3;
         As<CAnalogCompare>(b).m_fPreValue1 = 1.25f;
         return &As<CAnalogCompare>(b).m_fPreValue1;
     },
     {0xF0, 'G', '0', '3', ' ', '1'}},
    {"analog output value on an HMI line",
     Path::HmiLine,
     BlockType::AnalogOutput,
     "AQ02",
     1,
     [](CItemBase& b) -> const void* {
         As<CAQ>(b).m_nParam = 250;
         return &As<CAQ>(b).m_nParam;
     },
     {0xF0, 'O', '0', '2', ' ', '1'}},
};

} // namespace

TEST(PanelConfirm, AConstantConfirmedUnchangedIsToldAsTheProjectsValue) {
    for (const ConfirmCase& c : kCases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        CItemBase* block = AddBlock(f.prog, c.type, c.symbol);
        AddPin(f.prog, block, "0", 1);
        AddPin(f.prog, block, std::to_string(c.pin).c_str(), 0); // free: the field shows its constant
        const void* member = c.setUp(*block);
        if (c.path == Path::HmiLine) {
            CHMI* pHmi = AddHmi(f.prog, "H01", {c.hmiRow});
            pHmi->m_nValue = 1; // enabled
        }
        f.panel.EnterKeyPad();
        if (c.path != Path::ParameterPage) {
            f.modes.bSimulation = true;
            f.panel.SimulationSwitched(true);
        }
        switch (c.path) {
            case Path::ParameterPage:
                f.panel.PressKey(panel::kKeyBack);
                f.panel.PressKey(panel::kKeyDown);
                f.panel.PressKey(panel::kKeyOk);
                ASSERT_EQ(f.panel.m_nPanelMenu, 2);
                f.panel.PressKey(panel::kKeyDown); // from the name to the value
                f.panel.PressKey(panel::kKeySelect);
                ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
                f.panel.PressKey(panel::kKeyOk);
                EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
                break;
            case Path::RegisterList:
                f.panel.PressKey(panel::kKeyBack);
                for (int i = 0; i < 3; ++i)
                    f.panel.PressKey(panel::kKeyDown);
                f.panel.PressKey(panel::kKeyOk);
                ASSERT_EQ(f.panel.m_nPanelMenu, 4);
                f.panel.PressKey(panel::kKeyRight); // onto the value
                f.panel.PressKey(panel::kKeySelect);
                ASSERT_EQ(f.panel.m_nPanelEditMode, 1);
                f.panel.PressKey(panel::kKeyOk);
                EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
                break;
            case Path::HmiLine:
                f.panel.OnLiveStep();
                f.panel.PressKey(panel::kKeySelect);
                f.panel.PressKey(panel::kKeySelect);
                ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
                f.panel.PressKey(panel::kKeyOk);
                EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
                break;
        }
        ASSERT_EQ(f.host.unlinked.size(), 1u);
        EXPECT_EQ(f.host.unlinked[0], (std::pair<CString, int>{c.symbol, c.pin}));
        ASSERT_EQ(f.host.confirmed.size(), 1u);
        EXPECT_EQ(f.host.confirmed[0].first, c.symbol);
        EXPECT_EQ(f.host.confirmed[0].second, member);
        EXPECT_GE(f.host.modified, 1);
    }
}

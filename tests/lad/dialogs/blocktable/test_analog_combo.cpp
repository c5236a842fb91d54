// The analog-address combo and its popups on a page of the test's own: which popup a kind shows, where, with
// which radio texts and channel codes, the page messages of combo and popups (none outside slots 1-7), and
// the focus rule that hides a popup.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"
#include "lad/dialogs/blocktable/ArithmeticPages.h"
#include "lad/dialogs/blocktable/ComparatorPage.h"
#include "lad/dialogs/blocktable/CounterPage.h"
#include "lad/dialogs/blocktable/DataRegisterPage.h"
#include "lad/dialogs/blocktable/PageOperands.h"
#include "lad/dialogs/blocktable/PwmPage.h"
#include "lad/dialogs/blocktable/RampPage.h"
#include "lad/dialogs/blocktable/TimerPage.h"

#include <functional>
#include <memory>

namespace lad::test {
namespace {

using platform::test::DialogDriver;
using platform::test::MakeControl;

constexpr int kComboId = 1100;
constexpr int kOtherId = 1101;

class AnalogComboTest : public LadDialogTest {
protected:
    CRecordingPage page;
    CAnalogAddrCombo combo;

    void SetUp() override {
        LadDialogTest::SetUp();
        platform::DialogTemplate t;
        t.caption = "Page";
        t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        t.cx = 300;
        t.cy = 200;
        t.controls = {
            MakeControl("ComboBox", kComboId, "", 20, 20, 60, 200, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                        {"N", "V", "A", "T", "C", "AT", "AQ", "DR"}),
            MakeControl("Button", kOtherId, "Other", 20, 120, 75, 23, WS_TABSTOP),
        };
        ASSERT_TRUE(page.CreateIndirect(t));
        ASSERT_TRUE(combo.SubclassDlgItem(kComboId, &page));
        combo.m_nSlot = 3;
        env.Pump();
    }
    void TearDown() override {
        combo.UnsubclassWindow();
        page.DestroyWindow();
        env.Pump();
        LadDialogTest::TearDown();
    }
    void Pick(int index) {
        DialogDriver(page.GetSafeHwnd()).SelectComboIndex(kComboId, index);
        env.Pump();
    }
    std::vector<CString> Codes(CComboBox& list) {
        std::vector<CString> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetLBText(i, s);
            out.push_back(s);
        }
        return out;
    }
    CString Text(CWnd& popup, int id) {
        CString s;
        popup.GetDlgItemText(id, s);
        return s;
    }
};

TEST_F(AnalogComboTest, KindsShowTheirPopupBesideTheCombo) {
    Pick(2); // "A"
    CAnalogInDlg& in = *combo.m_pAnalogInDlg;
    CAqAtDlg& aq = *combo.m_pAqAtDlg;
    ASSERT_NE(in.GetSafeHwnd(), nullptr);
    EXPECT_EQ(in.m_bShown, 1);
    EXPECT_TRUE(in.IsWindowVisible());
    EXPECT_FALSE(aq.IsWindowVisible());
    EXPECT_EQ(in.m_nScale, 0);
    EXPECT_EQ(in.m_nSlot, 3);
    CRect rc, rp;
    combo.GetWindowRect(&rc);
    in.GetWindowRect(&rp);
    EXPECT_EQ(rp.left, rc.left + 80);
    EXPECT_EQ(rp.top, rc.top);
    EXPECT_EQ(Codes(in.m_listChannel),
              (std::vector<CString>{"E8", "E9", "EA", "EB", "EC", "ED", "EE", "EF"}));
    EXPECT_FALSE(in.m_listChannel.IsWindowEnabled());
    EXPECT_EQ(page.m_messages, std::vector<UINT>{kComboSlotMessage + 2});
    SaveArtefact(in.GetSafeHwnd(), "blocktable-popup-analog-input.png");

    // "AT" after "A": the analog-input popup goes, the AT/AQ popup comes at the same place.
    Pick(5);
    EXPECT_EQ(in.m_bShown, 0);
    EXPECT_FALSE(in.IsWindowVisible());
    EXPECT_EQ(aq.m_bShown, 1);
    EXPECT_TRUE(aq.IsWindowVisible());
    EXPECT_EQ(aq.m_nMode, 1);
    aq.GetWindowRect(&rp);
    EXPECT_EQ(rp.left, rc.left + 80);
    EXPECT_EQ(rp.top, rc.top);
    EXPECT_EQ(Text(aq, kPopupFirstScale), "C(-1000~6000)");
    EXPECT_EQ(Text(aq, kPopupSecondScale), "F(-1480~11120)");
    EXPECT_EQ(Text(aq, kPopupChannelLabel), "--AT01");
    EXPECT_EQ(Codes(aq.m_listChannel), (std::vector<CString>{"CA", "CB", "CC", "CD"}));
    EXPECT_EQ(aq.m_listChannel.GetCurSel(), 0);
    SaveArtefact(aq.GetSafeHwnd(), "blocktable-popup-at.png");

    Pick(6); // "AQ": the channel list is filled again, not appended to
    EXPECT_EQ(aq.m_nMode, 2);
    EXPECT_EQ(Text(aq, kPopupFirstScale), "10 bit");
    EXPECT_EQ(Text(aq, kPopupSecondScale), "12 bit(0~4095)");
    EXPECT_EQ(Text(aq, kPopupChannelLabel), "--AQ01");
    EXPECT_EQ(Codes(aq.m_listChannel), (std::vector<CString>{"D4", "D5", "D6", "D7"}));

    // Any other kind hides both and still posts the page message.
    page.m_messages.clear();
    Pick(7);
    EXPECT_FALSE(aq.IsWindowVisible());
    EXPECT_EQ(aq.m_bShown, 0);
    EXPECT_EQ(in.m_bShown, 0);
    EXPECT_EQ(page.m_messages, std::vector<UINT>{kComboSlotMessage + 2});
}

TEST_F(AnalogComboTest, AnalogInputScalesAndTheirMessages) {
    Pick(2);
    CAnalogInDlg& in = *combo.m_pAnalogInDlg;
    DialogDriver popup(in.GetSafeHwnd());
    page.m_messages.clear();
    // Radio 1298: the codes E4-E7, the label counts from 5; a radio posts twice.
    popup.Click(kPopupThirdScale);
    env.Pump();
    EXPECT_EQ(in.m_nScale, 3);
    EXPECT_EQ(Codes(in.m_listChannel), (std::vector<CString>{"E4", "E5", "E6", "E7"}));
    EXPECT_TRUE(in.m_listChannel.IsWindowEnabled());
    EXPECT_EQ(Text(in, kPopupChannelLabel), "--A05");
    EXPECT_EQ(page.m_messages, (std::vector<UINT>{kPopupSlotMessage + 2, kPopupSlotMessage + 2}));
    popup.SelectComboIndex(kPopupChannelList, 2);
    env.Pump();
    EXPECT_EQ(in.m_nChannel, 2);
    EXPECT_EQ(Text(in, kPopupChannelLabel), "--A07");
    // Radio 1294: the eight codes again, label from 1.
    popup.Click(kPopupSecondScale);
    env.Pump();
    EXPECT_EQ(in.m_nScale, 2);
    EXPECT_EQ(in.m_listChannel.GetCount(), 8);
    popup.SelectComboIndex(kPopupChannelList, 6);
    env.Pump();
    EXPECT_EQ(Text(in, kPopupChannelLabel), "--A07");
    // Radio 1293: the list disabled, the label empty.
    popup.Click(kPopupFirstScale);
    env.Pump();
    EXPECT_EQ(in.m_nScale, 1);
    EXPECT_FALSE(in.m_listChannel.IsWindowEnabled());
    EXPECT_EQ(Text(in, kPopupChannelLabel), "");
}

TEST_F(AnalogComboTest, MessagesFollowTheSlot) {
    const struct {
        int slot;
        std::vector<UINT> combo;  // after picking "AT"
        std::vector<UINT> popup;  // after a click on its second radio
    } rows[] = {
        {1, {1074}, {1061, 1061}},
        {7, {1080}, {1067, 1067}},
        {0, {}, {}},
        {8, {}, {}},
    };
    for (const auto& r : rows) {
        combo.m_nSlot = r.slot;
        page.m_messages.clear();
        Pick(5);
        EXPECT_EQ(page.m_messages, r.combo) << r.slot;
        page.m_messages.clear();
        EXPECT_TRUE(combo.m_pAqAtDlg->IsWindowVisible()) << r.slot;
        env.Time().Advance(1000); // the clicks of two rows are no double click
        DialogDriver(combo.m_pAqAtDlg->GetSafeHwnd()).Click(kPopupSecondScale);
        env.Pump();
        EXPECT_EQ(combo.m_pAqAtDlg->IsDlgButtonChecked(kPopupSecondScale), 1u) << r.slot;
        EXPECT_EQ(page.m_messages, r.popup) << r.slot;
        EXPECT_EQ(combo.m_pAqAtDlg->m_nScale, 2);
        Pick(0);
    }
}

// A popup shown again by the combo has no scale chosen (m_nScale 0), and none of its radios shows one: the
// radio of the last choice stays unchecked, for the analog input popup (radio 1298) and the AT/AQ popup
// (radio 1294).
TEST_F(AnalogComboTest, APopupShownAgainShowsNoScaleChosen) {
    const struct {
        int kind;  // combo entry: "A" or "AT"
        int radio; // the scale chosen before
        CAnalogPopup* popup;
    } rows[] = {{2, kPopupThirdScale, combo.m_pAnalogInDlg}, {5, kPopupSecondScale, combo.m_pAqAtDlg}};
    for (const auto& r : rows) {
        Pick(r.kind);
        env.Time().Advance(1000); // no double click with the row before
        DialogDriver(r.popup->GetSafeHwnd()).Click(r.radio);
        env.Pump();
        ASSERT_EQ(r.popup->IsDlgButtonChecked(r.radio), 1u) << r.radio;
        ASSERT_GT(r.popup->m_nScale, 0);
        Pick(0); // "N": hidden
        Pick(r.kind);
        EXPECT_TRUE(r.popup->IsWindowVisible());
        EXPECT_EQ(r.popup->m_nScale, 0);
        for (int id : {kPopupFirstScale, kPopupSecondScale, kPopupThirdScale}) {
            if (r.popup->GetDlgItem(id) != nullptr) {
                EXPECT_EQ(r.popup->IsDlgButtonChecked(id), 0u) << r.radio << " " << id;
            }
        }
        // A channel the user picks in a list left enabled goes into no operand while no scale is chosen,
        // and the popup shows none chosen.
        if (r.popup->m_listChannel.IsWindowEnabled()) {
            DialogDriver(r.popup->GetSafeHwnd()).SelectComboIndex(kPopupChannelList, 1);
            env.Pump();
            BYTE code = 0, ext = 0, number = 0;
            EXPECT_FALSE(PopupOperandBytes(combo, code, ext, number)) << r.radio;
            for (int id : {kPopupFirstScale, kPopupSecondScale, kPopupThirdScale}) {
                if (r.popup->GetDlgItem(id) != nullptr) {
                    EXPECT_EQ(r.popup->IsDlgButtonChecked(id), 0u) << "after the channel: " << r.radio << " " << id;
                }
            }
        }
    }
}

TEST_F(AnalogComboTest, FocusInThePopupKeepsItShown) {
    Pick(2);
    CAnalogInDlg& in = *combo.m_pAnalogInDlg;
    combo.SetFocus();
    env.Pump();
    in.m_listChannel.SetFocus(); // into the popup's list: stays
    env.Pump();
    EXPECT_TRUE(in.IsWindowVisible());
    EXPECT_EQ(in.m_bShown, 1);
    combo.SetFocus();
    env.Pump();
    page.GetDlgItem(kOtherId)->SetFocus(); // another control of the page: hidden
    env.Pump();
    EXPECT_FALSE(in.IsWindowVisible());
    EXPECT_EQ(in.m_bShown, 0);
}

// A channel chosen in the analog input popup of a page's kind combo, on the real pages: the page writes the
// operand, shows the entry again and repaints the popup that sent the choice (the timer, counter, comparator,
// PWM, data register, ramp and add/subtract pages); the PID page repaints its kind combo instead. The user
// picks "A" in the combo, then the popup's second scale ("Scaled A01-A08": DR E8 for channel 0); the test gives
// the radio its BN_CLICKED as the driver gives a combo its CBN_SELCHANGE, with every window painted, and then
// hands the page its posted messages before any paint, as the queue hands them out.
class PopupChoiceTest : public LadDialogTest {
protected:
    CLadProgram program;
    RunStateHost host;
};

TEST_F(PopupChoiceTest, TheChoiceRepaintsThePopupThatSentIt) {
    using Combo = std::function<CAnalogAddrCombo&(CBlockPage*)>;
    const struct {
        const char* letters;
        int nKind;
        BYTE* pModeByte; // entry 1's mode byte, set to a mode whose operand is edited (null: none needed)
        BYTE nMode;
        Combo combo;
        bool bPopup; // the popup repainted (else the kind combo)
    } cases[] = {
        {"T", kKindT, &program.m_tblT[2], 0x13,
         [](CBlockPage* p) -> CAnalogAddrCombo& { return static_cast<CBlockPageT*>(p)->m_cbPresetSource; }, true},
        {"C", kKindC, &program.m_tblC[2], 0x10,
         [](CBlockPage* p) -> CAnalogAddrCombo& { return static_cast<CBlockPageC*>(p)->m_cbSourceA; }, true},
        {"G", kKindG, &program.m_tblG[2], 0x10,
         [](CBlockPage* p) -> CAnalogAddrCombo& { return static_cast<CBlockPageG*>(p)->m_cbAx; }, true},
        {"P", kKindP, nullptr, 0,
         [](CBlockPage* p) -> CAnalogAddrCombo& { return static_cast<CBlockPageP*>(p)->m_cbPeriod; }, true},
        {"DR", kKindDR, nullptr, 0,
         [](CBlockPage* p) -> CAnalogAddrCombo& { return static_cast<CBlockPageDR*>(p)->m_cbSource; }, true},
        {"AR", kKindAR, nullptr, 0,
         [](CBlockPage* p) -> CAnalogAddrCombo& { return *static_cast<CKindNibblePage*>(p)->m_combos[0]; }, true},
        {"AS", kKindAS, nullptr, 0,
         [](CBlockPage* p) -> CAnalogAddrCombo& { return *static_cast<CKindNibblePage*>(p)->m_combos[0]; }, true},
        {"PI", kKindPI, nullptr, 0,
         [](CBlockPage* p) -> CAnalogAddrCombo& { return *static_cast<CKindNibblePage*>(p)->m_combos[0]; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        program = CLadProgram();
        if (c.pModeByte != nullptr)
            *c.pModeByte = c.nMode;
        OpenOnCell(env, program, host, c.letters, 1, [&](DialogDriver& d) {
            CBlockPage* page = static_cast<CBlockTableDlg*>(d.Dialog())->PageOfKind(c.nKind);
            ASSERT_NE(page, nullptr);
            CAnalogAddrCombo& combo = c.combo(page);
            DialogDriver pageDriver(page->GetSafeHwnd());
            const int id = combo.GetDlgCtrlID();
            ASSERT_TRUE(pageDriver.IsEnabled(id));
            const int a = combo.FindStringExact(-1, "A");
            ASSERT_GE(a, 0);
            pageDriver.SelectComboIndex(id, a);
            env.Pump();
            CAnalogInDlg& popup = *combo.m_pAnalogInDlg;
            ASSERT_TRUE(popup.IsWindowVisible());
            ASSERT_FALSE(popup.GetUpdateRect(nullptr));
            popup.SendMessage(WM_COMMAND, MAKEWPARAM(kPopupSecondScale, BN_CLICKED),
                              (LPARAM)popup.GetDlgItem(kPopupSecondScale)->GetSafeHwnd());
            ASSERT_FALSE(popup.GetUpdateRect(nullptr)) << "the popup's own change repaints only its controls";
            MSG m;
            int nMessages = 0;
            while (::PeekMessage(&m, page->GetSafeHwnd(), kPopupSlotMessage, kPopupSlotMessage + kMaxAnalogSlot - 1,
                                 PM_REMOVE)) {
                ::DispatchMessage(&m);
                ++nMessages;
            }
            ASSERT_GT(nMessages, 0);
            EXPECT_EQ(popup.GetUpdateRect(nullptr) != FALSE, c.bPopup) << "the popup";
            if (!c.bPopup) {
                EXPECT_TRUE(combo.GetUpdateRect(nullptr)) << "the kind combo";
            }
            EXPECT_EQ(ComboText(pageDriver, id), "DR") << "the entry shown again: DR E8";
            env.Pump();
            d.Cancel();
        });
    }
}

} // namespace
} // namespace lad::test

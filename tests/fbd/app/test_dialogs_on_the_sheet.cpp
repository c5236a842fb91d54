// The data link, MODBUS, timer and counter dialogs as the user reaches them: a block placed with its tool,
// opened by a double click on the sheet, driven by clicks and keys; what the block keeps afterwards, what the
// dialog shows when it opens again, and what Edit > Parameters List shows of it.
#include "ShellTestSupport.h"

#include "ParamListDriver.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/Pid.h"
#include "fbd/blocks/Rtc.h"
#include "fbd/blocks/MxMu.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/blocks/Timer.h"
#include "fbd/dialogs/ArDlg.h"
#include "fbd/dialogs/CounterDlg.h"
#include "fbd/dialogs/DrDlg.h"
#include "fbd/dialogs/LinkDlg.h"
#include "fbd/dialogs/MuDlg.h"
#include "fbd/dialogs/RtcBlockDlg.h"
#include "fbd/dialogs/TimerDlg.h"
#include "fbd/dialogs/ValueBlockDlgs.h"
#include "fbd/view/editor/EditorIds.h"
#include "common/dialogs/QuestionDlg.h"
#include "platform/testing/Input.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

class DialogsOnTheSheet : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;
    HWND hView = nullptr;

    // A new project of the 20HT-DL, whose model has data links and MODBUS blocks.
    bool Open() {
        if (!Start() || NewProject(21) == nullptr)
            return false;
        pView = ActiveView();
        if (pView == nullptr)
            return false;
        hView = pView->GetSafeHwnd();
        return true;
    }
    // Places a block with its tool (a dialog that opens for the new block takes its defaults) and goes back
    // to Select; the new block.
    CItemBase* Place(UINT nTool, BlockType type, CPoint at) {
        env.Respond().OnDialog(KindOf(type).dialogId, [](DialogDriver& d) { d.Ok(); });
        Command(nTool);
        const CPoint c = ClientOf(*pView, at);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
        Command(ID_TOOL_SELECT);
        CItemBase* p = pView->m_editor.BlockAt(pView->m_program.m_blockList.Size() - 1);
        return p != nullptr && p->m_nType == static_cast<int>(type) ? p : nullptr;
    }
    // A double click on the block with its dialog answered by f.
    void DoubleClick(const CItemBase* pBlock, UINT nDialog, std::function<void(DialogDriver&)> f) {
        env.Respond().Expect(nDialog, std::move(f));
        const CPoint c = ClientOf(*pView, pBlock->m_ptPos + CPoint(30, 30));
        platform::test::Move(hView, c);
        platform::test::DoubleClick(hView, c);
    }
    // Keys to the control that has the focus, as the user types them.
    static void Keys(const char* text) { platform::test::Type(text); }

    // An edit of a block's dialog: the tool that places the block, its kind, the dialog and the edit.
    struct BlockEdit {
        UINT tool;
        BlockType type;
        UINT idd;
        int edit;
    };
    // What an edit shows while keys go in at a caret: the text and selection after the first key, and the
    // text after the second.
    struct CaretKeys {
        CString afterFirst;
        DWORD sel = 0;
        CString shown;
    };
    // Opens the block's dialog, types start into the edit, puts the caret after `rights` characters (Home,
    // then Right), types the two keys and closes the dialog with OK (or Cancel).
    CaretKeys KeysAtCaret(const CItemBase* pBlock, UINT nDialog, int nEdit, const char* start, int rights,
                          const char* first, const char* second, bool bOk = true) {
        CaretKeys k;
        DoubleClick(pBlock, nDialog, [&](DialogDriver& d) {
            d.Type(nEdit, start);
            d.Press(VK_HOME);
            for (int i = 0; i < rights; ++i)
                d.Press(VK_RIGHT);
            Keys(first);
            k.afterFirst = d.Text(nEdit);
            k.sel = (DWORD)::SendMessage(d.Control(nEdit), EM_GETSEL, 0, 0);
            Keys(second);
            k.shown = d.Text(nEdit);
            if (bOk)
                d.Ok();
            else
                d.Cancel();
        });
        return k;
    }
};

// The count typed into "Bits (1~8)" is the one the dialog keeps: clicking "The station number of the project"
// (which writes the dialog's values back into its fields) shows it still, and OK stores it. A count of 9 or
// more becomes 8, and a count typed after that is kept again.
TEST_F(DialogsOnTheSheet, TheLinkCountTypedIsKeptThroughTheStationButtons) {
    ASSERT_TRUE(Open());
    CItemBase* pBlock = Place(ID_TOOL_DATALINK, BlockType::DataLink, {370, 120});
    ASSERT_NE(pBlock, nullptr);
    auto* pLink = static_cast<CLink*>(pBlock);
    ASSERT_EQ(pLink->m_nParam[4], 8);

    CString shownAfterAuto;
    DoubleClick(pLink, CLinkDlg::IDD, [&](DialogDriver& d) {
        d.Type(CLinkDlg::kCountEdit, "3");
        d.Click(CLinkDlg::kStationAuto);
        shownAfterAuto = d.Text(CLinkDlg::kCountEdit);
        d.Ok();
    });
    EXPECT_STREQ(shownAfterAuto, "3");
    EXPECT_EQ(pLink->m_nParam[4], 3);
    EXPECT_EQ(pLink->m_nParam[0], 0);

    CString cut, shownAfterManual, shownAfterBack;
    DoubleClick(pLink, CLinkDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CLinkDlg::kCountEdit), "3");
        d.Type(CLinkDlg::kCountEdit, "12");
        cut = d.Text(CLinkDlg::kCountEdit);
        d.Type(CLinkDlg::kCountEdit, "5");
        d.Click(CLinkDlg::kStationManual);
        d.SelectComboIndex(CLinkDlg::kStationCombo, 2);
        shownAfterManual = d.Text(CLinkDlg::kCountEdit);
        d.Click(CLinkDlg::kStationAuto);
        shownAfterBack = d.Text(CLinkDlg::kCountEdit);
        d.Ok();
    });
    EXPECT_STREQ(cut, "8");
    EXPECT_STREQ(shownAfterManual, "5");
    EXPECT_STREQ(shownAfterBack, "5");
    EXPECT_EQ(pLink->m_nParam[4], 5);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The two address buttons of the MODBUS dialog are one group: a click on one clears the other, and the
// dialog opens with the button of the address the block keeps.
TEST_F(DialogsOnTheSheet, TheModbusAddressButtonsShowTheAddressMode) {
    ASSERT_TRUE(Open());
    CItemBase* pBlock = Place(ID_TOOL_MU, BlockType::Mu, {370, 120});
    ASSERT_NE(pBlock, nullptr);
    auto* pMu = static_cast<CMU*>(pBlock);

    int constAfter[2] = {-1, -1}, regAfter[2] = {-1, -1};
    DoubleClick(pMu, CMUDlg::IDD, [&](DialogDriver& d) {
        EXPECT_EQ(d.Checked(CMUDlg::kAddrConstRadio), BST_CHECKED) << "a new block's address is a constant";
        EXPECT_EQ(d.Checked(CMUDlg::kAddrRegRadio), BST_UNCHECKED);
        d.Click(CMUDlg::kAddrRegRadio);
        constAfter[0] = d.Checked(CMUDlg::kAddrConstRadio);
        regAfter[0] = d.Checked(CMUDlg::kAddrRegRadio);
        d.Click(CMUDlg::kAddrConstRadio);
        constAfter[1] = d.Checked(CMUDlg::kAddrConstRadio);
        regAfter[1] = d.Checked(CMUDlg::kAddrRegRadio);
        // From a data register: DR03.
        d.Click(CMUDlg::kAddrRegRadio);
        d.SelectComboIndex(CMUDlg::kAddrRegCombo, 2);
        d.Ok();
    });
    EXPECT_EQ(constAfter[0], BST_UNCHECKED);
    EXPECT_EQ(regAfter[0], BST_CHECKED);
    EXPECT_EQ(constAfter[1], BST_CHECKED);
    EXPECT_EQ(regAfter[1], BST_UNCHECKED);
    EXPECT_EQ(pMu->m_nDataDr, 3);

    DoubleClick(pMu, CMUDlg::IDD, [&](DialogDriver& d) {
        EXPECT_EQ(d.Checked(CMUDlg::kAddrRegRadio), BST_CHECKED) << "the address comes from DR03";
        EXPECT_EQ(d.Checked(CMUDlg::kAddrConstRadio), BST_UNCHECKED);
        EXPECT_STREQ(d.Text(CMUDlg::kAddrRegCombo), "03");
        EXPECT_FALSE(d.IsEnabled(CMUDlg::kAddressEdit));
        d.Cancel();
    });
    // The project kept for trying the dialog in the program itself.
    const std::string kept = std::string(QUARN_ARTEFACT_DIR) + "/modbus-from-dr.gfb";
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    std::filesystem::remove(kept);
    env.Respond().ExpectFileDialog(CString(kept.c_str()));
    Command(ID_FILE_SAVE_AS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A MODBUS block of a file whose function, address register and data register lie outside the dialog's lists
// (and whose station ID lies beyond 7F) opens with no entry selected in those lists, no function caption and
// the ID as its two hexadecimal digits; OK without a choice gives the block back every value as it was.
TEST_F(DialogsOnTheSheet, ModbusValuesOutsideTheListsStayAsTheFileHasThem) {
    ASSERT_TRUE(Open());
    CItemBase* pPlaced = Place(ID_TOOL_MU, BlockType::Mu, {370, 120});
    ASSERT_NE(pPlaced, nullptr);
    // Function 3, ID 11, the address from DR05, the data in DR09: the record's words to find in the file.
    DoubleClick(pPlaced, CMUDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CMUDlg::kFunctionCombo, 2);
        d.Type(CMUDlg::kIdEdit, "11");
        d.Click(CMUDlg::kAddrRegRadio);
        d.SelectComboIndex(CMUDlg::kAddrRegCombo, 4);
        d.SelectComboIndex(CMUDlg::kDataRegCombo, 8);
        d.Ok();
    });
    const auto* pMu = static_cast<const CMU*>(pPlaced);
    ASSERT_EQ(pMu->m_nMode, 3);
    ASSERT_EQ(pMu->m_nSlaveId, 0x11);
    ASSERT_EQ(pMu->m_nDataDr, 5);
    ASSERT_EQ(pMu->m_nDr2, 9);
    const int nConst = pMu->m_nDataConst;
    const std::string path = env.Folder() + "/modbus.gfb";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_CLOSE);
    ASSERT_TRUE(Docs().empty());
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The record's five words from the function on: function, ID, address register, constant, data register.
    auto words = [](std::initializer_list<int> values) {
        std::string s;
        for (int v : values)
            for (int k = 0; k < 4; ++k)
                s += static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xFF);
        return s;
    };
    const size_t at = bytes.find(words({3, 0x11, 5, nConst, 9}));
    ASSERT_NE(at, std::string::npos);

    const struct {
        int function, id, addrReg, dataReg;
        const char* idText;
    } rows[] = {{9, 0xC8, 300, 500, "C8"}, {0, 0x80, 241, 0, "80"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.function);
        std::string foreign = bytes;
        foreign.replace(at, 20, words({row.function, row.id, row.addrReg, nConst, row.dataReg}));
        const std::string foreignPath = env.Folder() + "/modbus-foreign.gfb";
        {
            std::ofstream out(foreignPath, std::ios::binary | std::ios::trunc);
            out << foreign;
        }
        env.Respond().ExpectFileDialog(CString(foreignPath.c_str()));
        Command(ID_FILE_OPEN);
        ASSERT_EQ(Docs().size(), 1u);
        pView = Docs()[0]->FirstView();
        hView = pView->GetSafeHwnd();
        pView->UpdateWindow();
        CMU* pOpened = nullptr;
        for (CItemBase* p : pView->m_program.m_blockList.m_blocks)
            if (p != nullptr && p->m_nType == 57)
                pOpened = static_cast<CMU*>(p);
        ASSERT_NE(pOpened, nullptr);
        ASSERT_EQ(pOpened->m_nMode, row.function);

        LRESULT function = 0, addrReg = 0, dataReg = 0;
        CString caption, id, address;
        int fromDr = -1;
        DoubleClick(pOpened, CMUDlg::IDD, [&](DialogDriver& d) {
            function = ::SendMessage(d.Control(CMUDlg::kFunctionCombo), CB_GETCURSEL, 0, 0);
            addrReg = ::SendMessage(d.Control(CMUDlg::kAddrRegCombo), CB_GETCURSEL, 0, 0);
            dataReg = ::SendMessage(d.Control(CMUDlg::kDataRegCombo), CB_GETCURSEL, 0, 0);
            caption = d.Text(CMUDlg::kFunctionText);
            id = d.Text(CMUDlg::kIdEdit);
            address = d.Text(CMUDlg::kAddressEdit);
            fromDr = d.Checked(CMUDlg::kAddrRegRadio);
            d.Ok();
        });
        EXPECT_EQ(function, CB_ERR);
        EXPECT_EQ(addrReg, CB_ERR);
        EXPECT_EQ(dataReg, CB_ERR);
        EXPECT_STREQ(caption, "");
        EXPECT_STREQ(id, row.idText);
        EXPECT_STREQ(address, "0001") << "the address comes from a register";
        EXPECT_EQ(fromDr, BST_CHECKED);
        EXPECT_EQ(pOpened->m_nMode, row.function);
        EXPECT_EQ(pOpened->m_nSlaveId, row.id);
        EXPECT_EQ(pOpened->m_nDataDr, row.addrReg);
        EXPECT_EQ(pOpened->m_nDataConst, nConst);
        EXPECT_EQ(pOpened->m_nDr2, row.dataReg);
        env.Respond().OnDialog(CYesNoCancelDlg::IDD,
                               [](DialogDriver& d) { d.Click(CYesNoCancelDlg::kNoButton); });
        Command(ID_FILE_CLOSE);
        ASSERT_TRUE(Docs().empty());
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A constant address typed in the MODBUS dialog is the MU value the Parameters List shows under "Addr:", in
// hexadecimal, beside the station ID.
TEST_F(DialogsOnTheSheet, TheParametersListShowsTheModbusAddressTyped) {
    ASSERT_TRUE(Open());
    CItemBase* pMu = Place(ID_TOOL_MU, BlockType::Mu, {370, 120});
    ASSERT_NE(pMu, nullptr);
    DoubleClick(pMu, CMUDlg::IDD, [&](DialogDriver& d) {
        d.Type(CMUDlg::kAddressEdit, "04D2");
        d.Type(CMUDlg::kIdEdit, "1F");
        d.Ok();
    });
    CString details;
    env.Respond().Expect(CParamListDlg::IDD, [&](DialogDriver& d) {
        auto* dlg = dynamic_cast<CParamListDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        auto* list = static_cast<CListCtrl*>(dlg->GetDlgItem(CParamListDlg::kList));
        ASSERT_EQ(list->GetItemCount(), 1);
        CRect rc;
        ASSERT_TRUE(list->GetItemRect(0, &rc, LVIR_BOUNDS));
        platform::test::Click(list->GetSafeHwnd(), rc.CenterPoint());
        details = d.Text(CParamListDlg::kDetails);
        d.Cancel();
    });
    Command(ID_EDIT_PARAMETER_LIST);
    EXPECT_STREQ(details, "MU\nAddr: 4D2\nID: 1F\nLabel:\n ");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Two data links and a shift register in the Parameters List as their dialogs set them: the first link
// takes its station from the dialog, so it receives ("receive"), kind Q (the third of I X Q Y M N) from bit
// 3, six bits from link bit 17; the second follows the project's station, so it sends ("send"), kind M from
// bit 3A, shown in hexadecimal as the dialog shows it; the shift register's area is M.
TEST_F(DialogsOnTheSheet, TheParametersListShowsLinksAndShiftAsTheirDialogsSetThem) {
    ASSERT_TRUE(Open());
    CItemBase* pShift = Place(ID_TOOL_SHIFT, BlockType::Shift, {200, 120});
    CItemBase* pLink1 = Place(ID_TOOL_DATALINK, BlockType::DataLink, {370, 120});
    CItemBase* pLink2 = Place(ID_TOOL_DATALINK, BlockType::DataLink, {540, 120});
    ASSERT_NE(pShift, nullptr);
    ASSERT_NE(pLink1, nullptr);
    ASSERT_NE(pLink2, nullptr);
    DoubleClick(pShift, KindOf(BlockType::Shift).dialogId, [&](DialogDriver& d) {
        d.SelectComboIndex(1069, 2); // M (markers)
        d.Ok();
    });
    DoubleClick(pLink1, CLinkDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CLinkDlg::kKindCombo, 2); // Q
        d.Type(CLinkDlg::kStartEdit, "3");
        d.Type(CLinkDlg::kCountEdit, "6");
        d.Click(CLinkDlg::kStationManual);
        d.SelectComboIndex(CLinkDlg::kStationCombo, 2); // link bits 17-24
        d.Ok();
    });
    DoubleClick(pLink2, CLinkDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CLinkDlg::kKindCombo, 4); // M
        d.Type(CLinkDlg::kStartEdit, "3A");
        d.Type(CLinkDlg::kCountEdit, "1");
        d.Ok();
    });
    std::map<std::string, std::string> details;
    env.Respond().Expect(CParamListDlg::IDD, [&](DialogDriver& d) {
        const std::vector<std::string> items = ParamListItems(d);
        auto* dlg = dynamic_cast<CParamListDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        auto* list = static_cast<CListCtrl*>(dlg->GetDlgItem(CParamListDlg::kList));
        ASSERT_EQ((size_t)list->GetItemCount(), items.size());
        for (int i = 0; i < list->GetItemCount(); ++i) {
            CRect rc;
            ASSERT_TRUE(list->GetItemRect(i, &rc, LVIR_BOUNDS));
            platform::test::Click(list->GetSafeHwnd(), rc.CenterPoint());
            details[items[(size_t)i]] = (const char*)d.Text(CParamListDlg::kDetails);
        }
        d.Cancel();
    });
    Command(ID_EDIT_PARAMETER_LIST);
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[(const char*)pShift->m_strSymbol], "S\nType:M\nNum:8\nLabel:\n  ");
    EXPECT_EQ(details[(const char*)pLink1->m_strSymbol],
              "Link\nmode: receive\nBits Num:6\nStart Coil:Q3\nStart Memory:17\nLabel:\n  ");
    EXPECT_EQ(details[(const char*)pLink2->m_strSymbol].substr(0, 55),
              "Link\nmode: send\nBits Num:1\nStart Coil:M3A\nStart Memory:");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Keys the masked fields have no place for are ignored without a sound: a digit behind the full preset of a
// timer of base 0.1 s, and a hexadecimal digit behind the full station ID of the MODBUS dialog. Backspace
// inside the preset takes only its last character.
TEST_F(DialogsOnTheSheet, MaskedFieldsIgnoreKeysSilently) {
    ASSERT_TRUE(Open());
    CItemBase* pTimer = Place(ID_TOOL_TIMER, BlockType::Timer, {200, 120});
    CItemBase* pMu = Place(ID_TOOL_MU, BlockType::Mu, {370, 120});
    ASSERT_NE(pTimer, nullptr);
    ASSERT_NE(pMu, nullptr);
    int beepsBehind = -1, beepsInside = -1;
    CString behind, inside, last;
    DoubleClick(pTimer, CTimerDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CTimerDlg::kBase1Combo, 1);
        d.Type(CTimerDlg::kValue1Edit, "0125");
        EXPECT_STREQ(d.Text(CTimerDlg::kValue1Edit), "012.5");
        platform::ResetBeepCount();
        d.Press(VK_END);
        Keys("7");
        behind = d.Text(CTimerDlg::kValue1Edit);
        beepsBehind = platform::BeepCount();
        platform::ResetBeepCount();
        d.Press(VK_HOME);
        d.Press(VK_RIGHT);
        d.Press(VK_BACK); // in the middle: nothing goes
        inside = d.Text(CTimerDlg::kValue1Edit);
        d.Press(VK_END);
        d.Press(VK_LEFT);
        d.Press(VK_BACK); // on the last character: it goes, as Delete takes it
        last = d.Text(CTimerDlg::kValue1Edit);
        beepsInside = platform::BeepCount();
        d.Cancel();
    });
    EXPECT_STREQ(behind, "012.5");
    EXPECT_EQ(beepsBehind, 0);
    EXPECT_STREQ(inside, "012.5");
    EXPECT_STREQ(last, "012.");
    EXPECT_EQ(beepsInside, 0);

    int beepsId = -1;
    CString id;
    DoubleClick(pMu, CMUDlg::IDD, [&](DialogDriver& d) {
        d.Type(CMUDlg::kIdEdit, "11");
        platform::ResetBeepCount();
        d.Press(VK_END);
        Keys("A");
        id = d.Text(CMUDlg::kIdEdit);
        beepsId = platform::BeepCount();
        d.Ok();
    });
    EXPECT_STREQ(id, "11");
    EXPECT_EQ(beepsId, 0);
    EXPECT_EQ(static_cast<CMU*>(pMu)->m_nSlaveId, 0x11);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A label typed into the timer dialog stays when a time base is changed afterwards (each base list rewrites
// the dialog's fields from its values), and OK stores the label typed last.
TEST_F(DialogsOnTheSheet, TheTimerLabelTypedIsKeptThroughABaseChange) {
    ASSERT_TRUE(Open());
    CItemBase* pTimer = Place(ID_TOOL_TIMER, BlockType::Timer, {200, 120});
    ASSERT_NE(pTimer, nullptr);
    CString afterBase1, afterBase2;
    DoubleClick(pTimer, CTimerDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CTimerDlg::kModeCombo, 7); // the flash mode with two time values
        d.Type(CTimerDlg::kLabelEdit, "Fan");
        d.SelectComboIndex(CTimerDlg::kBase1Combo, 1);
        afterBase1 = d.Text(CTimerDlg::kLabelEdit);
        d.Type(CTimerDlg::kLabelEdit, "Fan two");
        d.SelectComboIndex(CTimerDlg::kBase2Combo, 2);
        afterBase2 = d.Text(CTimerDlg::kLabelEdit);
        d.Ok();
    });
    EXPECT_STREQ(afterBase1, "Fan");
    EXPECT_STREQ(afterBase2, "Fan two");
    EXPECT_EQ(pTimer->m_strLabel, CString("Fan two"));
    EXPECT_EQ(static_cast<CTimer*>(pTimer)->m_nTimeBase1, 1);
    EXPECT_EQ(static_cast<CTimer*>(pTimer)->m_nTimeBase2, 2);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A counter keeps the values of the fields its mode does not use through an OK that changes nothing there:
// the preset of a counter in the 1 kHz compare mode or the special mode, the compare values of a counting
// mode.
TEST_F(DialogsOnTheSheet, TheCounterKeepsTheValuesItsModeDoesNotShow) {
    ASSERT_TRUE(Open());
    CItemBase* pBlock = Place(ID_TOOL_COUNTER, BlockType::Counter, {200, 120});
    ASSERT_NE(pBlock, nullptr);
    auto* pCounter = static_cast<CCounter*>(pBlock);
    DoubleClick(pCounter, CCounterDlg::IDD, [&](DialogDriver& d) {
        d.Type(CCounterDlg::kPresetEdit, "500");
        d.Ok();
    });
    ASSERT_EQ(pCounter->m_nPreset, 500);
    // Mode 7 (entry "8"): the compare values, the preset kept.
    DoubleClick(pCounter, CCounterDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CCounterDlg::kModeCombo, 8);
        d.Type(CCounterDlg::kCmpValue1Edit, "40");
        d.Type(CCounterDlg::kCmpValue2Edit, "60");
        d.Ok();
    });
    ASSERT_EQ(pCounter->m_nMode, 7);
    EXPECT_EQ(pCounter->m_nUpper, 40);
    EXPECT_EQ(pCounter->m_nPreset, 500);
    // Opened in mode 7 and closed with OK: the preset stays.
    DoubleClick(pCounter, CCounterDlg::IDD, [&](DialogDriver& d) { d.Ok(); });
    EXPECT_EQ(pCounter->m_nPreset, 500);
    // The special mode (entry "0"), then opened in it and closed with OK: nothing goes.
    DoubleClick(pCounter, CCounterDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CCounterDlg::kModeCombo, 0);
        d.Ok();
    });
    ASSERT_EQ(pCounter->m_nMode, 8);
    DoubleClick(pCounter, CCounterDlg::IDD, [&](DialogDriver& d) { d.Ok(); });
    EXPECT_EQ(pCounter->m_nPreset, 500);
    EXPECT_EQ(pCounter->m_nUpper, 40);
    EXPECT_EQ(pCounter->m_nLower, 60);
    // Back to mode 0 (entry "1"): the preset shows again; opened in mode 0 and closed, the compare values
    // stay.
    CString preset;
    DoubleClick(pCounter, CCounterDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CCounterDlg::kModeCombo, 1);
        preset = d.Text(CCounterDlg::kPresetEdit);
        d.Ok();
    });
    EXPECT_STREQ(preset, "000500");
    DoubleClick(pCounter, CCounterDlg::IDD, [&](DialogDriver& d) { d.Ok(); });
    EXPECT_EQ(pCounter->m_nMode, 0);
    EXPECT_EQ(pCounter->m_nPreset, 500);
    EXPECT_EQ(pCounter->m_nUpper, 40);
    EXPECT_EQ(pCounter->m_nLower, 60);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// An AS, a PID and a ramp on a new project, whose model (as every model) has 31 AS and 15 PID and ramps: the
// number typed key by key past the model's count stands in the field ("fa" shows FA, "1e" 1E), and OK refuses
// it as a number in use, the field focused and selected for another try; the model's last number is taken
// and the block carries it.
TEST_F(DialogsOnTheSheet, NumbersPastTheModelAreTypedAndRefusedAtOk) {
    ASSERT_TRUE(Open());
    const struct {
        UINT tool;
        BlockType type;
        UINT idd;
        int edit;
        const char* typed;
        const char* shown;
        const char* message;
        const char* last;
        int number;
    } rows[] = {
        {ID_TOOL_ADD_SUB, BlockType::AddSub, CASDlg::IDD, CValueBlockDlg::kNumberEdit, "fa", "FA",
         "Timer FA double used!", "1f", 31},
        {ID_TOOL_PID, BlockType::Pid, CPIDDlg::IDD, CValueBlockDlg::kNumberEdit, "1e", "1E",
         "Timer 1E double used!", "f", 15},
        {ID_TOOL_AR, BlockType::Ar, CARDlg::IDD, CARDlg::kNumberEdit, "1e", "1E", "Timer 1E double used!",
         "f", 15},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        CItemBase* pBlock = Place(r.tool, r.type, {200 + 240 * n++, 120});
        ASSERT_NE(pBlock, nullptr);
        CString shown;
        BOOL focused = FALSE;
        DWORD sel = 0;
        DoubleClick(pBlock, r.idd, [&](DialogDriver& d) {
            d.Type(r.edit, r.typed);
            shown = d.Text(r.edit);
            env.Respond().ExpectMessageBox(r.message, IDOK);
            d.Ok();
            focused = d.HasFocus(r.edit);
            sel = (DWORD)::SendMessage(d.Control(r.edit), EM_GETSEL, 0, 0);
            d.Type(r.edit, r.last);
            d.Ok();
        });
        EXPECT_STREQ(shown, r.shown);
        EXPECT_TRUE(focused);
        EXPECT_EQ(LOWORD(sel), 0);
        EXPECT_EQ(HIWORD(sel), 2) << "the whole number selected";
        EXPECT_EQ(KindOf(r.type).NumberOf(*pBlock), std::optional<int>(r.number));
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
}

// A keystroke refused inside a parameter's text gives the last accepted text back selected from the caret the
// key left to its end, so the next key replaces that part: PID sampling time 32767, the caret after the 3, 5
// (refused: six characters) then 1 gives 321; the data register's unsigned value 65535, the caret after the
// 6, 5 (655535, past 65535) then 1 gives 651; a two-level ramp's first level 20000, the caret after the 2, 5
// (250000, past 20000) then 1 gives 201. The block takes the value on OK.
TEST_F(DialogsOnTheSheet, ARefusedKeyLeavesTheRestOfTheTextSelectedForTheNextKey) {
    ASSERT_TRUE(Open());
    ASSERT_EQ(pView->m_program.m_bSignedValues, 0) << "a new project shows unsigned values";
    const struct {
        UINT tool;
        BlockType type;
        UINT idd;
        int edit;
        const char* start;
        int rights; // the caret: Home, then this many steps right
        const char* shown;
        int from; // the selection after the refused 5
        int to;
    } rows[] = {
        {ID_TOOL_PID, BlockType::Pid, CPIDDlg::IDD, 1011, "32767", 1, "321", 2, 5},
        {ID_TOOL_DATA_REGISTER, BlockType::DataRegister, CDRDlg::IDD, CDRDlg::kValueEdit, "65535", 1, "651",
         2, 5},
        {ID_TOOL_AR, BlockType::Ar, CARDlg::IDD, CARDlg::kLevel1, "20000", 1, "201", 2, 5},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.start);
        CItemBase* pBlock = Place(r.tool, r.type, {200 + 240 * n++, 120});
        ASSERT_NE(pBlock, nullptr);
        const CaretKeys k = KeysAtCaret(pBlock, r.idd, r.edit, r.start, r.rights, "5", "1");
        EXPECT_STREQ(k.afterFirst, r.start) << "the 5 is refused";
        EXPECT_EQ(LOWORD(k.sel), r.from);
        EXPECT_EQ(HIWORD(k.sel), r.to);
        EXPECT_STREQ(k.shown, r.shown);
        const int value = std::atoi(r.shown);
        if (auto* pPid = dynamic_cast<CPID*>(pBlock)) {
            EXPECT_EQ(pPid->m_nTs, value);
        } else if (auto* pDr = dynamic_cast<CDR*>(pBlock)) {
            EXPECT_EQ(pDr->m_nPreset, value);
        } else if (auto* pAr = dynamic_cast<CAR*>(pBlock)) {
            EXPECT_EQ(pAr->m_nLevel[0], value);
        }
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The number field of the AS, MD, MX, PID, data register and ramp dialogs leaves the text from the caret to
// its end selected after every key it takes, so the next key replaces it: 9, Home, 0 shows 09 with the 9
// selected, and a then gives 0A (a third character would be refused). The block takes number 0A on OK. The
// timer's field keeps the caret alone (TheTimerNumberKeepsItsCaretAlone).
TEST_F(DialogsOnTheSheet, TheNumberFieldSelectsTheRestOfItsTextAfterEachKey) {
    ASSERT_TRUE(Open());
    const BlockEdit rows[] = {
        {ID_TOOL_ADD_SUB, BlockType::AddSub, CASDlg::IDD, CValueBlockDlg::kNumberEdit},
        {ID_TOOL_PID, BlockType::Pid, CPIDDlg::IDD, CValueBlockDlg::kNumberEdit},
        {ID_TOOL_DATA_REGISTER, BlockType::DataRegister, CDRDlg::IDD, CDRDlg::kNumberEdit},
        {ID_TOOL_AR, BlockType::Ar, CARDlg::IDD, CARDlg::kNumberEdit},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.idd);
        CItemBase* pBlock = Place(r.tool, r.type, {200 + 240 * (n % 3), 120 + 160 * (n / 3)});
        ++n;
        ASSERT_NE(pBlock, nullptr);
        const CaretKeys k = KeysAtCaret(pBlock, r.idd, r.edit, "9", 0, "0", "a");
        EXPECT_STREQ(k.afterFirst, "09");
        EXPECT_EQ(LOWORD(k.sel), 1);
        EXPECT_EQ(HIWORD(k.sel), 2) << "the 9 behind the caret selected";
        EXPECT_STREQ(k.shown, "0A");
        EXPECT_EQ(KindOf(r.type).NumberOf(*pBlock), std::optional<int>(10));
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The timer's number field puts the caret back where the key left it, nothing selected: 9, Home, 0 shows 09
// with the caret after the 0, and a third key is refused.
TEST_F(DialogsOnTheSheet, TheTimerNumberKeepsItsCaretAlone) {
    ASSERT_TRUE(Open());
    CItemBase* pBlock = Place(ID_TOOL_TIMER, BlockType::Timer, {200, 120});
    ASSERT_NE(pBlock, nullptr);
    const CaretKeys k = KeysAtCaret(pBlock, CTimerDlg::IDD, CTimerDlg::kNumberEdit, "9", 0, "0", "a", false);
    EXPECT_STREQ(k.afterFirst, "09");
    EXPECT_EQ(LOWORD(k.sel), 1);
    EXPECT_EQ(HIWORD(k.sel), 1);
    EXPECT_STREQ(k.shown, "09") << "the third character refused";
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A clock switch set to 17:30 off in the daily mode, then put in the always-on mode, keeps its off hour
// through an OK that changes nothing: the disabled off-hour field shows it, the Write sends it (bytes 29-30
// of the clock record), and the daily mode chosen again shows 17 (a field left blank there was read back as
// 0).
TEST_F(DialogsOnTheSheet, TheAlwaysOnClockKeepsItsOffHour) {
    ASSERT_TRUE(Open());
    CItemBase* pBlock = Place(ID_TOOL_RTC, BlockType::Rtc, {200, 120});
    ASSERT_NE(pBlock, nullptr);
    auto* pRtc = static_cast<CRTC*>(pBlock);
    DoubleClick(pRtc, CRTCBlockDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CRTCBlockDlg::kModeCombo, 1); // mode 0: every day
        d.Type(CRTCBlockDlg::kHourOff, "17");
        d.Type(CRTCBlockDlg::kMinuteOff, "30");
        d.Ok();
    });
    ASSERT_EQ(pRtc->m_nOffHour, 17);
    DoubleClick(pRtc, CRTCBlockDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CRTCBlockDlg::kModeCombo, 0); // mode 4: always on
        d.Ok();
    });
    ASSERT_EQ(pRtc->m_nMode, 4);
    ASSERT_EQ(pRtc->m_nOffHour, 17);
    CString shown, again;
    BOOL enabled = TRUE;
    DoubleClick(pRtc, CRTCBlockDlg::IDD, [&](DialogDriver& d) {
        shown = d.Text(CRTCBlockDlg::kHourOff);
        enabled = d.IsEnabled(CRTCBlockDlg::kHourOff);
        d.Ok();
    });
    EXPECT_STREQ(shown, "17");
    EXPECT_FALSE(enabled);
    EXPECT_EQ(pRtc->m_nOffHour, 17);
    EXPECT_EQ(pRtc->m_nOffMinute, 30);
    DoubleClick(pRtc, CRTCBlockDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CRTCBlockDlg::kModeCombo, 1);
        again = d.Text(CRTCBlockDlg::kHourOff);
        d.Cancel();
    });
    EXPECT_STREQ(again, "17");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The hex fields of the data link and MODBUS dialogs keep a number entered in lower case as it was entered
// (the first bit is not rewritten when it is accepted; the station ID and the address are masked hex edits,
// which take a-f as they come, typed or pasted), and the block takes the value.
TEST_F(DialogsOnTheSheet, AHexNumberEnteredInLowerCaseStaysAsEntered) {
    ASSERT_TRUE(Open());
    CItemBase* pBlock = Place(ID_TOOL_DATALINK, BlockType::DataLink, {370, 120});
    ASSERT_NE(pBlock, nullptr);
    auto* pLink = static_cast<CLink*>(pBlock);
    CString start;
    DoubleClick(pLink, CLinkDlg::IDD, [&](DialogDriver& d) {
        d.Type(CLinkDlg::kStartEdit, "a");
        start = d.Text(CLinkDlg::kStartEdit);
        d.Type(CLinkDlg::kCountEdit, "1");
        d.Ok();
    });
    EXPECT_STREQ(start, "a");
    EXPECT_EQ(pLink->m_nParam[2], 10);

    pBlock = Place(ID_TOOL_MU, BlockType::Mu, {540, 120});
    ASSERT_NE(pBlock, nullptr);
    auto* pMu = static_cast<CMU*>(pBlock);
    CString id, address;
    auto paste = [](DialogDriver& d, int id, const char* text) {
        d.Focus(id);
        ::SendMessage(d.Control(id), EM_SETSEL, 0, -1);
        platform::SetClipboardText(text);
        d.Press('V', platform::test::kCtrl);
    };
    DoubleClick(pMu, CMUDlg::IDD, [&](DialogDriver& d) {
        paste(d, CMUDlg::kIdEdit, "7f");
        id = d.Text(CMUDlg::kIdEdit);
        paste(d, CMUDlg::kAddressEdit, "04d2");
        address = d.Text(CMUDlg::kAddressEdit);
        d.Ok();
    });
    EXPECT_STREQ(id, "7f");
    EXPECT_STREQ(address, "04d2");
    EXPECT_EQ(pMu->m_nSlaveId, 0x7F);
    EXPECT_EQ(pMu->m_nDataConst, 0x04D2);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The data link's count goes through the framework's integer exchange: a letter typed into it stays in the
// field and gets the framework's message, and the block keeps its count.
TEST_F(DialogsOnTheSheet, ALetterInTheLinkCountGetsTheFrameworksMessage) {
    ASSERT_TRUE(Open());
    CItemBase* pBlock = Place(ID_TOOL_DATALINK, BlockType::DataLink, {370, 120});
    ASSERT_NE(pBlock, nullptr);
    auto* pLink = static_cast<CLink*>(pBlock);
    ASSERT_EQ(pLink->m_nParam[4], 8);
    CString shown;
    env.Respond().ExpectMessageBox("Please enter an integer.", IDOK);
    DoubleClick(pLink, CLinkDlg::IDD, [&](DialogDriver& d) {
        d.Type(CLinkDlg::kCountEdit, "4x");
        shown = d.Text(CLinkDlg::kCountEdit);
        d.Cancel();
    });
    EXPECT_STREQ(shown, "4x");
    EXPECT_EQ(pLink->m_nParam[4], 8);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test

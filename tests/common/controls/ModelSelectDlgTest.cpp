// The model selection dialog on the editors' templates (132 from "laddll.dll", 153 from "VEVuvu.dll"),
// driven by the test responder: the chosen model comes back, a filter of fitting models is offered in its
// order, the capacity-file change reads the second file, a missing file is reported, the LAD OK asks before
// it stops monitoring, and the FBD Cancel starts the view's timers again.
#include "common/controls/ModelSelectDlg.h"

#include "TestFolder.h"
#include "UiSupport.h"

#include "platform/testing/Snapshot.h"

namespace {

using namespace platform::test;

// Builds a full 25-key record in which only the name, Input, L and Timer vary and every other
// count is fixed.
std::string DlgModelRecord(const std::string& name, int nInput, int nL, int nTimer) {
    return "Mode=" + name + "\nInput=" + std::to_string(nInput) +
           "\nAnalog input=0\nOutput=4\nMarker=15\nN Marker=0\nX=0\nY=0\nL=" + std::to_string(nL) +
           "\nH=0\nPWM=0\nShift=0\nRTC=1\nTimer=" + std::to_string(nTimer) +
           "\nCounter=1\nComparator Analog=1\n1KHz "
           "Input=0\nAS=0\nMD=0\nPID=0\nMX=0\nAR=0\nZ=4\nAT=0\nAQ=0\nDR=0\n";
}

// Every one of the 11 lines names its model, so a description shown for the wrong model fails the
// comparison.
std::string Description(int n) {
    std::string text;
    for (int i = 0; i < 11; i++)
        text += "model " + std::to_string(n) + " line " + std::to_string(i) + "\n";
    return text;
}

// Five models M0..M4 (data link on the odd ones) in the plain file, S0..S4 in the second.
struct Models {
    TestFolder folder;
    Models() {
        // Both capacity files give model i 6 + i inputs; only the names and the timer counts (31
        // versus 15) tell them apart.
        std::string list = "Total=5\n", plain, second;
        for (int i = 0; i < 5; i++) {
            list += Description(i);
            plain += DlgModelRecord("M" + std::to_string(i), 6 + i, i % 2, 31);
            second += DlgModelRecord("S" + std::to_string(i), 6 + i, i % 2, 15);
        }
        folder.Write("LORVO.spe", list);
        folder.Write("LORVO.typ", plain);
        folder.Write("LORVO2.typ", second);
    }
};

// The 64-byte buffer is enough for the short model names used here.
CString ComboEntry(HWND hCombo, int nIndex) {
    char sz[64] = {};
    ::SendMessage(hCombo, CB_GETLBTEXT, (WPARAM)nIndex, (LPARAM)sz);
    return CString(sz);
}

// A view that says whether it simulates or monitors, and counts its timer ticks and its mode switches.
class CFakeView : public CWnd, public IModelSelectView {
public:
    BOOL m_bSimulation = FALSE;
    BOOL m_bMonitoring = FALSE;
    int m_nMonitorToggles = 0;
    // Counts WM_TIMER messages per timer id, so a test can check that a restarted timer really
    // fires.
    std::map<UINT_PTR, int> m_ticks;
    BOOL IsMonitoring() const override { return m_bMonitoring; }
    BOOL IsSimulating() const override { return m_bSimulation; }
    // The toggle count lets a test check that monitoring was switched exactly once.
    void ToggleMonitor() override {
        m_bMonitoring = !m_bMonitoring;
        m_nMonitorToggles++;
    }
    CWnd* GetTimerWindow() override { return this; }
    // Ticks are counted before the message goes on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER)
            m_ticks[(UINT_PTR)wParam]++;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ModelSelectDlgTest : public ::testing::Test {
protected:
    UiEnvironment env;
    Models models;
    // The list name and the typ base match what LadModelFiles returns, so the fixture folder
    // stands in for the program folder.
    CModelFiles Files() const { return {models.folder.Path(), "LORVO.spe", "\\LORVO"}; }
};

// In template 132, 1001 is the model combo, 1003 the description, 1209 the expansion combo and
// 1303 the expansion text.
TEST_F(ModelSelectDlgTest, LadReturnsTheChosenModelAndExpansion) {
    ResourceLibrary lad("laddll.dll");
    ASSERT_TRUE(lad.Loaded());
    EXPECT_STREQ(LadModelFiles("/x").strListName, "LORVO.spe");
    EXPECT_STREQ(LadModelFiles("/x").strTypBase, "\\LORVO");
    CModelSelectDlg dlg(nullptr, EditorBuild::Lad, Files());
    // A preset model selects combo item 1 when the dialog opens.
    dlg.m_nModel = 1;
    env.Respond().Expect(132, [](DialogDriver& d) {
        EXPECT_EQ(::SendMessage(d.Control(1001), CB_GETCOUNT, 0, 0), 5);
        EXPECT_EQ(::SendMessage(d.Control(1001), CB_GETCURSEL, 0, 0), 1);
        EXPECT_STREQ(d.Text(1003), CString(Description(1).c_str()));
        EXPECT_STREQ(d.Text(1303), "X:00-00\r\nY:00-00");
        d.SelectComboIndex(1001, 3);
        EXPECT_STREQ(d.Text(1003), CString(Description(3).c_str()));
        d.SelectComboIndex(1209, 3);
        EXPECT_STREQ(d.Text(1303), "X:01-0C\r\nY:01-0C");
        // The picture goes to the artefact folder; nothing in the test compares against it.
        SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/model-select-lad.png");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nModel, 3);
    EXPECT_STREQ(dlg.m_strModelName, "M3");
    EXPECT_EQ(dlg.m_nExpansion, 3);
    EXPECT_EQ(dlg.m_nTypFile, 0);
    // After a LAD OK, the chosen index, name and expansion remain, while the records and the
    // selected-model pointer are null.
    EXPECT_EQ(dlg.m_pModels, nullptr) << "the LAD OK releases the records";
    EXPECT_EQ(dlg.m_pSelModel, nullptr);
}

// In template 153, 1000 is the model combo and 1001 the description, so the ids differ from the
// LAD template.
TEST_F(ModelSelectDlgTest, FbdOffersTheFittingModelsInFilterOrder) {
    ResourceLibrary fbd("VEVuvu.dll");
    ASSERT_TRUE(fbd.Loaded());
    // The document's records: models 2 and 4 have inputs enough for the diagram.
    auto records = std::make_unique<CModelFileRec[]>(5);
    const int inputs[] = {6, 6, 12, 6, 12};
    for (int i = 0; i < 5; i++) {
        records[i].m_strName.Format("R%d", i);
        records[i].m_nIndex = i;
        records[i].m_nInput = inputs[i];
    }
    CModelNeeds needs;
    needs.nInput = 10;
    std::vector<int> fitting = FittingModels(records.get(), 5, needs);
    ASSERT_EQ(fitting, (std::vector<int>{2, 4}));

    CModelSelectDlg dlg(nullptr, EditorBuild::Fbd, Files());
    dlg.m_filter.assign(fitting.rbegin(), fitting.rend()); // the queue order is the caller's: 4, 2
    dlg.m_bFilter = 1;
    // The dialog owns the records from here, and m_pSelModel points into its own array.
    dlg.m_pModels = std::move(records);
    dlg.m_nRecords = 5;
    dlg.m_pSelModel = &dlg.m_pModels[2];
    dlg.m_nModel = 2;
    env.Respond().Expect(153, [](DialogDriver& d) {
        HWND hCombo = d.Control(1000);
        ASSERT_EQ(::SendMessage(hCombo, CB_GETCOUNT, 0, 0), 2);
        EXPECT_STREQ(ComboEntry(hCombo, 0), "R4");
        EXPECT_STREQ(ComboEntry(hCombo, 1), "R2");
        // Model 2 is second in the queue order 4, 2, so item 1 is selected.
        EXPECT_EQ(::SendMessage(hCombo, CB_GETCURSEL, 0, 0), 1) << "the current model";
        EXPECT_STREQ(d.Text(1001), CString(Description(2).c_str()));
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nModel, 2);
    ASSERT_NE(dlg.m_pModels, nullptr) << "the FBD dialog keeps its records for the caller";
    // After OK, the selected pointer still refers to record 2 in the array the dialog kept.
    EXPECT_EQ(dlg.m_pSelModel, &dlg.m_pModels[2]);
}

// Choosing item 1 in combo 1415 switches to LORVO2.typ. The combo keeps the M names while the
// selected record comes from the second file.
TEST_F(ModelSelectDlgTest, FbdCapacityChangeReadsTheSecondFile) {
    ResourceLibrary fbd("VEVuvu.dll");
    ASSERT_TRUE(fbd.Loaded());
    CModelSelectDlg dlg(nullptr, EditorBuild::Fbd, Files());
    env.Respond().Expect(153, [](DialogDriver& d) {
        EXPECT_EQ(::SendMessage(d.Control(1000), CB_GETCURSEL, 0, 0), 0)
            << "the FBD dialog starts on model 0";
        d.SelectComboIndex(1000, 1);
        d.SelectComboIndex(1415, 1);
        EXPECT_STREQ(ComboEntry(d.Control(1000), 1), "M1") << "the names of the first reading stay";
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nTypFile, 1);
    ASSERT_NE(dlg.m_pSelModel, nullptr);
    EXPECT_STREQ(dlg.m_pSelModel->m_strName, "S1");
    EXPECT_EQ(dlg.m_pSelModel->m_nTimer, 15);
    EXPECT_EQ(dlg.m_pSelModel->m_nMuCount, 0)
        << "the dialog's reading of the second file gives no MU operands";
}

// Simulation restarts timers 1 and 2, monitoring restarts timer 6, and neither restarts nothing;
// each timer runs every 400 ms.
TEST_F(ModelSelectDlgTest, FbdCancelStartsTheViewTimersAgain) {
    ResourceLibrary fbd("VEVuvu.dll");
    ASSERT_TRUE(fbd.Loaded());
    struct Case {
        BOOL bSimulation, bMonitoring;
        std::vector<UINT_PTR> timers;
    } cases[] = {{TRUE, FALSE, {1, 2}}, {FALSE, TRUE, {6}}, {FALSE, FALSE, {}}};
    for (const Case& c : cases) {
        CFakeView view;
        // A real window is needed, since the dialog arms its timers on the window GetTimerWindow
        // returns.
        ASSERT_TRUE(
            view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
        view.m_bSimulation = c.bSimulation;
        view.m_bMonitoring = c.bMonitoring;
        CModelSelectDlg dlg(nullptr, EditorBuild::Fbd, Files());
        dlg.m_pView = &view;
        env.Respond().Expect(153, [](DialogDriver& d) { d.Cancel(); });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        std::vector<UINT_PTR> armed;
        for (const platform::TimerInfo& t : platform::GetTimers(view.m_hWnd)) {
            armed.push_back(t.id);
            EXPECT_EQ(t.period, 400u);
        }
        // Sorted because the order GetTimers lists timers in is not relied on.
        std::sort(armed.begin(), armed.end());
        EXPECT_EQ(armed, c.timers);
        // 800 ms at a 400 ms period gives each armed timer 2 ticks.
        env.Time().Advance(800);
        for (UINT_PTR id : c.timers)
            EXPECT_EQ(view.m_ticks[id], 2) << "timer " << id;
        view.DestroyWindow();
    }
}

TEST_F(ModelSelectDlgTest, LadOkAsksBeforeItStopsMonitoring) {
    ResourceLibrary lad("laddll.dll");
    ASSERT_TRUE(lad.Loaded());
    CFakeView view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
    view.m_bMonitoring = TRUE;
    CModelSelectDlg dlg(nullptr, EditorBuild::Lad, Files());
    dlg.m_pView = &view;
    // The message box answers are used in order: No for the first OK, Yes for the second.
    env.Respond().ExpectMessageBox("This will stop monitor!", IDNO);
    env.Respond().ExpectMessageBox("This will stop monitor!", IDYES);
    env.Respond().Expect(132, [&](DialogDriver& d) {
        d.Ok();
        EXPECT_TRUE(::IsWindow(d.Window())) << "No keeps the dialog open";
        EXPECT_TRUE(view.m_bMonitoring);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Only the confirmed OK stops monitoring, so the view was toggled once.
    EXPECT_EQ(view.m_nMonitorToggles, 1);
    EXPECT_FALSE(view.m_bMonitoring);
    view.DestroyWindow();
}

// When the files are missing, the message box shows while the dialog opens and the combo stays
// empty. OK only beeps, and Cancel leaves m_nModel at 2.
TEST_F(ModelSelectDlgTest, MissingFilesAreReportedAndOkHandsBackNothing) {
    ResourceLibrary lad("laddll.dll");
    ASSERT_TRUE(lad.Loaded());
    TestFolder empty;
    CModelSelectDlg dlg(nullptr, EditorBuild::Lad, CModelFiles{empty.Path(), "LORVO.spe", "\\LORVO"});
    dlg.m_nModel = 2;
    env.Respond().ExpectMessageBox("Can not  find the relative files", IDOK);
    env.Respond().Expect(132, [](DialogDriver& d) {
        EXPECT_EQ(::SendMessage(d.Control(1001), CB_GETCOUNT, 0, 0), 0);
        // Reset here so that only the beep from the OK is counted.
        platform::ResetBeepCount();
        d.Ok();
        EXPECT_TRUE(::IsWindow(d.Window())) << "no model to hand back";
        EXPECT_EQ(platform::BeepCount(), 1);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nModel, 2);
}

TEST_F(ModelSelectDlgTest, TheMessageGoesToTheSinkTheDialogWasGiven) {
    // No default sink is installed: the dialog's own sink gets the text, and no message box shows.
    ASSERT_EQ(DefaultMessageSink(), nullptr);
    struct Recorder : IMessageSink {
        std::vector<std::pair<CString, CWnd*>> shown;
        // Keeps both the text and the parent, so the test can check where the message was sent.
        void ShowMessage(const CString& strText, const CString&, CWnd* pParent) override {
            shown.push_back({strText, pParent});
        }
    } sink;
    ResourceLibrary lad("laddll.dll");
    ASSERT_TRUE(lad.Loaded());
    TestFolder empty;
    CModelSelectDlg dlg(nullptr, EditorBuild::Lad, CModelFiles{empty.Path(), "LORVO.spe", "\\LORVO"});
    dlg.m_pMessageSink = &sink;
    env.Respond().Expect(132, [](DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].first, CString("Can not  find the relative files,You should reinstall Zeph!"));
    // The parent passed to the sink is the dialog itself, not null.
    EXPECT_EQ(sink.shown[0].second, static_cast<CWnd*>(&dlg));
}

} // namespace

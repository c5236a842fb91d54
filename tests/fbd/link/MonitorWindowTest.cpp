// The monitor worker with real windows: the view's link poll timer ticks the starter on the window thread,
// the worker polls the emulated relay off it, and the poll's result and an exchange's failure (WM_USER+10,
// then WM_USER+11 with its heap text) reach the main window as posts handled on the window thread.
#include "fbd/link/MonitorWorker.h"
#include "fbd/link/MyThread.h"
#include "platform/ui/Ui.h"
#include "tests/common/link/UiLinkFixture.h"

#include <condition_variable>

namespace {

constexpr UINT kMsgPollDone = WM_USER + 12;
constexpr UINT_PTR kLinkPollTimer = 6;
constexpr UINT kLinkPollPeriod = 400;

struct Received {
    UINT message;
    WPARAM wParam;
    std::string text;
    bool onWindowThread;
};

// The main window's side of the link's posts, recorded: the stop-monitor request, the heap text it shows and
// frees, and the test poll's result.
class CMainWindow : public CWnd {
public:
    std::vector<Received> received;

protected:
    afx_msg LRESULT OnStopMonitor(WPARAM w, LPARAM) {
        received.push_back({CRelayProtocol::kMsgStopMonitor, w, {}, platform::IsWindowThread()});
        return 0;
    }
    afx_msg LRESULT OnShowMessage(WPARAM w, LPARAM) {
        CString* text = reinterpret_cast<CString*>(w);
        received.push_back(
            {CRelayProtocol::kMsgShowText, 0, text ? (const char*)*text : "", platform::IsWindowThread()});
        delete text;
        return 0;
    }
    afx_msg LRESULT OnPollDone(WPARAM w, LPARAM) {
        received.push_back({kMsgPollDone, w, {}, platform::IsWindowThread()});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainWindow, CWnd)
ON_MESSAGE(CRelayProtocol::kMsgStopMonitor, OnStopMonitor)
ON_MESSAGE(CRelayProtocol::kMsgShowText, OnShowMessage)
ON_MESSAGE(kMsgPollDone, OnPollDone)
END_MESSAGE_MAP()

// The view's link side: posts go to the main window.
class WindowOwner : public RecordingOwner {
public:
    HWND hMain = nullptr;
    void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override {
        ::PostMessage(hMain, message, wParam, lParam);
    }
};

// A view whose link poll timer starts the worker; its polls read the relay's mode and post the run state.
class CPollingView : public CWnd, public fbd::IMonitorView {
public:
    fbd::CMonitorWorkerStarter starter;
    ILinkOwner* owner = nullptr;
    int ticks = 0, started = 0;
    std::atomic<int> polls{0};
    std::atomic<bool> pollOnWindowThread{false};
    // While closed, a poll waits (the worker keeps running).
    std::mutex gate;
    std::condition_variable gateCv;
    bool gateOpen = true;

    float GetFirmwareVersion() override { return 3.1f; }
    void PollModuleStatus() override { Poll(); }
    void PollModuleStatusOld() override { Poll(); }

    void SetGate(bool open) {
        {
            std::lock_guard<std::mutex> lock(gate);
            gateOpen = open;
        }
        gateCv.notify_all();
    }

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent) {
        if (nIDEvent != kLinkPollTimer)
            return;
        ++ticks;
        if (starter.Tick(*this))
            ++started;
    }
    DECLARE_MESSAGE_MAP()

private:
    void Poll() {
        ++polls;
        if (platform::IsWindowThread())
            pollOnWindowThread = true;
        {
            std::unique_lock<std::mutex> lock(gate);
            gateCv.wait(lock, [&] { return gateOpen; });
        }
        CRelayProtocol p(RelayProgram::Fbd, owner);
        BYTE f[16], reply[CRelayProtocol::kReplyRoom];
        p.BuildModeReadFrame(f);
        if (p.SendCommand(f, 3, reply) == CRelayProtocol::kReplyOk)
            owner->PostToMainWindow(kMsgPollDone, reply[7] == '1' ? 1 : 0, 0);
    }
};

BEGIN_MESSAGE_MAP(CPollingView, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class MonitorWindowTest : public UiLinkFixture {
protected:
    void SetUp() override {
        UiLinkFixture::SetUp();
        OpenSerialLink();
        m_relay.SetRunning(true);
        ASSERT_TRUE(
            m_main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(m_view.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
        m_windowOwner.hMain = m_main.m_hWnd;
        m_windowOwner.monitoring = TRUE;
        m_view.owner = &m_windowOwner;
        m_view.SetTimer(kLinkPollTimer, kLinkPollPeriod, nullptr);
    }
    void TearDown() override {
        m_view.SetGate(true);
        m_view.starter.Stop();
        m_view.DestroyWindow();
        m_main.DestroyWindow();
        UiLinkFixture::TearDown();
    }
    // Waits (really) for the running worker to end, then lets the window thread handle its posts.
    void FinishWorker() {
        if (HANDLE h = m_view.starter.GetThreadHandle()) {
            ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
        }
        Env().Pump();
    }

    WindowOwner m_windowOwner;
    CMainWindow m_main;
    CPollingView m_view;
};

} // namespace

TEST_F(MonitorWindowTest, OneTickPollsOnAWorkerAndPostsToTheWindowThread) {
    Env().Time().Advance(kLinkPollPeriod - 1);
    EXPECT_EQ(m_view.ticks, 0);
    Env().Time().Advance(1);
    EXPECT_EQ(m_view.ticks, 1);
    EXPECT_EQ(m_view.started, 1);
    FinishWorker();
    EXPECT_EQ(m_view.polls, 1);
    EXPECT_FALSE(m_view.pollOnWindowThread);
    ASSERT_EQ(m_main.received.size(), 1u);
    EXPECT_EQ(m_main.received[0].message, kMsgPollDone);
    EXPECT_EQ(m_main.received[0].wParam, 1u) << "the relay runs";
    EXPECT_TRUE(m_main.received[0].onWindowThread);
    EXPECT_FALSE(m_view.starter.IsRunning());
    EXPECT_TRUE(LinkMutexFree());
}

TEST_F(MonitorWindowTest, AFailedPollPostsStopMonitorAndItsText) {
    m_relay.InjectFault({relayemu::FaultKind::NoReply, -1, "", 0});
    Env().Time().Advance(kLinkPollPeriod);
    ASSERT_EQ(m_view.started, 1);
    const HANDLE h = m_view.starter.GetThreadHandle();
    FinishWorker();
    DWORD code = 99;
    ASSERT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, 0u) << "the worker still ends normally";
    ASSERT_EQ(m_main.received.size(), 2u);
    EXPECT_EQ(m_main.received[0].message, CRelayProtocol::kMsgStopMonitor);
    EXPECT_EQ(m_main.received[1].message, CRelayProtocol::kMsgShowText);
    EXPECT_EQ(m_main.received[1].text, "Communication Error!!!");
    for (const Received& r : m_main.received)
        EXPECT_TRUE(r.onWindowThread);
    // A worker shows no dialog; the view learnt of the failure.
    EXPECT_TRUE(m_windowOwner.messages.empty());
    EXPECT_EQ(m_windowOwner.linkFailed, 1);
    EXPECT_TRUE(LinkMutexFree());
}

TEST_F(MonitorWindowTest, TicksDuringALongPollStartNoSecondWorker) {
    m_view.SetGate(false);
    Env().Time().Advance(kLinkPollPeriod);
    ASSERT_EQ(m_view.started, 1);
    // Three more periods while the poll still runs.
    Env().Time().Advance(3 * kLinkPollPeriod);
    EXPECT_EQ(m_view.ticks, 4);
    EXPECT_EQ(m_view.started, 1);
    EXPECT_TRUE(m_view.starter.IsRunning());
    m_view.SetGate(true);
    FinishWorker();
    // Once it ended, the next tick starts the next one.
    Env().Time().Advance(kLinkPollPeriod);
    EXPECT_EQ(m_view.started, 2);
    FinishWorker();
    EXPECT_EQ(m_view.polls, 2);
    ASSERT_EQ(m_main.received.size(), 2u);
    EXPECT_EQ(m_main.received[1].message, kMsgPollDone);
}

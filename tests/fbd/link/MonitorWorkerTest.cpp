// The FBD monitor worker's parts without windows: the firmware's choice of poll and the thread object's own
// life (one poll in InitInstance, Run ends at once, the object outlives its thread). Its posts through real
// windows are MonitorWindowTest.
#include "fbd/link/MonitorWorker.h"
#include "fbd/link/MyThread.h"
#include "tests/common/link/LinkFixture.h"

namespace {

constexpr UINT kMsgWorkerPollDone = 0x0400 + 12;

// A view whose polls read the relay's mode and post the run state to the main window.
class PollingView : public fbd::IMonitorView {
public:
    explicit PollingView(RecordingOwner& owner) : m_owner(owner) {}
    float firmware = 3.1f;
    std::atomic<int> newPolls{0}, oldPolls{0};
    std::atomic<bool> onWorker{false};

    float GetFirmwareVersion() override { return firmware; }
    void PollModuleStatus() override {
        ++newPolls;
        Poll();
    }
    void PollModuleStatusOld() override {
        ++oldPolls;
        Poll();
    }

private:
    void Poll() {
        onWorker = !platform::IsWindowThread();
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        BYTE f[16], reply[128];
        p.BuildModeReadFrame(f);
        if (p.SendCommand(f, 3, reply) == CRelayProtocol::kReplyOk)
            m_owner.PostToMainWindow(kMsgWorkerPollDone, reply[7] == '1' ? 1 : 0, 0);
    }
    RecordingOwner& m_owner;
};

class MonitorWorkerTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        OpenLink(false);
        m_owner.monitoring = TRUE;
        m_relay.SetRunning(true);
    }
};

} // namespace

TEST_F(MonitorWorkerTest, TheFirmwareChoosesThePoll) {
    PollingView view(m_owner);
    for (float fw : {2.5f, 2.6f, 1.7f, 3.1f}) {
        view.firmware = fw;
        fbd::RunMonitorPoll(view);
    }
    EXPECT_EQ(view.oldPolls, 2);
    EXPECT_EQ(view.newPolls, 2);
}

TEST_F(MonitorWorkerTest, TheThreadObjectPollsOnceAndEnds) {
    PollingView view(m_owner);
    fbd::CMyThread::SetMonitoredView(&view);
    // Inline, the thread object's life runs inside AfxBeginThread, as a worker.
    platform::SetInlineWorkerThreads(true);
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(fbd::CMyThread), THREAD_PRIORITY_NORMAL, 0, 0, nullptr);
    platform::SetInlineWorkerThreads(false);
    ASSERT_NE(thread, nullptr);
    EXPECT_FALSE(thread->m_bAutoDelete);
    DWORD code = 99;
    ASSERT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 0u); // Run returned 0 at once
    EXPECT_EQ(view.newPolls, 1);
    EXPECT_TRUE(view.onWorker);
    EXPECT_EQ(m_owner.PostedMessages(), std::vector<UINT>{kMsgWorkerPollDone});
    delete thread;
    fbd::CMyThread::SetMonitoredView(nullptr);
}

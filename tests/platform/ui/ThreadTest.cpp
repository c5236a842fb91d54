// Worker threads: AfxBeginThread from the run-time class, exit codes while running and after, deletion
// joining the finished thread, auto-delete, inline workers, thread messages; and posting from a worker to a
// window, including the drop hook for a window that is gone; posts, invalidations and timers from several
// workers while the window thread paints (the window table's and the queues' locks in their one order).
#include "platform/testing/TestApp.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<int> g_destroyed{0};
HANDLE g_release = nullptr; // the worker waits for it (an event)
std::atomic<bool> g_sawWindowThread{true};

class CWaitingThread : public CWinThread {
    DECLARE_DYNCREATE(CWaitingThread)
public:
    CWaitingThread() { m_bAutoDelete = FALSE; }
    ~CWaitingThread() override { ++g_destroyed; }
    BOOL InitInstance() override {
        g_sawWindowThread = platform::IsWindowThread();
        WaitForSingleObject(g_release, INFINITE);
        return TRUE;
    }
    int Run() override { return 42; }
};
IMPLEMENT_DYNCREATE(CWaitingThread, CWinThread)

class CRefusingThread : public CWinThread {
    DECLARE_DYNCREATE(CRefusingThread)
public:
    BOOL InitInstance() override { return FALSE; }
    int ExitInstance() override { return 7; }
    ~CRefusingThread() override { ++g_destroyed; }
};
IMPLEMENT_DYNCREATE(CRefusingThread, CWinThread)

// A worker with a message loop: thread messages reach its map, WM_QUIT ends Run.
class CLoopThread : public CWinThread {
    DECLARE_DYNCREATE(CLoopThread)
public:
    CLoopThread() { m_bAutoDelete = FALSE; }
    BOOL InitInstance() override { return TRUE; }
    int sum = 0;
    afx_msg void OnAdd(WPARAM w, LPARAM) { sum += (int)w; }
    int ExitInstance() override { return sum; }

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CLoopThread, CWinThread)
BEGIN_MESSAGE_MAP(CLoopThread, CWinThread)
ON_THREAD_MESSAGE(WM_USER + 1, OnAdd)
END_MESSAGE_MAP()

class ThreadTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    void SetUp() override {
        g_destroyed = 0;
        g_release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    }
    void TearDown() override { CloseHandle(g_release); }
};

TEST_F(ThreadTest, ExitCodeIsStillActiveUntilRunReturnsAndDeletionJoins) {
    CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CWaitingThread));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->m_hThread, nullptr);
    EXPECT_NE(t->m_nThreadID, 0u);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    SetEvent(g_release);
    EXPECT_EQ(WaitForSingleObject(t->m_hThread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_FALSE(g_sawWindowThread.load()) << "a worker is not the window thread";
    EXPECT_EQ(g_destroyed.load(), 0) << "m_bAutoDelete FALSE keeps the object";
    delete t; // joins the finished OS thread
    EXPECT_EQ(g_destroyed.load(), 1);
}

TEST_F(ThreadTest, InitInstanceFalseEndsWithExitInstanceAndAutoDeletes) {
    CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CRefusingThread));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(platform::WaitForWorkerThreads(10000));
    EXPECT_EQ(g_destroyed.load(), 1) << "an auto-delete object deletes itself at the end of its thread";
}

TEST_F(ThreadTest, ThreadMessagesReachTheWorkersMapAndQuitEndsIt) {
    auto* t = static_cast<CLoopThread*>(AfxBeginThread(RUNTIME_CLASS(CLoopThread)));
    ASSERT_NE(t, nullptr);
    // The worker's queue exists once it runs; posting may have to wait for that.
    while (!t->PostThreadMessage(WM_USER + 1, 5, 0))
        std::this_thread::yield();
    t->PostThreadMessage(WM_USER + 1, 6, 0);
    t->PostThreadMessage(WM_QUIT, 0, 0);
    WaitForSingleObject(t->m_hThread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(code, 11u);
    delete t;
}

TEST_F(ThreadTest, InlineWorkersRunOnTheCallingThreadAsWorkers) {
    platform::SetInlineWorkerThreads(true);
    SetEvent(g_release);
    CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CWaitingThread));
    platform::SetInlineWorkerThreads(false);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(g_sawWindowThread.load());
    EXPECT_TRUE(platform::IsWindowThread()) << "the scope ends with the inline run";
    DWORD code = 0;
    GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(code, 42u);
    delete t;
}

TEST_F(ThreadTest, DeletingARunningThreadObjectAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CWaitingThread));
            delete t;
        },
        "deleted while its thread still runs");
    SetEvent(g_release);
}

// ---------------------------------------------------------------------------------------------------------------
// Posting from a worker

class CReceiver : public CWnd {
public:
    std::vector<int> got;
    afx_msg LRESULT OnNote(WPARAM w, LPARAM l) {
        got.push_back((int)w);
        delete (CString*)l; // the receiver owns the heap text
        return 0;
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReceiver, CWnd)
ON_MESSAGE(WM_USER + 11, OnNote)
END_MESSAGE_MAP()

UINT PostThreeNotes(LPVOID p) {
    HWND h = (HWND)p;
    for (int i = 1; i <= 3; ++i)
        PostMessage(h, WM_USER + 11, i, (LPARAM) new CString("note"));
    return 0;
}

TEST_F(ThreadTest, PostsFromAWorkerReachTheWindowInOrder) {
    CReceiver w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "r", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CWinThread* t = AfxBeginThread(PostThreeNotes, (LPVOID)w.m_hWnd);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(platform::WaitForWorkerThreads(10000));
    env.Pump();
    EXPECT_EQ(w.got, (std::vector<int>{1, 2, 3}));
    w.DestroyWindow();
}

TEST_F(ThreadTest, APostToAWindowThatIsGoneIsDroppedThroughTheHook) {
    int freed = 0;
    platform::SetDroppedMessageHook([&](const MSG& m) {
        if (m.message == WM_USER + 11) {
            delete (CString*)m.lParam;
            ++freed;
        }
    });
    CReceiver w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "r", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND h = w.m_hWnd;
    // Queued while the window lives, dropped when its turn comes after the window went.
    PostMessage(h, WM_USER + 11, 1, (LPARAM) new CString("queued"));
    w.DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
    // Posted after it went: refused at once.
    EXPECT_FALSE(PostMessage(h, WM_USER + 11, 2, (LPARAM) new CString("late")));
    env.Pump();
    EXPECT_EQ(freed, 2);
    EXPECT_TRUE(w.got.empty());
    // A new window never takes an old handle.
    CReceiver again;
    ASSERT_TRUE(again.CreateEx(0, nullptr, "r2", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_NE(again.m_hWnd, h);
    again.DestroyWindow();
    platform::SetDroppedMessageHook(nullptr);
}

TEST_F(ThreadTest, RunOnWindowThreadRunsTheClosureOnThePump) {
    std::atomic<bool> ran{false};
    std::atomic<bool> onWindowThread{false};
    std::pair<std::atomic<bool>*, std::atomic<bool>*> flags(&ran, &onWindowThread);
    CWinThread* t = AfxBeginThread(
        [](LPVOID p) -> UINT {
            auto* flags = (std::pair<std::atomic<bool>*, std::atomic<bool>*>*)p;
            platform::RunOnWindowThread([flags] {
                flags->first->store(true);
                flags->second->store(platform::IsWindowThread());
            });
            return 0;
        },
        &flags);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(platform::WaitForWorkerThreads(10000));
    EXPECT_FALSE(ran.load());
    env.Pump();
    EXPECT_TRUE(ran.load());
    EXPECT_TRUE(onWindowThread.load());
}

TEST_F(ThreadTest, SendMessageFromAWorkerAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CReceiver w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "r", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND h = w.m_hWnd;
    EXPECT_DEATH(
        {
            std::thread worker([h] { SendMessage(h, WM_NULL, 0, 0); });
            worker.join();
        },
        "SendMessage called from a thread that is not the window thread");
    w.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------------------------
// Posts from several workers while the window thread paints

constexpr int kPostingWorkers = 4;
constexpr int kPostsPerWorker = 300;
constexpr UINT kWorkerNote = WM_USER + 21;

// Counts the notes of each worker (they must arrive in the order each worker posted them) and paints through
// CPaintDC, which takes the update area out of the window table and drops the queued paint.
class CBusyWindow : public CWnd {
public:
    int next[kPostingWorkers] = {};
    int received = 0;
    int outOfOrder = 0;
    int paints = 0;
    afx_msg LRESULT OnNote(WPARAM worker, LPARAM sequence) {
        if ((int)sequence != next[worker])
            ++outOfOrder;
        next[worker] = (int)sequence + 1;
        ++received;
        return 0;
    }
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, 8, 8, RGB(paints % 256, 0, 0));
        ++paints;
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBusyWindow, CWnd)
ON_MESSAGE(kWorkerNote, OnNote)
ON_WM_PAINT()
END_MESSAGE_MAP()

struct PostingJob {
    HWND target = nullptr;
    int worker = 0;
    std::atomic<bool>* go = nullptr;
};

// Posts its notes, marks the window for painting and restarts a timer on it between them: every call a worker
// may make on a window, each taking the table's lock, the queue's lock or both.
UINT PostNotesAndInvalidate(LPVOID p) {
    const PostingJob& job = *(const PostingJob*)p;
    while (!job.go->load())
        std::this_thread::yield();
    for (int i = 0; i < kPostsPerWorker; ++i) {
        PostMessage(job.target, kWorkerNote, (WPARAM)job.worker, (LPARAM)i);
        RECT r{i % 50, 0, i % 50 + 4, 4};
        InvalidateRect(job.target, &r, FALSE);
        if (i % 16 == 0)
            SetTimer(job.target, 100 + job.worker, 1000, nullptr);
    }
    return 0;
}

TEST_F(ThreadTest, PostsFromSeveralWorkersWhileTheWindowThreadPaintsAllArriveInOrder) {
    // Before the locks had one order, taking a posted message held the queue's lock while asking the window
    // table whether its window lived, and painting held the table's lock while dropping the queued paint: a
    // lock-order inversion (ThreadSanitizer reports it; a second thread holding the table's lock could
    // deadlock the window thread).
    CBusyWindow w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "busy", WS_POPUP | WS_VISIBLE, 0, 0, 64, 32, nullptr, nullptr));
    std::atomic<bool> go{false};
    PostingJob jobs[kPostingWorkers];
    for (int i = 0; i < kPostingWorkers; ++i) {
        jobs[i] = PostingJob{w.m_hWnd, i, &go};
        ASSERT_NE(AfxBeginThread(PostNotesAndInvalidate, &jobs[i]), nullptr);
    }
    go = true;
    // The window thread paints at once, again and again, while it takes what the workers post.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const int total = kPostingWorkers * kPostsPerWorker;
    while (w.received < total && std::chrono::steady_clock::now() < deadline) {
        w.Invalidate(FALSE);
        w.UpdateWindow();
        MSG msg;
        for (int n = 0; n < 8 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n)
            DispatchMessage(&msg);
    }
    EXPECT_TRUE(platform::WaitForWorkerThreads(60000));
    env.Pump();
    EXPECT_EQ(w.received, total);
    EXPECT_EQ(w.outOfOrder, 0);
    for (int i = 0; i < kPostingWorkers; ++i)
        EXPECT_EQ(w.next[i], kPostsPerWorker) << "worker " << i;
    EXPECT_GT(w.paints, 0);
    for (int i = 0; i < kPostingWorkers; ++i)
        EXPECT_TRUE(w.KillTimer(100 + i)) << "worker " << i << "'s timer";
    w.DestroyWindow();
}

TEST_F(ThreadTest, AskingForTheTableLockUnderTheQueueLockAborts) {
    // The order is the table's lock, then the queue's; the other way round is caught where it happens.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CReceiver w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "r", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND h = w.m_hWnd;
    EXPECT_DEATH(
        {
            std::lock_guard lock(platform::ui::QueueMutex());
            IsWindow(h);
        },
        "the window table's lock was asked for while holding the queue lock");
    {
        // The right order is fine.
        std::lock_guard table(platform::ui::TableMutex());
        std::lock_guard queue(platform::ui::QueueMutex());
        EXPECT_TRUE(platform::ui::QueueLockMutex::HeldByThisThread());
    }
    EXPECT_FALSE(platform::ui::QueueLockMutex::HeldByThisThread());
    w.DestroyWindow();
}

} // namespace

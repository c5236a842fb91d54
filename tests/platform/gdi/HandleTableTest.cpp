// The handle table seen through the threads' lookup caches: a handle a thread has just used (and so holds in
// its cache) still fails cleanly once it is deleted, whether this thread or another deleted it; a handle of
// the wrong kind is refused; an object deleted by another thread is not kept alive by the cache; threads that
// draw at the same time each get their own objects.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using gditest::MemoryDC;

namespace {

constexpr COLORREF kTableRed = RGB(255, 0, 0);
constexpr COLORREF kTableBlue = RGB(0, 0, 255);

// Every call this test makes on a deleted DC or pen, with what it must answer.
void ExpectGone(HDC dc, HPEN pen, HDC other) {
    EXPECT_EQ(::GetObjectType(pen), 0u);
    EXPECT_EQ(::SelectObject(other, pen), nullptr);
    EXPECT_FALSE(::DeleteObject(pen));
    EXPECT_EQ(::GetObjectType(dc), 0u);
    EXPECT_FALSE(::LineTo(dc, 3, 0));
    EXPECT_EQ(::SetTextColor(dc, kTableRed), CLR_INVALID);
    EXPECT_EQ(::SelectObject(dc, ::GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(::DeleteDC(dc));
}

} // namespace

TEST(HandleTable, HandlesDeletedByThisOrAnotherThreadFailWhileCached) {
    MemoryDC other(4, 1);
    for (bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "deleted by another thread" : "deleted by this thread");
        HDC dc = ::CreateCompatibleDC(nullptr);
        HPEN pen = ::CreatePen(PS_SOLID, 1, kTableRed);
        // Used right before: both are in this thread's cache.
        ASSERT_NE(::SelectObject(dc, pen), nullptr);
        ASSERT_EQ(::GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
        ASSERT_TRUE(::LineTo(dc, 1, 0));
        ASSERT_NE(::SelectObject(dc, ::GetStockObject(BLACK_PEN)), nullptr);
        auto remove = [&] {
            EXPECT_TRUE(::DeleteObject(pen));
            EXPECT_TRUE(::DeleteDC(dc));
        };
        if (elsewhere)
            std::thread(remove).join();
        else
            remove();
        ExpectGone(dc, pen, other);
    }
}

TEST(HandleTable, AHandleOfTheWrongKindIsRefused) {
    MemoryDC dc(4, 1);
    HPEN pen = ::CreatePen(PS_SOLID, 1, kTableRed);
    HBRUSH brush = ::CreateSolidBrush(kTableBlue);
    // Looked up as what they are first, so the cache holds them.
    ASSERT_NE(::SelectObject(dc, pen), nullptr);
    ASSERT_NE(::SelectObject(dc, brush), nullptr);
    EXPECT_FALSE(::LineTo(reinterpret_cast<HDC>(pen), 2, 0));
    EXPECT_EQ(::SetBkColor(reinterpret_cast<HDC>(brush), kTableRed), CLR_INVALID);
    EXPECT_EQ(::SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<HDC>(dc))), nullptr);
    EXPECT_FALSE(::DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<HDC>(dc))));
    // A number no handle ever had, next to live ones.
    EXPECT_EQ(::GetObjectType(reinterpret_cast<HGDIOBJ>(reinterpret_cast<std::uintptr_t>(pen) + 1)), 0u);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

TEST(HandleTable, ABitmapDeletedByAnotherThreadIsFreedAtThisThreadsNextCall) {
    HDC screen = ::CreateCompatibleDC(nullptr);
    const platform::SurfaceCensus before = platform::LiveSurfaces();
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 64, 64);
    BITMAP info{};
    ASSERT_GT(::GetObject(bitmap, sizeof info, &info), 0); // cached here
    std::thread([bitmap] { EXPECT_TRUE(::DeleteObject(bitmap)); }).join();
    // Any call of this thread drops what its cache held of deleted objects.
    EXPECT_EQ(::GetObjectType(::GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(platform::LiveSurfaces().surfaces, before.surfaces);
    EXPECT_EQ(::GetObject(bitmap, sizeof info, &info), 0);
    ::DeleteDC(screen);
}

TEST(HandleTable, ThreadsDrawingAtOnceEachGetTheirOwnObjects) {
    constexpr int kThreads = 4, kRounds = 300;
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &wrong] {
            MemoryDC dc(kRounds, 1, RGB(255, 255, 255));
            for (int i = 0; i < kRounds; ++i) {
                // A pen of its own colour per round, made, used and deleted, as a repaint does.
                const COLORREF colour = RGB(t * 40, i % 256, 7);
                HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
                HGDIOBJ old = ::SelectObject(dc, pen);
                ::MoveToEx(dc, i, 0, nullptr);
                ::LineTo(dc, i + 1, 0);
                ::SelectObject(dc, old);
                ::DeleteObject(pen);
                if (dc.At(i, 0) != colour || ::GetObjectType(pen) != 0)
                    ++wrong[static_cast<std::size_t>(t)];
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

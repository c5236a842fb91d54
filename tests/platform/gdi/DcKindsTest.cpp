// The kinds of DC on a window (paint, client, window) over a draw target, the CWnd resolver, handle maps,
// bitmaps from a resource pack, and the recording DC.
#include "GdiTestSupport.h"

#include "platform/os/Resource.h"
#include "platform/testing/RecordingDC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

const COLORREF kDcWhite = RGB(255, 255, 255);
const COLORREF kDcRed = RGB(255, 0, 0);

// A target that also notes the thread checks the DCs ask for.
class NotingTarget : public platform::SurfaceDrawTarget {
public:
    using SurfaceDrawTarget::SurfaceDrawTarget;
    // Appends each call name followed by ';', so a test can compare the whole sequence as one
    // string.
    void CheckDrawingThread(const char* call) override { checks += std::string(call) + ";"; }
    std::string checks;
};

// The rectangle exceeds every surface used here, so what gets painted shows only the DC's clip.
void FillAll(CDC& dc, COLORREF c) {
    CBrush b(c);
    RECT r{-1000, -1000, 1000, 1000};
    dc.FillRect(&r, &b);
}

} // namespace

TEST(WindowDC, PaintDcIsClippedToTheUpdateAreaAndErasesFirst) {
    // The surface starts black so the target's erase to white is visible.
    auto surface = std::make_shared<platform::Surface>(60, 40, platform::PixelFromColor(RGB(0, 0, 0)));
    NotingTarget target(surface);
    {
        // A new window: the whole client area needs painting, erased first.
        CPaintDC dc(target);
        // A new window's first paint covers the whole 60x40 client area.
        EXPECT_TRUE(gditest::SameRect(dc.m_ps.rcPaint, RECT{0, 0, 60, 40}));
        EXPECT_FALSE(dc.m_ps.fErase) << "the target erased";
        EXPECT_EQ(surface->GetColor(30, 20), kDcWhite);
    }
    // One paint produced exactly one thread check and one DrawingDone.
    EXPECT_EQ(target.checks, "BeginPaint;");
    EXPECT_EQ(target.DrawingDoneCount(), 1);
    RECT part{10, 5, 20, 15};
    // Marks only part as needing paint.
    target.Invalidate(&part, false);
    {
        CPaintDC dc(target);
        EXPECT_TRUE(gditest::SameRect(dc.m_ps.rcPaint, part));
        FillAll(dc, kDcRed);
        RECT box;
        dc.GetClipBox(&box);
        // The clip box of the paint DC equals rcPaint.
        EXPECT_TRUE(gditest::SameRect(box, part));
    }
    // The red fill was clipped to part and everything else stayed white, so the ink bounds equal
    // part.
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(*surface, kDcWhite), part));
    // Nothing invalid: the next paint draws nothing.
    {
        CPaintDC dc(target);
        FillAll(dc, RGB(0, 0, 255));
    }
    EXPECT_EQ(platform::CountColor(*surface, RGB(0, 0, 255)), 0);
    // A painter that erases itself gets fErase.
    target.SetEraseColor(CLR_INVALID);
    target.Invalidate();
    CPaintDC dc(target);
    EXPECT_TRUE(dc.m_ps.fErase);
}

TEST(WindowDC, ClientAndWindowDcOrigins) {
    // A window of 100x80 whose client area starts at (5, 20) and ends at (95, 75).
    auto surface = std::make_shared<platform::Surface>(100, 80, platform::PixelFromColor(kDcWhite));
    platform::SurfaceDrawTarget target(surface, RECT{5, 20, 95, 75});
    {
        CClientDC dc(target);
        // The client DC's origin is the client area's top-left corner, so (0,0) lands at surface
        // (5,20).
        dc.SetPixel(0, 0, kDcRed);
        EXPECT_EQ(dc.GetPixel(0, 0), kDcRed);
        FillAll(dc, RGB(0, 255, 0));
    }
    // The green fill is clipped to the client area, which therefore bounds all non-white pixels.
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(*surface, kDcWhite), RECT{5, 20, 95, 75}));
    {
        CWindowDC dc(target);
        // The window DC's origin is the window's own corner, surface (0,0).
        dc.SetPixel(0, 0, kDcRed);
    }
    EXPECT_EQ(surface->GetColor(0, 0), kDcRed);
    // The client DC and the window DC each count one DrawingDone.
    EXPECT_EQ(target.DrawingDoneCount(), 2);
    // What a client DC draws stays until something paints over it.
    EXPECT_EQ(surface->GetColor(50, 50), RGB(0, 255, 0));
}

TEST(WindowDC, CWndDcsGoThroughTheResolver) {
    auto surface = std::make_shared<platform::Surface>(20, 20, platform::PixelFromColor(kDcWhite));
    NotingTarget target(surface);
    CWnd* const window = reinterpret_cast<CWnd*>(0x1000); // never dereferenced: the resolver only compares it
    // The resolver maps a CWnd pointer to a draw target, returning null for any unknown window.
    platform::SetDrawTargetResolver(
        [&](CWnd* w) -> platform::IDrawTarget* { return w == window ? &target : nullptr; });
    {
        CClientDC dc(window);
        ASSERT_NE(dc.GetSafeHdc(), nullptr);
        dc.SetPixel(3, 3, kDcRed);
    }
    EXPECT_EQ(surface->GetColor(3, 3), kDcRed);
    EXPECT_EQ(target.checks, "GetDC;");
    // No window known: a DC that draws nothing rather than a crash.
    CClientDC none(reinterpret_cast<CWnd*>(0x2000));
    EXPECT_EQ(none.GetSafeHdc(), nullptr);
    // Cleared because the lambda captures the local target by reference, and that target ends with
    // this test.
    platform::SetDrawTargetResolver(nullptr);
    // CClientDC(NULL) is the screen.
    CClientDC screen(nullptr);
    // With no metrics set, the screen reports 1024 as its horizontal resolution.
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 1024);
}

TEST(Handles, FromHandleFindsTheOwnerOrAWrapper) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    // A DC created through a CDC object maps back to that same object.
    EXPECT_EQ(CDC::FromHandle(mem.GetSafeHdc()), &mem);
    HDC raw = ::CreateCompatibleDC(nullptr);
    // A handle with no owner gets a temporary wrapper, and the same wrapper is returned on later
    // calls.
    CDC* wrapper = CDC::FromHandle(raw);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CDC::FromHandle(raw), wrapper) << "one wrapper per handle";
    // Frees only the temporary wrappers, not the DCs behind them.
    CDC::DeleteTempMap();
    EXPECT_NE(::GetObjectType(raw), 0u) << "dropping a wrapper leaves the DC alive";
    ::DeleteDC(raw);
    EXPECT_EQ(CDC::FromHandle(raw), nullptr) << "a deleted handle has no wrapper";
    CPen pen(PS_SOLID, 1, kDcRed);
    EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(pen.m_hObject)), &pen);
    // Detach drops the handle from pen, so the map no longer returns pen for it, and the raw
    // handle must be deleted by hand.
    HGDIOBJ taken = pen.Detach();
    EXPECT_NE(CGdiObject::FromHandle(taken), &pen);
    ::DeleteObject(taken);
}

TEST(Resources, BitmapsComeFromTheResourcePack) {
    // A pack with one 2x2 bitmap, id 205, as the resource library carries the block symbols.
    std::vector<std::uint8_t> dib(40 + 4 * 2 * 2, 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = 2;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = 32;
    std::memcpy(dib.data(), &h, 40);
    // Bottom-up rows: the bottom-left pixel red, the top-right one blue.
    dib[40 + 2] = 0xFF;
    // Pixel 3 is the second pixel of the second memory row, the top-right one, and its byte 0 is
    // blue.
    dib[40 + 4 * 3] = 0xFF;
    platform::PackWriter writer;
    ASSERT_TRUE(writer.Add(platform::ResourceType::Bitmap, 205, dib));
    const std::string path = gditest::ArtefactDir() + "/test-pack.dll";
    std::filesystem::create_directories(gditest::ArtefactDir());
    std::vector<std::uint8_t> pack = writer.Build();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    HINSTANCE module = ::LoadLibrary(path.c_str());
    ASSERT_NE(module, nullptr);
    // Makes LoadBitmap look up resources in the loaded pack.
    AfxSetResourceHandle(module);
    CBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmap(205));
    BITMAP bm{};
    bmp.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 2);
    auto surface = platform::GetBitmapSurface(static_cast<HBITMAP>(bmp.m_hObject));
    // The surface is indexed top-down, so the bottom-left pixel is at (0,1).
    EXPECT_EQ(surface->GetColor(0, 1), kDcRed);
    EXPECT_EQ(surface->GetColor(1, 0), RGB(0, 0, 255));
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(206));
    HANDLE image = ::LoadImage(module, MAKEINTRESOURCE(205), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(platform::GetBitmapSurface(static_cast<HBITMAP>(image))->GetColor(0, 1), kDcRed);
    // A requested size of 4x4 stretches the 2x2 resource.
    HANDLE stretched = ::LoadImage(module, MAKEINTRESOURCE(205), IMAGE_BITMAP, 4, 4, 0);
    EXPECT_EQ(platform::GetBitmapSurface(static_cast<HBITMAP>(stretched))->Width(), 4);
    ::DeleteObject(image);
    ::DeleteObject(stretched);
    bmp.DeleteObject();
    // Resets the resource modules so later tests do not load from this pack.
    platform::ResetResourceModules();
}

TEST(Recording, KeepsEveryCallWithItsAttributesAndDraws) {
    platform::RecordingDC dc(120, 60);
    CPen pen(PS_SOLID, 2, kDcRed);
    // old is the DC's initial pen, restored at the end as the third SelectObject.
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(5, 5);
    dc.LineTo(100, 5);
    CBrush brush(RGB(0, 0, 255));
    dc.SelectObject(&brush);
    dc.Rectangle(10, 10, 30, 30);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(40, 20, CString("I01"));
    dc.SelectObject(old);
    // With true, each drawing line carries the pen, brush or font in effect when it was drawn.
    const std::string dump = dc.Dump(true);
    EXPECT_NE(dump.find("SelectObject(pen(0,2,#ff0000))\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("MoveTo(5, 5)\nLineTo(100, 5) pen=(0,2,#ff0000)\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Rectangle(10, 10, 30, 30) pen=(0,2,#ff0000) brush=(0,#0000ff)\n"), std::string::npos)
        << dump;
    // The default font is "System" at height 16 and weight 700, and the text colour is black.
    // TRANSPARENT shows up as "transparent".
    EXPECT_NE(dump.find("TextOut(40, 20, \"I01\") font=(\"System\",16,0,700) text=#000000 transparent\n"),
              std::string::npos)
        << dump;
    // Three selections: the pen, the brush and the old pen.
    EXPECT_EQ(dc.Count("SelectObject"), 3);
    ASSERT_EQ(dc.Calls("LineTo").size(), 1u);
    EXPECT_EQ(dc.Calls("LineTo")[0].attributes.penWidth, 2);
    // The same run drew the picture.
    EXPECT_EQ(dc.GetSurface().GetColor(50, 5), kDcRed);
    // (20,20) lies inside the rectangle filled by the blue brush.
    EXPECT_EQ(dc.GetSurface().GetColor(20, 20), RGB(0, 0, 255));
    dc.SavePng(gditest::ArtefactDir() + "/recording.png");
}

TEST(Recording, ListensOnAnExistingDcAndActsAsAPrinter) {
    gditest::MemoryDC mem(10, 10);
    {
        // Built on an existing HDC, the recorder observes every call made on that DC.
        platform::RecordingDC rec(mem.hdc);
        CDC::FromHandle(mem)->FillSolidRect(1, 1, 3, 3, kDcRed);
        CDC::FromHandle(mem)->Draw3dRect(0, 0, 10, 10, kDcWhite, RGB(0, 0, 0));
        EXPECT_EQ(rec.Dump(),
                  "FillSolidRect((1,1,4,4), #ff0000)\nDraw3dRect(0, 0, 10, 10, #ffffff, #000000)\n");
    }
    EXPECT_EQ(platform::GetDcObserver(mem), nullptr) << "detached with the recorder";
    EXPECT_NE(::GetObjectType(mem.hdc), 0u) << "a borrowed DC is not deleted";

    platform::PrinterSettings s;
    s.dpi = 100;
    auto printer = platform::RecordingDC::Printer(s);
    EXPECT_TRUE(printer->IsPrinting());
    EXPECT_EQ(printer->GetDeviceCaps(LOGPIXELSX), 100);
    // 827 pixels at 100 dpi is 8.27 inches of width.
    EXPECT_EQ(printer->GetSurface().Width(), 827);
    printer->Rectangle(10, 10, 50, 50);
    printer->NextPage();
    printer->Ellipse(10, 10, 50, 50);
    auto doc = printer->Finish();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(printer->Count("Rectangle"), 1);
    // Two pages but only one StartPage is recorded: the one issued by NextPage.
    EXPECT_EQ(printer->Count("StartPage"), 1);
    // (10,30) lies on the left edge of the first page's rectangle, drawn with the default black
    // pen.
    EXPECT_EQ(doc->PageSurface(0).GetColor(10, 30), RGB(0, 0, 0));
}

TEST(WindowDC, BackBufferOfTheClipBoxLandsInPlace) {
    // A scrolled view paints through a memory DC covering just its clip box, whose window origin is the box's
    // top-left corner, and copies it back at the same logical place.
    auto surface = std::make_shared<platform::Surface>(200, 100, platform::PixelFromColor(kDcWhite));
    platform::SurfaceDrawTarget target(surface);
    RECT part{40, 30, 120, 70};
    {
        // The first paint clears the new window's whole invalid area, so the next paint covers
        // only part.
        CPaintDC first(target); // the window's first paint
    }
    target.Invalidate(&part, false);
    CPaintDC dc(target);
    // With viewport origin (0,-500), logical y equals device y + 500, so the clip box is part
    // shifted down by 500.
    dc.SetViewportOrg(0, -500); // scrolled down by 500
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(40, 530, 120, 570));
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    // The back buffer is only 80x40, the size of the clip box.
    bmp.CreateCompatibleBitmap(&dc, box.Width(), box.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    // Setting the window origin to the box's top-left corner makes logical (40,530) map to the
    // bitmap's (0,0).
    mem.SetWindowOrg(box.left, box.top);
    CBrush white(kDcWhite);
    mem.FillRect(&box, &white);
    // (50,540) is bitmap (10,10). It is copied back to logical (50,540), which is device (50,40).
    mem.SetPixel(50, 540, kDcRed); // logical point of the sheet
    dc.BitBlt(box.left, box.top, box.Width(), box.Height(), &mem, box.left, box.top, SRCCOPY);
    mem.SelectObject(old);
    EXPECT_EQ(surface->GetColor(50, 40), kDcRed);
    EXPECT_EQ(platform::CountColor(*surface, kDcRed), 1);
}

TEST(WindowDC, OutputAndAttributeDcsPlayTheirParts) {
    // As print preview does: draw on one DC while the questions go to the printer's.
    gditest::MemoryDC screen(100, 100);
    HDC printer = platform::CreatePrinterDC(platform::PrinterSettings{}, true);
    CDC dc;
    dc.SetOutputDC(screen.hdc);
    dc.SetAttribDC(printer);
    // Queries go to the attribute DC, here the printer with its default 300 dpi.
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    dc.SetTextColor(kDcRed);
    EXPECT_EQ(::GetTextColor(screen.hdc), kDcRed) << "setters reach both";
    EXPECT_EQ(::GetTextColor(printer), kDcRed);
    dc.SetPixel(5, 5, kDcRed);
    EXPECT_EQ(screen.At(5, 5), kDcRed);
    // Both are released before the printer DC is deleted. The screen DC stays owned by the
    // MemoryDC.
    dc.ReleaseOutputDC();
    dc.ReleaseAttribDC();
    ::DeleteDC(printer);
}

TEST(Palettes, AcceptedAndAnswered) {
    // A palette of three entries, as a DIB's colour table gives it.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    // Version 0x300 is accepted. Version 0x200 is refused at the end of this test.
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    // A PALETTEENTRY is red, green, blue, then flags.
    lp->palPalEntry[0] = {255, 0, 0, 0};
    lp->palPalEntry[1] = {0, 255, 0, 0};
    lp->palPalEntry[2] = {0, 0, 255, 0};
    CPalette pal;
    ASSERT_TRUE(pal.CreatePalette(lp));
    EXPECT_EQ(pal.GetEntryCount(), 3);
    // (10,240,5) is nearest to the green entry, index 1.
    EXPECT_EQ(pal.GetNearestPaletteIndex(RGB(10, 240, 5)), 1u);
    gditest::MemoryDC dc(4, 4);
    CDC* pDC = CDC::FromHandle(dc);
    CPalette* old = pDC->SelectPalette(&pal, FALSE);
    ASSERT_NE(old, nullptr);
    // RealizePalette reports all 3 entries mapped.
    EXPECT_EQ(pDC->RealizePalette(), 3u);
    pDC->SetPixel(1, 1, RGB(12, 34, 56));
    EXPECT_EQ(dc.At(1, 1), RGB(12, 34, 56)) << "true colour is untouched by the palette";
    pDC->SelectPalette(old, FALSE);
    lp->palVersion = 0x200;
    CPalette bad;
    EXPECT_FALSE(bad.CreatePalette(lp));
}

TEST(SystemColours, ClassicScheme) {
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(::GetSysColor(COLOR_BTNHILIGHT), RGB(255, 255, 255));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), RGB(0, 0, 0));
    LOGBRUSH lb{};
    ASSERT_GT(::GetObject(::GetSysColorBrush(COLOR_BTNFACE), sizeof lb, &lb), 0);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    // Deleting the system brush returns TRUE, but the brush stays a valid object.
    EXPECT_TRUE(::DeleteObject(::GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_NE(::GetObjectType(::GetSysColorBrush(COLOR_BTNFACE)), 0u) << "deleting it does nothing";
    // The screen can be set as the display module or a test needs.
    platform::SetScreenMetrics({800, 600, 120});
    HDC screen = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(::GetDeviceCaps(screen, HORZRES), 800);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), 120);
    CFont f;
    f.CreatePointFont(100, "Arial");
    LOGFONT lf{};
    f.GetLogFont(&lf);
    // 100 is tenths of a point, so 10 pt at 120 dpi gives 10 * 120 / 72 = 16.67, rounded to a
    // height of -17.
    EXPECT_EQ(lf.lfHeight, -17);
    ::DeleteDC(screen);
    // Empty metrics, so later tests see the defaults again.
    platform::SetScreenMetrics({});
}

// The image lists. Each picture is kept as its pixels and an opaque flag per pixel; drawing makes two bitmaps
// once per picture (the colour with its transparent pixels black, and a mask white where transparent) and
// puts them on the DC with SRCAND then SRCPAINT, so only the opaque pixels land.
#include "platform/ui/ImageList.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/os/Resource.h"
#include "platform/ui/ControlPaint.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// One list entry: pixels and opaque hold cx * cy entries row by row, and the two bitmaps are a
// cache of them that Realize fills on demand and Release drops whenever the pixels change or the
// picture goes.
struct Picture {
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, top-down
    // True where the pixel is drawn; a pixel marked false is left out whatever colour it holds.
    std::vector<bool> opaque;
    HBITMAP image = nullptr; // made on first draw
    HBITMAP mask = nullptr;

    // Deletes the cached bitmaps and nulls them, so the next draw or GetImageInfo rebuilds them
    // from the pixels; a second call finds nothing to delete.
    void Release() {
        if (image)
            DeleteObject(image);
        if (mask)
            DeleteObject(mask);
        image = mask = nullptr;
    }
};

// The state behind one HIMAGELIST. cx and cy hold for every picture in the list, and bk stays
// CLR_NONE, meaning no background fill, until SetBkColor changes it.
struct ImageListData {
    int cx = 16, cy = 16;
    UINT flags = 0;
    COLORREF bk = CLR_NONE;
    std::vector<Picture> pictures;
    // Picture has no destructor of its own, so the list frees its pictures' GDI bitmaps here when
    // ImageList_Destroy drops it.
    ~ImageListData() {
        for (auto& p : pictures)
            p.Release();
    }
};

// Maps each handle to its data and to the CImageList wrapper FromHandle made for it; both maps are
// only touched under mutex.
struct Registry {
    std::mutex mutex;
    std::map<HIMAGELIST, std::unique_ptr<ImageListData>> lists;
    std::map<HIMAGELIST, std::unique_ptr<CImageList>> wrappers;
    // Each new handle is this counter after a step of 4, so the first list gets 0x5104 and a
    // handle is not handed out twice while the counter grows.
    uintptr_t next = 0x5100;
};

Registry& R() {
    // Allocated once and never deleted, so the registry stays usable from destructors that run at
    // process exit.
    static Registry* r = new Registry;
    return *r;
}

// Looks a handle up under the lock; an unknown or destroyed handle gives nullptr, which each
// ImageList_ call below turns into its failure value.
ImageListData* Get(HIMAGELIST h) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.lists.find(h);
    return it == r.lists.end() ? nullptr : it->second.get();
}

// The pixels of a bitmap, top-down, 0x00RRGGBB.
bool ReadBitmap(HBITMAP hbm, int& width, int& height, std::vector<std::uint32_t>& out) {
    BITMAP bm{};
    // GetObject supplies the dimensions; a null, unreadable or empty bitmap fails before anything
    // is allocated.
    if (!hbm || !GetObject(hbm, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    width = bm.bmWidth;
    height = bm.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    // A negative height asks GetDIBits for top-down rows, so row 0 of out is the top of the
    // bitmap, matching how AddPictures indexes it.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits per pixel each pixel is one uint32_t with blue in the low byte, so it reads as
    // 0x..RRGGBB.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    out.assign((size_t)width * (size_t)height, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = GetDIBits(dc, hbm, 0, (UINT)height, out.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    if (lines <= 0)
        return false;
    // The top byte is cleared so comparisons with the colour key and the mask's black test look at
    // red, green and blue only.
    for (auto& p : out)
        p &= 0x00FFFFFFu;
    return true;
}

// Builds a device-dependent bitmap from w x h top-down 0x00RRGGBB pixels; pixels must hold at
// least w * h entries, which every caller here passes as a cx * cy vector.
HBITMAP MakeBitmap(int w, int h, const std::vector<std::uint32_t>& pixels) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return CreateDIBitmap(nullptr, &bi.bmiHeader, CBM_INIT, pixels.data(), &bi, DIB_RGB_COLORS);
}

std::uint32_t FromColorRef(COLORREF c) {
    // Swaps the red and blue bytes, since COLORREF is 0x00BBGGRR and the pixels here are
    // 0x00RRGGBB: RGB(255, 0, 0) = 0x0000FF becomes 0xFF0000. The top byte is dropped.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Cuts a strip into pictures of cx x cy; transparent where the mask is white (mask given) or the colour
// matches.
int AddPictures(ImageListData& d, HBITMAP hbmImage, HBITMAP hbmMask, bool useColor, COLORREF crMask) {
    int w, h;
    std::vector<std::uint32_t> px;
    if (!ReadBitmap(hbmImage, w, h, px))
        return -1;
    std::vector<std::uint32_t> mk;
    int mw = 0, mh = 0;
    // A mask that cannot be read counts as absent, so the pixels fall back to the colour key or to
    // all opaque.
    bool haveMask = hbmMask && ReadBitmap(hbmMask, mw, mh, mk);
    // The strip gives w / cx pictures, rounded down, and at least one: 48 pixels wide with cx 16
    // gives 3, 40 wide gives 2 with its last 8 columns unused, and 10 wide gives 1 whose columns
    // 10 to 15 stay transparent.
    int count = std::max(1, w / std::max(1, d.cx));
    // The index the first new picture gets, returned so callers can address the strip's pictures
    // as first, first + 1 and so on.
    int first = (int)d.pictures.size();
    std::uint32_t key = FromColorRef(crMask);
    for (int n = 0; n < count; ++n) {
        Picture p;
        // Each picture starts fully transparent black, so rows below the bitmap's height and
        // columns past its right edge stay transparent.
        p.pixels.assign((size_t)d.cx * (size_t)d.cy, 0);
        p.opaque.assign((size_t)d.cx * (size_t)d.cy, false);
        for (int y = 0; y < d.cy && y < h; ++y) {
            for (int x = 0; x < d.cx; ++x) {
                int sx = n * d.cx + x;
                if (sx >= w)
                    break;
                std::uint32_t c = px[(size_t)y * (size_t)w + (size_t)sx];
                bool opaque = true;
                // A black mask pixel marks an opaque pixel and any other mask colour a transparent
                // one. Pixels outside the mask, or all pixels without one, go by the colour key
                // when useColor is set and are otherwise opaque.
                if (haveMask && sx < mw && y < mh)
                    opaque = (mk[(size_t)y * (size_t)mw + (size_t)sx] & 0xFFFFFFu) == 0;
                else if (useColor)
                    opaque = c != key;
                p.pixels[(size_t)y * (size_t)d.cx + (size_t)x] = c;
                p.opaque[(size_t)y * (size_t)d.cx + (size_t)x] = opaque;
            }
        }
        d.pictures.push_back(std::move(p));
    }
    return first;
}

// Builds the two drawing bitmaps once per picture: the colour one with transparent pixels forced
// to black, the mask white where transparent and black where opaque. The forced black is what lets
// SRCPAINT leave the destination untouched there.
void Realize(ImageListData& d, Picture& p) {
    if (p.image)
        return;
    std::vector<std::uint32_t> image(p.pixels.size()), mask(p.pixels.size());
    for (size_t k = 0; k < p.pixels.size(); ++k) {
        image[k] = p.opaque[k] ? p.pixels[k] : 0;
        mask[k] = p.opaque[k] ? 0 : 0xFFFFFF;
    }
    p.image = MakeBitmap(d.cx, d.cy, image);
    p.mask = MakeBitmap(d.cx, d.cy, mask);
}

// Puts the opaque pixels of a picture on the DC, optionally all in one colour.
void Blit(HDC hdc, ImageListData& d, Picture& p, int x, int y, int w, int h, bool flat, COLORREF flatColor,
          bool (*keep)(std::uint32_t) = nullptr) {
    // The plain case uses the cached bitmaps; a flat colour or a keep filter changes which pixels
    // are drawn, so those draws build throwaway bitmaps and delete them at the end.
    if (!flat && !keep) {
        Realize(d, p);
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, p.mask);
        // The mask pass ANDs white over transparent pixels, keeping the destination, and black
        // over opaque ones, clearing it; the image pass then ORs colour into the cleared pixels
        // and black, which changes nothing, elsewhere. Swapping the passes would mix picture
        // colours into the background.
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCAND);
        SelectObject(mem, p.image);
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCPAINT);
        // The DC's original bitmap goes back before DeleteDC so neither picture bitmap stays
        // selected into it.
        SelectObject(mem, old);
        DeleteDC(mem);
        return;
    }
    std::vector<std::uint32_t> image(p.pixels.size()), mask(p.pixels.size());
    std::uint32_t c = FromColorRef(flatColor);
    for (size_t k = 0; k < p.pixels.size(); ++k) {
        // A pixel is drawn only when opaque and, if a filter is given, accepted by it; flat then
        // paints it in flatColor instead of its own colour.
        bool on = p.opaque[k] && (!keep || keep(p.pixels[k]));
        image[k] = on ? (flat ? c : p.pixels[k]) : 0;
        mask[k] = on ? 0 : 0xFFFFFF;
    }
    HBITMAP bi = MakeBitmap(d.cx, d.cy, image), bm = MakeBitmap(d.cx, d.cy, mask);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCAND);
    SelectObject(mem, bi);
    BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCPAINT);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bi);
    DeleteObject(bm);
}

// Weighted brightness 0.30 R + 0.59 G + 0.11 B in integers, dark below 160: mid grey 0x808080
// gives 128 and is dark, white gives 255 and is not.
bool IsDark(std::uint32_t rgb) {
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (r * 30 + g * 59 + b * 11) / 100 < 160;
}

} // namespace

// Fails on a non-positive size; cInitial only reserves room, so the new list still holds no
// pictures.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto d = std::make_unique<ImageListData>();
    d->cx = cx;
    d->cy = cy;
    d->flags = flags;
    d->pictures.reserve((size_t)std::max(0, cInitial));
    auto& r = R();
    std::lock_guard lock(r.mutex);
    r.next += 4;
    auto h = (HIMAGELIST)r.next;
    r.lists[h] = std::move(d);
    return h;
}

// Takes the data and any wrapper out of both maps under the lock; both are destroyed only after
// the lock is released, so the picture bitmaps are deleted outside it.
BOOL ImageList_Destroy(HIMAGELIST himl) {
    std::unique_ptr<ImageListData> gone;
    std::unique_ptr<CImageList> wrapper;
    {
        auto& r = R();
        std::lock_guard lock(r.mutex);
        auto it = r.lists.find(himl);
        if (it == r.lists.end())
            return FALSE;
        gone = std::move(it->second);
        r.lists.erase(it);
        auto w = r.wrappers.find(himl);
        if (w != r.wrappers.end()) {
            wrapper = std::move(w->second);
            r.wrappers.erase(w);
        }
    }
    // The wrapper's handle is cleared before its unique_ptr destroys it, so the destructor's
    // DeleteImageList finds no handle and does not come back into Destroy for a list that is
    // already gone.
    if (wrapper)
        wrapper->m_hImageList = nullptr;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
    auto* d = Get(himl);
    return d ? (int)d->pictures.size() : 0;
}

// Shrinking drops pictures from the end together with their bitmaps; growing appends fully
// transparent pictures, which draw nothing until replaced.
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount) {
    auto* d = Get(himl);
    if (!d)
        return FALSE;
    while (d->pictures.size() > uNewCount) {
        d->pictures.back().Release();
        d->pictures.pop_back();
    }
    while (d->pictures.size() < uNewCount) {
        Picture p;
        p.pixels.assign((size_t)d->cx * (size_t)d->cy, 0);
        p.opaque.assign(p.pixels.size(), false);
        d->pictures.push_back(std::move(p));
    }
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
    auto* d = Get(himl);
    // No colour key: pixels are opaque unless the mask bitmap marks them transparent.
    return d ? AddPictures(*d, hbmImage, hbmMask, false, 0) : -1;
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
    auto* d = Get(himl);
    // CLR_NONE turns the colour key off, so every pixel of the strip is opaque.
    return d ? AddPictures(*d, hbmImage, nullptr, crMask != CLR_NONE, crMask) : -1;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
    auto* d = Get(himl);
    if (!d || i < 0 || i >= (int)d->pictures.size())
        return FALSE;
    // Cuts the bitmap into a scratch list of the same picture size and keeps only its first
    // picture, so a wider bitmap replaces index i with its leftmost cx columns.
    ImageListData tmp;
    tmp.cx = d->cx;
    tmp.cy = d->cy;
    if (AddPictures(tmp, hbmImage, hbmMask, false, 0) < 0 || tmp.pictures.empty())
        return FALSE;
    // The old bitmaps are released first so the next draw rebuilds them from the new pixels.
    d->pictures[(size_t)i].Release();
    d->pictures[(size_t)i].pixels = tmp.pictures[0].pixels;
    d->pictures[(size_t)i].opaque = tmp.pictures[0].opaque;
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i) {
    auto* d = Get(himl);
    if (!d)
        return FALSE;
    // -1 empties the list; any other index outside the list fails, and removing one moves every
    // later picture down by one index.
    if (i == -1) {
        for (auto& p : d->pictures)
            p.Release();
        d->pictures.clear();
        return TRUE;
    }
    if (i < 0 || i >= (int)d->pictures.size())
        return FALSE;
    d->pictures[(size_t)i].Release();
    d->pictures.erase(d->pictures.begin() + i);
    return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle) {
    auto* d = Get(himl);
    if (!d || i < 0 || i >= (int)d->pictures.size() || !hdcDst)
        return FALSE;
    // A dx or dy of 0 or less means the full picture; larger values are capped at it, and the draw
    // always starts at the picture's top-left corner: dx 8 with cx 16 draws the left 8 columns.
    int w = dx > 0 ? std::min(dx, d->cx) : d->cx;
    int h = dy > 0 ? std::min(dy, d->cy) : d->cy;
    Picture& p = d->pictures[(size_t)i];
    // CLR_DEFAULT, which ImageList_Draw always passes, falls back to the list's colour from
    // SetBkColor.
    COLORREF bk = rgbBk == CLR_DEFAULT ? d->bk : rgbBk;
    // ILD_MASK copies the mask itself, white where transparent and black where opaque, over the
    // destination; the picture's colours are not used.
    if (fStyle & ILD_MASK) {
        Realize(*d, p);
        HDC mem = CreateCompatibleDC(hdcDst);
        HGDIOBJ old = SelectObject(mem, p.mask);
        BitBlt(hdcDst, x, y, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        return TRUE;
    }
    // Without ILD_TRANSPARENT a list with a background colour fills the transparent pixels with it.
    if (!(fStyle & ILD_TRANSPARENT) && bk != CLR_NONE)
        platform::ui::FillSolid(hdcDst, RECT{x, y, x + w, y + h}, bk);
    Blit(hdcDst, *d, p, x, y, w, h, false, 0);
    // ILD_BLEND25 and ILD_BLEND50 draw the same checkerboard, over opaque pixels whose x + y is
    // even: (0,0) and (1,1) but not (1,0).
    if (fStyle & (ILD_BLEND25 | ILD_BLEND50)) {
        // Selected pictures get a raster of the highlight colour over their opaque pixels.
        COLORREF fg = (rgbFg == CLR_DEFAULT || rgbFg == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT) : rgbFg;
        std::vector<std::uint32_t> image(p.pixels.size()), mask(p.pixels.size());
        // The pattern covers the whole picture, but the blits below clip it to the same w x h as
        // the picture.
        for (int yy = 0; yy < d->cy; ++yy)
            for (int xx = 0; xx < d->cx; ++xx) {
                size_t k = (size_t)yy * (size_t)d->cx + (size_t)xx;
                bool on = p.opaque[k] && ((xx + yy) % 2 == 0);
                image[k] = on ? FromColorRef(fg) : 0;
                mask[k] = on ? 0 : 0xFFFFFF;
            }
        HBITMAP bi = MakeBitmap(d->cx, d->cy, image), bm = MakeBitmap(d->cx, d->cy, mask);
        HDC mem = CreateCompatibleDC(hdcDst);
        HGDIOBJ old = SelectObject(mem, bm);
        BitBlt(hdcDst, x, y, w, h, mem, 0, 0, SRCAND);
        SelectObject(mem, bi);
        BitBlt(hdcDst, x, y, w, h, mem, 0, 0, SRCPAINT);
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bi);
        DeleteObject(bm);
    }
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
    return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

// Either pointer may be NULL to skip that dimension.
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    auto* d = Get(himl);
    if (!d)
        return FALSE;
    if (cx)
        *cx = d->cx;
    if (cy)
        *cy = d->cy;
    return TRUE;
}

// Changing the size empties the list, since the stored pictures keep the old dimensions.
BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy) {
    auto* d = Get(himl);
    if (!d || cx <= 0 || cy <= 0)
        return FALSE;
    for (auto& p : d->pictures)
        p.Release();
    d->pictures.clear();
    d->cx = cx;
    d->cy = cy;
    return TRUE;
}

// Returns the previous colour, or CLR_NONE for an unknown handle.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
    auto* d = Get(himl);
    if (!d)
        return CLR_NONE;
    COLORREF old = d->bk;
    d->bk = clrBk;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
    auto* d = Get(himl);
    return d ? d->bk : CLR_NONE;
}

// Builds the cached bitmaps if needed and hands them out; the list keeps them, and Replace,
// Remove, SetImageCount, SetIconSize or Destroy deletes them.
BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* info) {
    auto* d = Get(himl);
    if (!d || !info || i < 0 || i >= (int)d->pictures.size())
        return FALSE;
    Picture& p = d->pictures[(size_t)i];
    Realize(*d, p);
    info->hbmImage = p.image;
    info->hbmMask = p.mask;
    info->Unused1 = info->Unused2 = 0;
    info->rcImage = RECT{0, 0, d->cx, d->cy};
    return TRUE;
}

HIMAGELIST ImageList_LoadBitmap(HINSTANCE hi, LPCTSTR lpbmp, int cx, int cGrow, COLORREF crMask) {
    UINT id = (UINT)(UINT_PTR)lpbmp;
    if ((UINT_PTR)lpbmp > 0xFFFF)
        return nullptr; // only numbered resources exist in the packs
    std::optional<std::vector<BYTE>> bits =
        hi ? platform::LoadBitmapBits(hi, id) : platform::LoadBitmapBits(id);
    if (!bits)
        return nullptr;
    // ParsePackedDib gives the size and the offset of the pixel bits after the header and colour
    // table; the header itself starts the buffer.
    auto info = platform::ParsePackedDib(std::span<const std::uint8_t>(bits->data(), bits->size()));
    if (!info)
        return nullptr;
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(bits->data());
    HBITMAP hbm = CreateDIBitmap(nullptr, &bmi->bmiHeader, CBM_INIT, bits->data() + info->bitsOffset, bmi,
                                 DIB_RGB_COLORS);
    if (!hbm)
        return nullptr;
    // The list is as tall as the bitmap and cx wide, reserving one slot per full picture: a 64 x
    // 16 strip with cx 16 reserves 4.
    HIMAGELIST h =
        ImageList_Create(cx, info->height, ILC_COLOR24 | ILC_MASK, info->width / std::max(1, cx), cGrow);
    if (h)
        ImageList_AddMasked(h, hbm, crMask);
    // The list holds its own copy of the pixels, so the temporary bitmap is deleted whether or not
    // a list was made.
    DeleteObject(hbm);
    return h;
}

namespace platform {

BOOL ImageListDrawDisabled(HIMAGELIST himl, int i, HDC hdc, int x, int y) {
    auto* d = Get(himl);
    if (!d || i < 0 || i >= (int)d->pictures.size())
        return FALSE;
    Picture& p = d->pictures[(size_t)i];
    // The highlight copy drawn one pixel down and right, then the shadow copy at the position
    // itself, leaves a light edge below and right of the dark shapes; light and transparent pixels
    // are skipped in both passes.
    Blit(hdc, *d, p, x + 1, y + 1, d->cx, d->cy, true, GetSysColor(COLOR_BTNHIGHLIGHT), IsDark);
    Blit(hdc, *d, p, x, y, d->cx, d->cy, true, GetSysColor(COLOR_BTNSHADOW), IsDark);
    return TRUE;
}

size_t LiveImageListCount() {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    return r.lists.size();
}

} // namespace platform

// ---------------------------------------------------------------------------------------------------------------
// CImageList

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::~CImageList() {
    // Destroying a wrapper made by FromHandle leaves its list alive, as DeleteImageList shows.
    DeleteImageList();
}

namespace {
HIMAGELIST HandleOf(const CImageList* p) {
    return p ? p->m_hImageList : nullptr;
}
} // namespace

CImageList::operator HIMAGELIST() const {
    return HandleOf(this);
}
HIMAGELIST CImageList::GetSafeHandle() const {
    return HandleOf(this);
}

// Unknown or destroyed handles give nullptr. Otherwise each call for a handle returns the same
// wrapper, made on first use and owned by the registry until ImageList_Destroy removes it, so
// callers must not delete it.
CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
    if (!hImageList)
        return nullptr;
    auto& r = R();
    std::lock_guard lock(r.mutex);
    if (r.lists.find(hImageList) == r.lists.end())
        return nullptr;
    auto& w = r.wrappers[hImageList];
    if (!w) {
        w = std::make_unique<CImageList>();
        w->m_hImageList = hImageList;
    }
    return w.get();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    // MAKEINTRESOURCE gives the id the integer form that ImageList_LoadBitmap accepts.
    return Attach(ImageList_LoadBitmap(nullptr, MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask));
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
    // Only a pointer made by MAKEINTRESOURCE works here; a real string name makes the load fail
    // and Create return FALSE.
    return Attach(ImageList_LoadBitmap(nullptr, lpszBitmapID, cx, nGrow, crMask));
}

// A null handle fails and keeps the current list; any other replaces it, destroying the list held
// before unless this object is a FromHandle wrapper.
BOOL CImageList::Attach(HIMAGELIST hImageList) {
    if (!hImageList)
        return FALSE;
    DeleteImageList();
    m_hImageList = hImageList;
    return TRUE;
}

// The caller takes over the list; this object no longer destroys it.
HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
}

// Detaches before the wrapper check, so a FromHandle wrapper ends up with no handle while its list
// survives.
BOOL CImageList::DeleteImageList() {
    if (!m_hImageList)
        return FALSE;
    HIMAGELIST h = Detach();
    // A wrapper handed out by FromHandle never owns the list.
    {
        auto& r = R();
        std::lock_guard lock(r.mutex);
        auto w = r.wrappers.find(h);
        if (w != r.wrappers.end() && w->second.get() == this)
            return FALSE;
    }
    return ImageList_Destroy(h);
}

int CImageList::GetImageCount() const {
    return ImageList_GetImageCount(m_hImageList);
}
BOOL CImageList::SetImageCount(UINT uNewCount) {
    return ImageList_SetImageCount(m_hImageList, uNewCount);
}
// NULL CBitmap pointers pass NULL handles; a missing image makes the add fail with -1.
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    return ImageList_Add(m_hImageList, pbmImage ? (HBITMAP)*pbmImage : nullptr,
                         pbmMask ? (HBITMAP)*pbmMask : nullptr);
}
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    return ImageList_AddMasked(m_hImageList, pbmImage ? (HBITMAP)*pbmImage : nullptr, crMask);
}
BOOL CImageList::Remove(int nImage) {
    return ImageList_Remove(m_hImageList, nImage);
}
BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
    return ImageList_Replace(m_hImageList, nImage, pbmImage ? (HBITMAP)*pbmImage : nullptr,
                             pbmMask ? (HBITMAP)*pbmMask : nullptr);
}
BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    // A null pDC fails without drawing.
    return pDC ? ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle) : FALSE;
}
COLORREF CImageList::SetBkColor(COLORREF cr) {
    return ImageList_SetBkColor(m_hImageList, cr);
}
COLORREF CImageList::GetBkColor() const {
    return ImageList_GetBkColor(m_hImageList);
}
BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
    return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

// The handle table and the drawing objects: pens, brushes, fonts, bitmaps, regions, palettes, icons, the
// stock objects and the system colours. Creation checks its arguments; a bad size or a missing bitmap makes
// the call fail with NULL, as in Win32.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/RepaintSupport.h"
#include "platform/gdi/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {

namespace {
// The table and its lock are never destroyed: objects owned by static C++ objects may release their handles
// while the program exits.
std::mutex& TableMutex() {
    // Allocated on first use and never freed, so the lock still works while static objects are
    // destroyed at exit; C++ makes this first-use initialisation thread-safe.
    static auto* mutex = new std::mutex;
    return *mutex;
}
// Keys are handle values as integers. Each value holds a reference, so an object lives at least as
// long as its handle is in the table.
std::unordered_map<std::uintptr_t, std::shared_ptr<Object>>& Table() {
    static auto* table = new std::unordered_map<std::uintptr_t, std::shared_ptr<Object>>;
    return *table;
}
// Read and advanced only under TableMutex. Handles rise by 4 from here and none is handed out
// twice, which is what lets a stale cache entry be told from a live one.
std::uintptr_t g_nextHandle = 0x10000;

// Bitmaps deleted while selected: kept until their last DC lets go.
std::vector<std::shared_ptr<BitmapObj>>& PendingBitmaps() {
    // Also guarded by TableMutex. A bitmap listed here is still in the table, so its handle keeps
    // working until ReleaseSelectedBitmap drops its last selection.
    static auto* pending = new std::vector<std::shared_ptr<BitmapObj>>;
    return *pending;
}
} // namespace

// Handle table
//
// The table (handle -> object, under its mutex) is the truth. In front of it each thread keeps a small cache
// of the objects it looked up or made last, holding a reference to each: a drawing call on a DC and the pens,
// brushes and fonts selected into it then finds them without the lock. An entry serves only while its object
// is in the table under that very handle (`tableHandle`, set and cleared under the table's lock), so a cached
// handle of a deleted object finds nothing, as a stale handle must, even when the object was added again
// under a new handle (LoadImage does so). The removing thread drops its own entry at once; the others drop
// theirs at their next lookup (the count of removals tells them to look), so an object deleted elsewhere is
// not kept alive past that.
namespace {

// The slot is (handle >> 2) & 31. So 0x10000 takes slot 0, 0x10004 slot 1, and 0x10080 comes back
// to slot 0; 32 handles made in a row never collide. A size that is not a power of two would break
// the mask.
constexpr std::size_t kCacheSize = 32; // a power of two; handles step by 4, so neighbours take other entries

// A direct-mapped cache with one entry per slot: a handle landing in a slot evicts whatever was
// there.
struct HandleCache {
    struct Entry {
        std::uintptr_t handle = 0;
        std::shared_ptr<Object> object;
    };
    // An entry with handle 0 is empty. Table handles start at 0x10000, so 0 never matches a
    // lookup.
    Entry entries[kCacheSize];
    // The value of g_removals at this thread's last sweep. While the two are equal, no object has
    // left the table since, and the sweep is skipped.
    std::uint64_t removalsSeen = 0;
    ~HandleCache();
};

// Only ever increased, by MarkRemoved. Threads compare it with removalsSeen instead of being told
// of each removal.
std::atomic<std::uint64_t> g_removals{0};
// Set on a thread whose cache is gone (its thread-local objects are destroyed as it ends): drawing calls made
// after that, by destructors at exit, go to the table alone.
thread_local bool t_cacheGone = false;
// Holds strong references, so a cached object stays alive until the owning thread sweeps, evicts
// it or exits.
thread_local HandleCache t_cache;

// Runs when the thread ends. After it, AddObject, FindObject and ForgetCached skip t_cache, which
// is being destroyed or already gone.
HandleCache::~HandleCache() {
    t_cacheGone = true;
}

// This only chooses the slot. Callers must still compare entry.handle with h, because many handles
// share a slot.
HandleCache::Entry& EntryFor(HandleCache& cache, std::uintptr_t h) {
    return cache.entries[(h >> 2) & (kCacheSize - 1)];
}

// Drops the entries of removed objects when some handle was removed since the thread last looked. The
// references are dropped outside the table's lock (a destructor may draw or delete).
void SweepRemoved(HandleCache& cache) {
    // The acquire load pairs with the acq_rel increment in MarkRemoved: a thread that sees the new
    // count also sees the tableHandle of 0 stored before it.
    const std::uint64_t removals = g_removals.load(std::memory_order_acquire);
    if (removals == cache.removalsSeen)
        return;
    cache.removalsSeen = removals;
    // An entry whose object's tableHandle no longer equals the cached handle has been removed,
    // since MarkRemoved stores 0. Entries whose objects are still in the table are kept.
    for (HandleCache::Entry& e : cache.entries)
        if (e.object && e.object->tableHandle.load(std::memory_order_acquire) != e.handle) {
            e.handle = 0;
            e.object.reset();
        }
}

} // namespace

// Registers a new object and returns its handle. The table and the calling thread's cache each
// take a reference. Every creation function in this file ends here.
void* AddObject(std::shared_ptr<Object> obj) {
    std::uintptr_t h = 0;
    {
        std::lock_guard<std::mutex> lock(TableMutex());
        h = g_nextHandle;
        g_nextHandle += 4;
        // handle is what callers get back (GetStockObject reads it). tableHandle is the value
        // caches compare against, and it is cleared on removal.
        obj->handle = reinterpret_cast<void*>(h);
        obj->tableHandle.store(h, std::memory_order_release);
        Table()[h] = obj;
    }
    // A handle is mostly used by the thread that made it, right away (a pen made and selected).
    if (!t_cacheGone) {
        HandleCache& cache = t_cache;
        // Sweeping first brings removalsSeen up to date, so this thread's next lookup does not
        // rescan for removals made before this add.
        SweepRemoved(cache);
        HandleCache::Entry& e = EntryFor(cache, h);
        // The evicted reference is released at the end of the block, after the slot already holds
        // the new entry, so any destructor it triggers finds the cache consistent.
        std::shared_ptr<Object> evicted = std::move(e.object);
        e.handle = h;
        e.object = std::move(obj);
    }
    return reinterpret_cast<void*>(h);
}

// Returns the object behind a handle, or nullptr for a NULL, unknown or deleted handle. It tries
// the thread's cache first and takes the table lock only on a miss.
std::shared_ptr<Object> FindObject(const void* handle) {
    if (!handle)
        return nullptr;
    const auto h = reinterpret_cast<std::uintptr_t>(handle);
    // Once the cache is gone (thread exit), every lookup goes to the table alone.
    HandleCache* cache = t_cacheGone ? nullptr : &t_cache;
    if (cache) {
        SweepRemoved(*cache);
        HandleCache::Entry& e = EntryFor(*cache, h);
        if (e.handle == h) {
            // Checked again even right after the sweep, because another thread may remove the
            // object in between.
            if (e.object->tableHandle.load(std::memory_order_acquire) == h)
                return e.object;
            // A stale entry: its handle was removed, and since handles are never reissued the
            // table cannot hold it again, so the lookup fails without taking the lock.
            e.handle = 0;
            std::shared_ptr<Object> doomed = std::move(e.object);
            return nullptr;
        }
    }
    std::shared_ptr<Object> found;
    {
        // Only the reference is copied under the lock; caching it happens afterwards, outside the
        // lock.
        std::lock_guard<std::mutex> lock(TableMutex());
        auto it = Table().find(h);
        if (it == Table().end())
            return nullptr;
        found = it->second;
    }
    if (cache) {
        HandleCache::Entry& e = EntryFor(*cache, h);
        // Same order as in AddObject: the old slot occupant is released after the new entry is in
        // place, so the most recent lookup of a slot wins.
        std::shared_ptr<Object> evicted = std::move(e.object);
        e.handle = h;
        e.object = found;
    }
    return found;
}

namespace {
// Marks an object leaving the table (under the table's lock) and tells the threads' caches.
void MarkRemoved(Object& o) {
    // The release store pairs with the acquire loads in SweepRemoved and FindObject. Callers hold
    // TableMutex.
    o.tableHandle.store(0, std::memory_order_release);
    g_removals.fetch_add(1, std::memory_order_acq_rel);
}

// Drops the calling thread's own cache entry of a removed handle at once.
void ForgetCached(std::uintptr_t h) {
    if (t_cacheGone)
        return;
    // Only the calling thread's slot is cleared here. Other threads keep their entries until their
    // next sweep.
    HandleCache::Entry& e = EntryFor(t_cache, h);
    if (e.handle == h) {
        e.handle = 0;
        std::shared_ptr<Object> doomed = std::move(e.object);
    }
}
} // namespace

// Takes a handle out of the table; an unknown handle, or one already removed, is ignored. The
// object itself lives on while other references, such as other threads' caches, still hold it.
void RemoveObject(const void* handle) {
    // Declared before the lock so that, if this is the last reference, it is released after the
    // lock is dropped; a destructor that draws or deletes would otherwise relock TableMutex.
    std::shared_ptr<Object> doomed; // destroyed outside the lock
    const auto h = reinterpret_cast<std::uintptr_t>(handle);
    {
        std::lock_guard<std::mutex> lock(TableMutex());
        auto it = Table().find(h);
        if (it != Table().end()) {
            doomed = std::move(it->second);
            Table().erase(it);
            MarkRemoved(*doomed);
        }
    }
    // Done after the lock is released for the same reason, because the cached reference may be the
    // last one.
    ForgetCached(h);
}

} // namespace platform::gdi

// Counts table entries. Stock objects and system-colour brushes count once created, and so do
// deleted bitmaps still waiting in PendingBitmaps.
std::size_t platform::LiveGdiObjects() {
    std::lock_guard<std::mutex> lock(gdi::TableMutex());
    return gdi::Table().size();
}

namespace platform::gdi {

// The result is not yet in the table; callers pass it to AddObject. Negative sizes become 0. Mono
// bitmaps start at 0xFFFFFFFF, the value ReadDdbBits writes for a set bit; colour ones start at
// kOpaque alone, its value for a clear bit.
std::shared_ptr<BitmapObj> NewBitmap(int width, int height, bool mono) {
    auto b = std::make_shared<BitmapObj>();
    b->surface =
        std::make_shared<Surface>(std::max(width, 0), std::max(height, 0), mono ? 0xFFFFFFFFu : kOpaque);
    b->surface->SetMonochrome(mono);
    b->mono = mono;
    b->bitsPixel = mono ? 1 : 32;
    return b;
}

// Called when a DC lets go of a bitmap. It counts one selection down; if that was the last and
// DeleteObject has already asked for the bitmap, it takes the bitmap out of the table. Stock
// bitmaps are skipped.
void ReleaseSelectedBitmap(const std::shared_ptr<BitmapObj>& bmp) {
    if (!bmp || bmp->stock)
        return;
    // The guard keeps the count from going below 0 on an extra release.
    if (bmp->selectedIn > 0)
        --bmp->selectedIn;
    if (bmp->selectedIn == 0) {
        bool removed = false;
        {
            std::lock_guard<std::mutex> lock(TableMutex());
            auto& pending = PendingBitmaps();
            auto it = std::find(pending.begin(), pending.end(), bmp);
            // Only bitmaps that DeleteObject put on the pending list are removed. An unselected
            // bitmap that nobody deleted stays in the table.
            if (it != pending.end()) {
                pending.erase(it);
                // The caller's bmp reference keeps the object alive here, so it is not destroyed
                // under the lock.
                Table().erase(reinterpret_cast<std::uintptr_t>(bmp->handle));
                MarkRemoved(*bmp);
                removed = true;
            }
        }
        // The cache entry is forgotten after the lock is released, as in RemoveObject.
        if (removed)
            ForgetCached(reinterpret_cast<std::uintptr_t>(bmp->handle));
    }
}

namespace {

// Builds one stock font. Only height, weight, charset, pitch and face are set, and the face is cut
// to LF_FACESIZE - 1 characters.
std::shared_ptr<FontObj> MakeFont(LONG height, LONG weight, const char* face, BYTE pitch = 0) {
    auto f = std::make_shared<FontObj>();
    f->lf.lfHeight = height;
    f->lf.lfWeight = weight;
    f->lf.lfCharSet = ANSI_CHARSET;
    f->lf.lfPitchAndFamily = pitch;
    std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

std::shared_ptr<BrushObj> MakeSolidBrush(COLORREF c) {
    auto b = std::make_shared<BrushObj>();
    b->style = BS_SOLID;
    // The top byte of a COLORREF is dropped: 0x02000080 is stored as 0x00000080.
    b->color = c & 0x00FFFFFF;
    return b;
}

std::shared_ptr<PenObj> MakePen(int style, int width, COLORREF c) {
    auto p = std::make_shared<PenObj>();
    // fullStyle keeps the end-cap, join and type bits for GetObject, while style holds only the
    // line style. A negative width becomes 0.
    p->fullStyle = static_cast<DWORD>(style);
    p->style = style & PS_STYLE_MASK;
    p->width = std::max(0, width);
    p->color = c & 0x00FFFFFF;
    return p;
}

} // namespace

// Returns the stock object for an index from 0 to 19, building all of them on the first call. Each
// one is in the table with stock set, so DeleteObject leaves it alone and it lives until exit.
std::shared_ptr<Object> Stock(int index) {
    static std::once_flag once;
    // Slots follow the Win32 stock indices, from WHITE_BRUSH at 0 to DC_PEN at 19.
    static std::array<std::shared_ptr<Object>, 20> stock;
    std::call_once(once, [] {
        auto put = [](int i, std::shared_ptr<Object> o) {
            // Set before AddObject so the flag is in place before any other thread can see the
            // handle.
            o->stock = true;
            AddObject(o);
            stock[i] = std::move(o);
        };
        put(WHITE_BRUSH, MakeSolidBrush(RGB(255, 255, 255)));
        put(LTGRAY_BRUSH, MakeSolidBrush(RGB(192, 192, 192)));
        put(GRAY_BRUSH, MakeSolidBrush(RGB(128, 128, 128)));
        put(DKGRAY_BRUSH, MakeSolidBrush(RGB(64, 64, 64)));
        put(BLACK_BRUSH, MakeSolidBrush(RGB(0, 0, 0)));
        auto null = std::make_shared<BrushObj>();
        null->style = BS_NULL;
        // A null brush sets only its style; colour and hatch keep BrushObj's defaults.
        put(NULL_BRUSH, null);
        put(WHITE_PEN, MakePen(PS_SOLID, 0, RGB(255, 255, 255)));
        put(BLACK_PEN, MakePen(PS_SOLID, 0, RGB(0, 0, 0)));
        // The null pen also has width 0 and colour 0, but its PS_NULL style means it draws
        // nothing.
        put(NULL_PEN, MakePen(PS_NULL, 0, 0));
        put(OEM_FIXED_FONT, MakeFont(12, FW_NORMAL, "Terminal", FIXED_PITCH | FF_MODERN));
        put(ANSI_FIXED_FONT, MakeFont(12, FW_NORMAL, "Courier", FIXED_PITCH | FF_MODERN));
        put(ANSI_VAR_FONT, MakeFont(-11, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS));
        put(SYSTEM_FONT, MakeFont(16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS));
        put(DEVICE_DEFAULT_FONT, MakeFont(16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS));
        auto pal = std::make_shared<PaletteObj>();
        // The 20 reserved colours of the default palette.
        const COLORREF colors[20] = {
            RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
            RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
            RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
            RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
            RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
        // The entries keep the table's order, so index 0 is black and 19 is white; each flags byte
        // is 0.
        for (COLORREF c : colors)
            pal->entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
        put(DEFAULT_PALETTE, pal);
        put(SYSTEM_FIXED_FONT, MakeFont(16, FW_NORMAL, "Fixedsys", FIXED_PITCH | FF_MODERN));
        put(DEFAULT_GUI_FONT, MakeFont(-11, FW_NORMAL, "MS Shell Dlg", VARIABLE_PITCH | FF_SWISS));
        auto dcBrush = MakeSolidBrush(RGB(255, 255, 255));
        // The flag tells this brush apart from the ordinary white stock brush made above with the
        // same colour.
        dcBrush->dcBrush = true;
        put(DC_BRUSH, dcBrush);
        auto dcPen = MakePen(PS_SOLID, 0, 0);
        dcPen->dcPen = true;
        put(DC_PEN, dcPen);
        // Slot 9 is unused by Win32; it holds the 1x1 bitmap every new memory DC starts with.
        auto bmp = NewBitmap(1, 1);
        // Sets the single pixel to 0xFFFFFFFF, the white that ReadDdbBits uses, replacing the
        // kOpaque from NewBitmap.
        bmp->surface->Fill(0xFFFFFFFFu);
        put(9, bmp);
    });
    // Checked after initialisation, so even a bad index builds the stock set. Indices out of range
    // give nullptr.
    if (index < 0 || index >= static_cast<int>(stock.size()))
        return nullptr;
    return stock[index];
}

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

// ---------------------------------------------------------------------------------------------------------------
// Screen and system colours

namespace {
// Guards g_screen. GetScreenMetrics returns a copy, so callers never read it unlocked.
std::mutex g_screenMutex;
ScreenMetrics g_screen;

// Indices 0 to 30 run from COLOR_SCROLLBAR to COLOR_MENUBAR.
constexpr int kSysColorCount = 31;
constexpr COLORREF kSysColors[kSysColorCount] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(223, 223, 223), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(181, 181, 181), // 25, unused
    RGB(0, 0, 255),     // COLOR_HOTLIGHT
    RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),     // COLOR_MENUHILIGHT
    RGB(192, 192, 192), // COLOR_MENUBAR
};
} // namespace

namespace platform {
ScreenMetrics GetScreenMetrics() {
    std::lock_guard<std::mutex> lock(g_screenMutex);
    return g_screen;
}
void SetScreenMetrics(const ScreenMetrics& metrics) {
    std::lock_guard<std::mutex> lock(g_screenMutex);
    g_screen = metrics;
    // A dpi of 0 or less is stored as 96, so readers need not handle 0.
    if (g_screen.dpi <= 0)
        g_screen.dpi = 96;
}
} // namespace platform

// An out-of-range index gives 0, the same value as black. GetSysColor(5) gives white
// (COLOR_WINDOW); GetSysColor(31) gives 0.
DWORD GetSysColor(int nIndex) {
    if (nIndex < 0 || nIndex >= kSysColorCount)
        return 0;
    return kSysColors[nIndex];
}

// One brush per system colour, all made on the first call and marked stock. DeleteObject therefore
// leaves them, including when a CBrush made by CreateSysColorBrush is destroyed. Each call returns
// the same handle for an index.
HBRUSH GetSysColorBrush(int nIndex) {
    static std::once_flag once;
    static std::array<HBRUSH, kSysColorCount> brushes{};
    std::call_once(once, [] {
        for (int i = 0; i < kSysColorCount; ++i) {
            auto b = MakeSolidBrush(kSysColors[i]);
            b->stock = true;
            brushes[i] = static_cast<HBRUSH>(AddObject(b));
        }
    });
    if (nIndex < 0 || nIndex >= kSysColorCount)
        return nullptr;
    return brushes[nIndex];
}

// ---------------------------------------------------------------------------------------------------------------
// Creation

HGDIOBJ GetStockObject(int fnObject) {
    // Slot 9 holds the bitmap that new memory DCs start with. Win32 has no stock object 9, so it
    // is hidden here and reachable only through Stock.
    if (fnObject == 9)
        return nullptr;
    std::shared_ptr<Object> o = Stock(fnObject);
    return o ? o->handle : nullptr;
}

HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF crColor) {
    // Styles past PS_INSIDEFRAME, such as PS_USERSTYLE and PS_ALTERNATE, make the call fail. The
    // other style bits pass to MakePen unchecked.
    int style = fnPenStyle & PS_STYLE_MASK;
    if (style > PS_INSIDEFRAME)
        return nullptr;
    return static_cast<HPEN>(AddObject(MakePen(fnPenStyle, nWidth, crColor)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp)
        return nullptr;
    // Only lopnWidth.x is used as the width.
    return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

// The style count and style array are ignored, and the style is not range-checked as it is in
// CreatePen. Of the brush, only lbColor and a BS_NULL style are used.
HPEN ExtCreatePen(DWORD dwPenStyle, DWORD dwWidth, const LOGBRUSH* lplb, DWORD, const DWORD*) {
    if (!lplb)
        return nullptr;
    auto p = MakePen(static_cast<int>(dwPenStyle), static_cast<int>(dwWidth), lplb->lbColor);
    // A BS_NULL brush makes the pen draw nothing, whatever style was asked for. fullStyle still
    // holds the requested style for GetObject.
    if (lplb->lbStyle == BS_NULL)
        p->style = PS_NULL;
    return static_cast<HPEN>(AddObject(p));
}

HBRUSH CreateSolidBrush(COLORREF crColor) {
    return static_cast<HBRUSH>(AddObject(MakeSolidBrush(crColor)));
}

HBRUSH CreateHatchBrush(int fnStyle, COLORREF clrref) {
    // Accepts HS_HORIZONTAL through HS_DIAGCROSS, the six Win32 hatch styles.
    if (fnStyle < HS_HORIZONTAL || fnStyle > HS_DIAGCROSS)
        return nullptr;
    auto b = std::make_shared<BrushObj>();
    b->style = BS_HATCHED;
    b->hatch = fnStyle;
    b->color = clrref & 0x00FFFFFF;
    return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreatePatternBrush(HBITMAP hbmp) {
    auto bmp = FindBitmap(hbmp);
    // A missing bitmap, or one with an empty surface, gives NULL.
    if (!bmp || bmp->surface->IsEmpty())
        return nullptr;
    auto b = std::make_shared<BrushObj>();
    b->style = BS_PATTERN;
    // The brush keeps its own copy: the bitmap may be deleted or drawn on afterwards.
    b->pattern = std::make_shared<Surface>(*bmp->surface);
    b->patternMono = bmp->mono;
    // Kept only to answer GetObject's lbHatch. The brush draws from its copy, so this handle may
    // no longer be valid.
    b->patternBitmap = hbmp;
    return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lplb) {
    if (!lplb)
        return nullptr;
    switch (lplb->lbStyle) {
        case BS_SOLID:
            return CreateSolidBrush(lplb->lbColor);
        case BS_NULL: {
            auto b = std::make_shared<BrushObj>();
            b->style = BS_NULL;
            return static_cast<HBRUSH>(AddObject(b));
        }
        case BS_HATCHED:
            return CreateHatchBrush(static_cast<int>(lplb->lbHatch), lplb->lbColor);
        case BS_PATTERN:
            // For BS_PATTERN, lbHatch carries the bitmap handle. Any other style, BS_DIBPATTERN
            // among them, gives NULL.
            return CreatePatternBrush(reinterpret_cast<HBITMAP>(lplb->lbHatch));
        default:
            return nullptr;
    }
}

HFONT CreateFontIndirect(const LOGFONT* lplf) {
    if (!lplf)
        return nullptr;
    auto f = std::make_shared<FontObj>();
    f->lf = *lplf;
    // The last byte is forced to 0, so a LOGFONT with an unterminated face name still yields a
    // terminated string.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(AddObject(f));
}

HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight, DWORD fdwItalic,
                 DWORD fdwUnderline, DWORD fdwStrikeOut, DWORD fdwCharSet, DWORD fdwOutputPrecision,
                 DWORD fdwClipPrecision, DWORD fdwQuality, DWORD fdwPitchAndFamily, LPCTSTR lpszFace) {
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = fnWeight;
    // Any nonzero flag becomes 1. Charset, precisions, quality and pitch keep only their low byte.
    lf.lfItalic = static_cast<BYTE>(fdwItalic != 0);
    lf.lfUnderline = static_cast<BYTE>(fdwUnderline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(fdwStrikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(fdwCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(fdwOutputPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(fdwClipPrecision);
    lf.lfQuality = static_cast<BYTE>(fdwQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(fdwPitchAndFamily);
    // A NULL face leaves lfFaceName empty.
    if (lpszFace)
        std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

namespace {
// That is 268,435,456 pixels.
constexpr long long kMaxBitmapPixels = 16384LL * 16384LL;

bool SaneSize(int w, int h) {
    // The product is taken in long long: 50000 x 50000 would overflow int, but here it is 2.5e9
    // and is refused. A width or height of 0 passes.
    return w >= 0 && h >= 0 && static_cast<long long>(w) * h <= kMaxBitmapPixels;
}

// Reads device-dependent bits (1 bit a pixel, rows padded to 16 bits; or 32 bits BGRX) into a surface.
void ReadDdbBits(Surface& s, int bpp, const void* bits, std::size_t size) {
    const auto* b = static_cast<const std::uint8_t*>(bits);
    const int w = s.Width();
    if (bpp == 1) {
        // Rows of 1-bit data are padded to a multiple of 16 bits: w = 10 gives (25 / 16) * 2 = 2
        // bytes a row.
        const std::size_t stride = static_cast<std::size_t>((w + 15) / 16) * 2;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < w; ++x) {
                std::size_t at = y * stride + x / 8;
                // Reading stops at the first byte past size; pixels not reached keep their earlier
                // values.
                if (at >= size)
                    return;
                // The high bit is the leftmost pixel. A set bit becomes 0xFFFFFFFF, a clear one
                // kOpaque.
                bool set = b[at] & (0x80 >> (x % 8));
                s.SetPixel(x, y, set ? 0xFFFFFFFFu : kOpaque);
            }
        return;
    }
    const std::size_t bytesPer = static_cast<std::size_t>(bpp / 8);
    // Other depths round each row up to an even number of bytes: w = 3 at 24 bits is 9 bytes,
    // stored in 10.
    const std::size_t stride = (static_cast<std::size_t>(w) * bytesPer + 1) & ~std::size_t(1);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t at = y * stride + x * bytesPer;
            if (at + bytesPer > size)
                return;
            std::uint32_t v = 0;
            if (bpp == 32 || bpp == 24)
                v = b[at] | (b[at + 1] << 8) | (std::uint32_t(b[at + 2]) << 16);
            else if (bpp == 16) {
                unsigned px = b[at] | (b[at + 1] << 8);
                // A 5-5-5 layout, each channel scaled from 0..31 to 0..255: 31 gives 255 and 16
                // gives 131.
                v = ((((px >> 10) & 31) * 255 / 31) << 16) | ((((px >> 5) & 31) * 255 / 31) << 8) |
                    ((px & 31) * 255 / 31);
            } else if (bpp == 8) {
                // An 8-bit byte is taken as grey and copied into all three channels; no colour
                // table is used.
                v = b[at] * 0x010101u;
            }
            // Alpha is made opaque on every pixel, whatever the depth.
            s.SetPixel(x, y, v | kOpaque);
        }
}
} // namespace

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPel, const void* lpvBits) {
    // Only one plane is accepted, and the size is checked first.
    if (!SaneSize(nWidth, nHeight) || cPlanes != 1)
        return nullptr;
    if (cBitsPerPel != 1 && cBitsPerPel != 8 && cBitsPerPel != 16 && cBitsPerPel != 24 && cBitsPerPel != 32)
        return nullptr;
    auto b = NewBitmap(nWidth, nHeight, cBitsPerPel == 1);
    // Records the requested depth, such as 8 or 24, over the 1 or 32 that NewBitmap set. GetObject
    // reports this value even though the surface stores 32-bit pixels.
    b->bitsPixel = static_cast<int>(cBitsPerPel);
    if (lpvBits) {
        std::size_t stride =
            cBitsPerPel == 1 ? static_cast<std::size_t>((nWidth + 15) / 16) * 2
                             : (static_cast<std::size_t>(nWidth) * (cBitsPerPel / 8) + 1) & ~std::size_t(1);
        // The buffer is taken to be exactly stride times height bytes: a 10 x 2 mono bitmap reads
        // 4 bytes.
        ReadDdbBits(*b->surface, static_cast<int>(cBitsPerPel), lpvBits, stride * nHeight);
    }
    return static_cast<HBITMAP>(AddObject(b));
}

HBITMAP CreateBitmapIndirect(const BITMAP* lpbm) {
    if (!lpbm)
        return nullptr;
    return CreateBitmap(lpbm->bmWidth, lpbm->bmHeight, lpbm->bmPlanes, lpbm->bmBitsPixel, lpbm->bmBits);
}

// The DC is only checked to exist. Its format does not shape the bitmap, which takes NewBitmap's
// defaults.
HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
    if (!FindDC(hdc) || !SaneSize(nWidth, nHeight))
        return nullptr;
    return static_cast<HBITMAP>(AddObject(NewBitmap(nWidth, nHeight)));
}

// Like CreateCompatibleBitmap, but built directly rather than through NewBitmap, and every pixel
// starts at 0 rather than kOpaque.
HBITMAP platform::CreateBackBufferBitmap(HDC hdc, int width, int height) {
    if (!FindDC(hdc) || !SaneSize(width, height))
        return nullptr;
    auto b = std::make_shared<BitmapObj>();
    b->surface = std::make_shared<Surface>(width, height, 0u);
    return static_cast<HBITMAP>(AddObject(b));
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int nWidth, int nHeight) {
    return CreateCompatibleBitmap(hdc, nWidth, nHeight);
}

// With lpvBits NULL, returns the number of bytes the whole bitmap needs. Otherwise copies up to
// cbBuffer bytes and returns how many.
LONG GetBitmapBits(HBITMAP hbmp, LONG cbBuffer, LPVOID lpvBits) {
    auto b = FindBitmap(hbmp);
    if (!b || cbBuffer < 0)
        return 0;
    const Surface& s = *b->surface;
    if (b->mono) {
        // Mono rows are padded to 16 bits, the layout ReadDdbBits reads, so GetBitmapBits and
        // SetBitmapBits round-trip.
        const LONG stride = ((s.Width() + 15) / 16) * 2;
        const LONG total = stride * s.Height();
        if (!lpvBits)
            return total;
        auto* out = static_cast<std::uint8_t*>(lpvBits);
        LONG n = std::min(cbBuffer, total);
        // The buffer is cleared first because only set bits are written.
        std::memset(out, 0, static_cast<std::size_t>(n));
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                LONG at = y * stride + x / 8;
                // Only pure white (low 24 bits all set) becomes a 1 bit; every other colour reads
                // as 0.
                if (at < n && (s.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    out[at] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        return n;
    }
    // Colour bitmaps come out at 4 bytes a pixel with no row padding, whatever bitsPixel says: 3 x
    // 2 pixels need 24 bytes.
    const LONG total = s.Width() * 4 * s.Height();
    if (!lpvBits)
        return total;
    LONG n = std::min(cbBuffer, total);
    auto* out = static_cast<std::uint8_t*>(lpvBits);
    // Whole pixels only: a cbBuffer of 10 gets 2 pixels.
    for (LONG i = 0; i < n / 4; ++i) {
        std::uint32_t p = s.Pixel(i % s.Width(), i / s.Width());
        out[i * 4] = static_cast<std::uint8_t>(p);
        out[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
        out[i * 4 + 2] = static_cast<std::uint8_t>(p >> 16);
        // The fourth byte is written as 0, not as the surface's alpha.
        out[i * 4 + 3] = 0;
    }
    return n;
}

LONG SetBitmapBits(HBITMAP hbmp, DWORD cBytes, const void* lpBits) {
    auto b = FindBitmap(hbmp);
    // Bitmaps marked shared refuse writes and report 0.
    if (!b || !lpBits || b->shared)
        return 0;
    // Colour data is read as 32-bit pixels whatever the recorded depth, matching GetBitmapBits.
    // The return value is cBytes even when the bitmap needed fewer bytes.
    ReadDdbBits(*b->surface, b->mono ? 1 : 32, lpBits, cBytes);
    return static_cast<LONG>(cBytes);
}

// The dimension is only stored and reported. lpSize receives the previous value before the new one
// is stored.
BOOL SetBitmapDimensionEx(HBITMAP hBitmap, int nWidth, int nHeight, LPSIZE lpSize) {
    auto b = FindBitmap(hBitmap);
    if (!b)
        return FALSE;
    if (lpSize)
        *lpSize = b->dimension;
    b->dimension = {nWidth, nHeight};
    return TRUE;
}

BOOL GetBitmapDimensionEx(HBITMAP hBitmap, LPSIZE lpDimension) {
    auto b = FindBitmap(hBitmap);
    if (!b || !lpDimension)
        return FALSE;
    *lpDimension = b->dimension;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// Regions

namespace {
// Wraps a region in a new table object and returns its handle.
HRGN NewRegion(PixelRegion r) {
    auto o = std::make_shared<RegionObj>();
    o->region = std::move(r);
    return static_cast<HRGN>(AddObject(o));
}
// Maps a region to the Win32 codes: an empty one is NULLREGION, a single rectangle SIMPLEREGION,
// anything else COMPLEXREGION.
int Complexity(const PixelRegion& r) {
    if (r.IsEmpty())
        return NULLREGION;
    return r.IsRect() ? SIMPLEREGION : COMPLEXREGION;
}
// Corners may come in either order: (10, 10, 0, 0) gives the same region as (0, 0, 10, 10).
PixelRegion RectRegion(int l, int t, int r, int b) {
    return PixelRegion::FromRect(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
}
} // namespace

// Regions made from ellipses and polygons hold one run per row: they keep the rows and columns within this
// distance of the origin (beyond any page or screen in any unit the programs use), so a shape with far
// coordinates costs no more than that.
constexpr RECT kShapeRegionBox{-(1 << 16), -(1 << 16), 1 << 16, 1 << 16};

HRGN CreateRectRgn(int l, int t, int r, int b) {
    return NewRegion(RectRegion(l, t, r, b));
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
    if (!rc)
        return nullptr;
    return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

// Corners are normalised like RectRegion's, then the ellipse is rasterised into the builder,
// limited to kShapeRegionBox.
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    raster::ConvexShape s;
    s.kind = raster::ConvexShape::Kind::Ellipse;
    s.l = std::min(l, r);
    s.r = std::max(l, r);
    s.t = std::min(t, b);
    s.b = std::max(t, b);
    PixelRegion::Builder builder;
    raster::AddShape(builder, s, kShapeRegionBox);
    return NewRegion(builder.Build());
}

HRGN CreateEllipticRgnIndirect(const RECT* rc) {
    if (!rc)
        return nullptr;
    return CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    raster::ConvexShape s;
    s.kind = raster::ConvexShape::Kind::RoundRect;
    s.l = std::min(l, r);
    s.r = std::max(l, r);
    s.t = std::min(t, b);
    s.b = std::max(t, b);
    // w and h are the full sizes of the corner ellipse, halved to radii. Signs are dropped, so -20
    // gives rx 10.
    s.rx = std::abs(static_cast<double>(w)) / 2.0;
    s.ry = std::abs(static_cast<double>(h)) / 2.0;
    PixelRegion::Builder builder;
    raster::AddShape(builder, s, kShapeRegionBox);
    return NewRegion(builder.Build());
}

HRGN CreatePolygonRgn(const POINT* lppt, int cPoints, int fnPolyFillMode) {
    // A negative count fails. WINDING selects winding fill; any other mode gives alternate fill.
    if (!lppt || cPoints < 0)
        return nullptr;
    PixelRegion::Builder builder;
    raster::AddPolygon(builder, lppt, cPoints, fnPolyFillMode == WINDING, kShapeRegionBox);
    return NewRegion(builder.Build());
}

HRGN CreatePolyPolygonRgn(const POINT* lppt, const INT* counts, int nCount, int fnPolyFillMode) {
    if (!lppt || !counts || nCount < 0)
        return nullptr;
    // A single negative polygon count fails the whole call before anything is built.
    for (int i = 0; i < nCount; ++i)
        if (counts[i] < 0)
            return nullptr;
    PixelRegion::Builder builder;
    raster::AddPolyPolygon(builder, lppt, counts, nCount, fnPolyFillMode == WINDING, kShapeRegionBox);
    return NewRegion(builder.Build());
}

// Returns the complexity of the result, or ERROR with the destination left unchanged.
int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode) {
    auto dst = FindRegion(hrgnDest), a = FindRegion(hrgnSrc1);
    if (!dst || !a)
        return ERROR;
    // RGN_COPY reads only the first source, which is why CRgn::CopyRgn may pass a NULL second one.
    if (mode == RGN_COPY) {
        dst->region = a->region;
        return Complexity(dst->region);
    }
    auto b = FindRegion(hrgnSrc2);
    if (!b)
        return ERROR;
    PixelRegion::Op op;
    switch (mode) {
        case RGN_AND:
            op = PixelRegion::Op::And;
            break;
        case RGN_OR:
            op = PixelRegion::Op::Or;
            break;
        case RGN_XOR:
            op = PixelRegion::Op::Xor;
            break;
        case RGN_DIFF:
            op = PixelRegion::Op::Diff;
            break;
        default:
            return ERROR;
    }
    // The result is assigned only after Combine returns, so the destination may also be one of the
    // sources.
    dst->region = PixelRegion::Combine(a->region, b->region, op);
    return Complexity(dst->region);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = FindRegion(a), rb = FindRegion(b);
    if (!ra || !rb)
        return FALSE;
    // Any bad handle answers FALSE above; otherwise the two regions' PixelRegion values are
    // compared.
    return ra->region == rb->region;
}

int OffsetRgn(HRGN hrgn, int dx, int dy) {
    auto r = FindRegion(hrgn);
    if (!r)
        return ERROR;
    // Shifts the region in place and reports its complexity after the move.
    r->region.Offset(dx, dy);
    return Complexity(r->region);
}

BOOL PtInRegion(HRGN hrgn, int X, int Y) {
    auto r = FindRegion(hrgn);
    // A bad handle answers FALSE, the same as a point outside the region.
    return r && r->region.Contains(X, Y);
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprc) {
    auto r = FindRegion(hrgn);
    if (!r || !lprc)
        return FALSE;
    // Reversed corners are normalised first, as in region creation.
    RECT n{std::min(lprc->left, lprc->right), std::min(lprc->top, lprc->bottom),
           std::max(lprc->left, lprc->right), std::max(lprc->top, lprc->bottom)};
    return r->region.Intersects(n);
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
    auto r = FindRegion(hrgn);
    if (!r || !lprc)
        return ERROR;
    *lprc = r->region.Bounds();
    // An empty region reports NULLREGION, and lprc receives the empty region's Bounds.
    return Complexity(r->region);
}

BOOL SetRectRgn(HRGN hrgn, int l, int t, int r, int b) {
    auto o = FindRegion(hrgn);
    if (!o)
        return FALSE;
    // Replaces whatever shape the region had, ellipse or polygon included.
    o->region = RectRegion(l, t, r, b);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// Palettes: kept and answered, never applied (the surfaces are true colour).

HPALETTE CreatePalette(const LOGPALETTE* lplgpl) {
    // Only version 0x300 with at least one entry is accepted.
    if (!lplgpl || lplgpl->palVersion != 0x300 || lplgpl->palNumEntries == 0)
        return nullptr;
    auto p = std::make_shared<PaletteObj>();
    p->entries.assign(lplgpl->palPalEntry, lplgpl->palPalEntry + lplgpl->palNumEntries);
    return static_cast<HPALETTE>(AddObject(p));
}

// The DC is ignored.
HPALETTE CreateHalftonePalette(HDC) {
    auto p = std::make_shared<PaletteObj>();
    // 6 x 6 x 6 = 216 entries, each channel taking 0, 51, ... 255, with red varying slowest. Entry
    // r * 36 + g * 6 + b holds a colour, so RGB(51, 0, 255) is entry 41.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p->entries.push_back(
                    {static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0});
    return static_cast<HPALETTE>(AddObject(p));
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStartIndex, UINT nEntries, LPPALETTEENTRY lppe) {
    auto p = FindPalette(hpal);
    if (!p)
        return 0;
    // A NULL buffer asks for the entry count, whatever the start and count.
    if (!lppe)
        return static_cast<UINT>(p->entries.size());
    UINT n = 0;
    // Copying stops at the palette's end: start 250 on a 256-entry palette with 10 asked gives 6.
    for (UINT i = iStartIndex; i < p->entries.size() && n < nEntries; ++i, ++n)
        lppe[n] = p->entries[i];
    return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* lppe) {
    auto p = FindPalette(hpal);
    // The stock palette cannot be changed. Writes never grow a palette; entries past its end are
    // not written.
    if (!p || !lppe || p->stock)
        return 0;
    UINT n = 0;
    for (UINT i = iStart; i < p->entries.size() && n < cEntries; ++i, ++n)
        p->entries[i] = lppe[n];
    return n;
}

BOOL ResizePalette(HPALETTE hpal, UINT nEntries) {
    auto p = FindPalette(hpal);
    if (!p || p->stock || nEntries == 0)
        return FALSE;
    // New entries are black with no flags; shrinking drops entries from the end.
    p->entries.resize(nEntries, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

BOOL AnimatePalette(HPALETTE hpal, UINT iStartIndex, UINT cEntries, const PALETTEENTRY* ppe) {
    // Handled as a plain change of entries, since palettes are never applied. TRUE when at least
    // one entry changed.
    return SetPaletteEntries(hpal, iStartIndex, cEntries, ppe) > 0;
}

// Finds the nearest colour by squared RGB distance; on ties the lower index wins, because only a
// strictly smaller distance replaces the best. With the default palette, RGB(200, 200, 200) gives
// 7 (192, 192, 192 at distance 192) rather than 8 (192, 220, 192 at 528).
UINT GetNearestPaletteIndex(HPALETTE hpal, COLORREF c) {
    auto p = FindPalette(hpal);
    if (!p || p->entries.empty())
        return CLR_INVALID;
    UINT best = 0;
    long bestDist = -1;
    for (UINT i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        // Differences are kept in long so they may be negative; the largest sum of squares is 3 *
        // 255 * 255.
        long dr = e.peRed - GetRValue(c), dg = e.peGreen - GetGValue(c), db = e.peBlue - GetBValue(c);
        long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------------------------
// Icons

HICON CreateIconIndirect(PICONINFO info) {
    if (!info)
        return nullptr;
    auto mask = FindBitmap(info->hbmMask);
    auto color = FindBitmap(info->hbmColor);
    // Either bitmap alone is enough.
    if (!mask && !color)
        return nullptr;
    auto icon = std::make_shared<IconObj>();
    icon->isIcon = info->fIcon != 0;
    icon->hotspot = {static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    // Both surfaces are copied, so the caller may delete or draw on its bitmaps afterwards.
    if (color)
        icon->color = std::make_shared<Surface>(*color->surface);
    if (mask)
        icon->mask = std::make_shared<Surface>(*mask->surface);
    return static_cast<HICON>(AddObject(icon));
}

// Each call makes new bitmap handles from the icon's surfaces, and they stay in the table until
// DeleteObject.
BOOL GetIconInfo(HICON hIcon, PICONINFO info) {
    auto icon = FindIcon(hIcon);
    if (!icon || !info)
        return FALSE;
    info->fIcon = icon->isIcon;
    info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
    info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
    info->hbmColor = nullptr;
    info->hbmMask = nullptr;
    if (icon->color) {
        auto b = NewBitmap(icon->color->Width(), icon->color->Height());
        *b->surface = *icon->color;
        info->hbmColor = static_cast<HBITMAP>(AddObject(b));
    }
    if (icon->mask) {
        auto b = NewBitmap(icon->mask->Width(), icon->mask->Height(), true);
        *b->surface = *icon->mask;
        // Re-marked monochrome after the whole surface has been assigned over the one NewBitmap
        // set up.
        b->surface->SetMonochrome(true);
        info->hbmMask = static_cast<HBITMAP>(AddObject(b));
    }
    return TRUE;
}

// Only icons are destroyed here; DeleteObject refuses them.
BOOL DestroyIcon(HICON hIcon) {
    if (!FindIcon(hIcon))
        return FALSE;
    RemoveObject(hIcon);
    return TRUE;
}

HICON CopyIcon(HICON hIcon) {
    auto icon = FindIcon(hIcon);
    if (!icon)
        return nullptr;
    // make_shared copy-constructs the IconObj, and AddObject then gives the copy its own handle.
    auto copy = std::make_shared<IconObj>(*icon);
    return static_cast<HICON>(AddObject(copy));
}

// ---------------------------------------------------------------------------------------------------------------
// Generic object calls

BOOL DeleteObject(HGDIOBJ h) {
    // DCs and icons have their own deletion calls, so a handle of either fails here.
    std::shared_ptr<Object> o = FindObject(h);
    if (!o || o->kind == Kind::DC || o->kind == Kind::Icon)
        return FALSE;
    // Stock objects report success but stay in the table.
    if (o->stock)
        return TRUE;
    if (o->kind == Kind::Bitmap) {
        auto b = std::static_pointer_cast<BitmapObj>(o);
        if (b->shared)
            return TRUE; // owned by the shared resource bitmaps
        // A selected bitmap is listed once, however often it is deleted, and stays in the table;
        // ReleaseSelectedBitmap removes it when the last DC lets go.
        if (b->selectedIn > 0) {
            // Still selected: it goes when the DC lets it go.
            std::lock_guard<std::mutex> lock(TableMutex());
            auto& pending = PendingBitmaps();
            if (std::find(pending.begin(), pending.end(), b) == pending.end())
                pending.push_back(b);
            return TRUE;
        }
    }
    RemoveObject(h);
    return TRUE;
}

// Gives 0 for unknown handles and for icons.
DWORD GetObjectType(HGDIOBJ h) {
    std::shared_ptr<Object> o = FindObject(h);
    if (!o)
        return 0;
    switch (o->kind) {
        case Kind::Pen:
            return OBJ_PEN;
        case Kind::Brush:
            return OBJ_BRUSH;
        case Kind::Font:
            return OBJ_FONT;
        case Kind::Bitmap:
            return OBJ_BITMAP;
        case Kind::Region:
            return OBJ_REGION;
        case Kind::Palette:
            return OBJ_PAL;
        case Kind::DC:
            // Memory DCs report OBJ_MEMDC; every other DC type reports OBJ_DC.
            return std::static_pointer_cast<DcObj>(o)->type == DcType::Memory ? OBJ_MEMDC : OBJ_DC;
        case Kind::Icon:
            return 0;
    }
    return 0;
}

namespace {
// With out NULL, answers the full size. Otherwise copies min(cb, size) bytes, so a 4-byte buffer
// gets the first 4 bytes of a LOGPEN. A cb of 0 or less copies nothing.
template <class T> int CopyOut(const T& value, int cb, LPVOID out) {
    if (!out)
        return static_cast<int>(sizeof(T));
    int n = std::min(cb, static_cast<int>(sizeof(T)));
    if (n <= 0)
        return 0;
    std::memcpy(out, &value, static_cast<std::size_t>(n));
    return n;
}
} // namespace

int GetObject(HGDIOBJ h, int cb, LPVOID out) {
    std::shared_ptr<Object> o = FindObject(h);
    if (!o)
        return 0;
    switch (o->kind) {
        case Kind::Pen: {
            auto p = std::static_pointer_cast<PenObj>(o);
            // The width goes into x only; the style bits come from fullStyle.
            LOGPEN lp{static_cast<UINT>(p->fullStyle), POINT{p->width, 0}, p->color};
            return CopyOut(lp, cb, out);
        }
        case Kind::Brush: {
            auto b = std::static_pointer_cast<BrushObj>(o);
            // For pattern brushes, lbHatch holds the bitmap handle, as CreateBrushIndirect takes
            // it.
            LOGBRUSH lb{b->style, b->color,
                        b->style == BS_PATTERN ? reinterpret_cast<ULONG_PTR>(b->patternBitmap)
                                               : static_cast<ULONG_PTR>(b->hatch)};
            return CopyOut(lb, cb, out);
        }
        case Kind::Font:
            return CopyOut(std::static_pointer_cast<FontObj>(o)->lf, cb, out);
        case Kind::Bitmap: {
            auto b = std::static_pointer_cast<BitmapObj>(o);
            BITMAP bm{};
            bm.bmType = 0;
            bm.bmWidth = b->surface->Width();
            bm.bmHeight = b->surface->Height();
            bm.bmPlanes = 1;
            bm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
            // DIB sections pad rows to 32 bits, other bitmaps to 16: 10 pixels at 24 bits gives 32
            // or 30 bytes.
            bm.bmWidthBytes = b->dibSection ? static_cast<LONG>(((bm.bmWidth * b->bitsPixel + 31) / 32) * 4)
                                            : static_cast<LONG>(((bm.bmWidth * b->bitsPixel + 15) / 16) * 2);
            // Only DIB sections expose their pixel storage.
            bm.bmBits = b->dibSection ? b->surface->Storage() : nullptr;
            // A DIBSECTION is returned only when the buffer can hold one; a smaller buffer gets
            // the BITMAP.
            if (b->dibSection && out && cb >= static_cast<int>(sizeof(DIBSECTION))) {
                DIBSECTION ds{};
                ds.dsBm = bm;
                ds.dsBmih = b->dibHeader;
                return CopyOut(ds, cb, out);
            }
            return CopyOut(bm, cb, out);
        }
        case Kind::Palette: {
            WORD n = static_cast<WORD>(std::static_pointer_cast<PaletteObj>(o)->entries.size());
            // A palette answers with its entry count as a WORD, which is what
            // CPalette::GetEntryCount reads.
            return CopyOut(n, cb, out);
        }
        default:
            return 0;
    }
}

BOOL UnrealizeObject(HGDIOBJ h) {
    // Nothing is ever realized, so this only reports whether the handle is valid.
    return FindObject(h) ? TRUE : FALSE;
}

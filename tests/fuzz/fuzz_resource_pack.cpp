// The resource pack loader: an input is a pack file. Its checks (PackView::Parse, and the loader's opening
// with each entry's own check, which must accept what Parse accepts) run on the bytes as they are and on a
// copy whose size and checksum fields are made right, so that changed bytes reach the directory and the typed
// decoders; every typed decoder also runs on the whole input. A pack the checks accept is opened from a file
// through LoadLibrary and every resource in it is loaded through the calls the ui and gdi modules use.
// Checked: what a decoder accepts encodes and decodes to the same thing; every entry of an accepted pack is
// found and lies inside it; the loader's typed calls find every entry. Seeds: small packs of every resource
// type made by the pack writer.
#include "FuzzSupport.h"

#include "platform/os/Resource.h"
#include "platform/os/ResourceFormat.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace fs = std::filesystem;
using namespace platform;

namespace {

using Span = std::span<const std::uint8_t>;

std::vector<std::uint8_t> SmallDib(int w, int h) {
    std::vector<bool> bits(size_t(w * h));
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = i % 3 == 0;
    return MakeMaskDib(w, h, bits);
}

std::string Str(const std::vector<std::uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

quarnfuzz::Seeds MakeSeeds() {
    DialogTemplate dialog;
    dialog.caption = "Timer";
    dialog.style = 0x80C80000;
    dialog.fontFace = "MS Sans Serif";
    dialog.fontSize = 8;
    dialog.cx = 320;
    dialog.cy = 240;
    DialogControl edit;
    edit.className = "Edit";
    edit.id = 1003;
    edit.cx = 40;
    edit.cy = 14;
    DialogControl combo;
    combo.className = "ComboBox";
    combo.id = 1002;
    combo.items = {"7", "0", "1"};
    combo.imageId = 228;
    dialog.controls = {edit, combo};

    MenuTemplate menu;
    MenuItem file;
    file.text = "&File";
    file.popup = true;
    MenuItem open;
    open.text = "&Open...\tCtrl+O";
    open.id = 57601;
    MenuItem separator;
    separator.separator = true;
    MenuItem sub;
    sub.text = "Recent";
    sub.popup = true;
    sub.children = {open};
    file.children = {open, separator, sub};
    menu.items = {file};

    AcceleratorTable accelerators{{{kAccelVirtKey | kAccelControl, 'O', 57601}, {0, 'a', 32771}}};
    ToolbarTemplate toolbar{16, 15, 128, {57600, 0, 57601, 57603}};
    CursorData cursor{2, 1, {SmallDib(16, 16), SmallDib(16, 16)}};
    IconData icon{{{SmallDib(32, 32), SmallDib(32, 32)}, {SmallDib(16, 16), {}}}};

    PackWriter all;
    all.Add(ResourceType::Dialog, 232, EncodeDialog(dialog));
    all.Add(ResourceType::Menu, 128, EncodeMenu(menu));
    all.Add(ResourceType::Accelerator, 128, EncodeAccelerators(accelerators));
    all.Add(ResourceType::Toolbar, 128, EncodeToolbar(toolbar));
    all.Add(ResourceType::Bitmap, 128, SmallDib(13, 5));
    all.Add(ResourceType::Cursor, 4, EncodeCursor(cursor));
    all.Add(ResourceType::Icon, 128, EncodeIcon(icon));
    const std::string text = "Zeph FBD Version:1.7 \xd6\xd0";
    all.Add(ResourceType::String, 128, std::vector<std::uint8_t>(text.begin(), text.end()));
    all.Add(ResourceType::String, 129, {});

    PackWriter strings;
    for (std::uint32_t id = 59143; id < 59150; ++id) {
        const std::string s = "text " + std::to_string(id);
        strings.Add(ResourceType::String, id, std::vector<std::uint8_t>(s.begin(), s.end()));
    }
    return {
        {"every-type.pack", Str(all.Build())},
        {"strings.pack", Str(strings.Build())},
        {"empty.pack", Str(PackWriter().Build())},
    };
}

// A decoder's accepted structure must survive its encoder.
template <class T, class Decode, class Encode> void RoundTrip(Span bytes, Decode decode, Encode encode) {
    std::optional<T> first = decode(bytes);
    if (!first)
        return;
    const std::vector<std::uint8_t> again = encode(*first);
    std::optional<T> second = decode(Span(again));
    if (!second || !(*second == *first))
        quarnfuzz::Fail("a decoded resource does not survive its encoder");
}

void CheckDib(Span bytes) {
    auto info = ParsePackedDib(bytes);
    if (!info)
        return;
    if (info->width <= 0 || info->height <= 0 || info->bitsOffset > bytes.size() ||
        info->bitsOffset + info->stride * size_t(info->height) > bytes.size())
        quarnfuzz::Fail("an accepted bitmap's rows lie outside its bytes");
    // Every pixel is read as the painters read them (the rows are checked to be inside the bytes).
    for (std::int32_t y = 0; y < info->height; ++y)
        for (std::int32_t x = 0; x < info->width; ++x)
            DibPixel(bytes, *info, x, y);
}

void DecodeAll(Span bytes) {
    RoundTrip<DialogTemplate>(bytes, DecodeDialog, EncodeDialog);
    RoundTrip<MenuTemplate>(bytes, DecodeMenu, EncodeMenu);
    RoundTrip<AcceleratorTable>(bytes, DecodeAccelerators, EncodeAccelerators);
    RoundTrip<ToolbarTemplate>(bytes, DecodeToolbar, EncodeToolbar);
    RoundTrip<CursorData>(bytes, DecodeCursor, EncodeCursor);
    RoundTrip<IconData>(bytes, DecodeIcon, EncodeIcon);
    CheckDib(bytes);
}

// The whole input with the file size and the checksums (header, check table) made right.
std::vector<std::uint8_t> Repaired(Span bytes) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    if (out.size() < kPackHeaderSize)
        return out;
    for (int i = 0; i < 4; ++i)
        out[20 + size_t(i)] = std::uint8_t(out.size() >> (8 * i));
    SealPack(out);
    return out;
}

// Opens the pack from a file and loads every entry as the ui and gdi modules do.
void LoadThroughLoader(Span bytes, const PackView& view) {
    // A new file (a new inode) each time: the loader knows open packs by their file identity.
    const fs::path file = quarnfuzz::ScratchFolder() / "fuzz.dll";
    const fs::path temp = quarnfuzz::ScratchFolder() / "fuzz.dll.new";
    if (!quarnfuzz::WriteFileBytes(temp, std::string_view((const char*)bytes.data(), bytes.size())))
        quarnfuzz::Fail("cannot write the pack file");
    fs::rename(temp, file);
    HINSTANCE h = ::LoadLibrary(file.c_str());
    if (!h)
        quarnfuzz::Fail("a pack the checks accept is refused by the loader");
    for (const PackEntry& e : view.Entries()) {
        const UINT id = e.id;
        bool found = true;
        switch (e.type) {
            case ResourceType::Dialog:
                found = LoadDialogTemplate(h, id).has_value();
                break;
            case ResourceType::Menu:
                found = LoadMenuTemplate(h, id).has_value();
                break;
            case ResourceType::Toolbar:
                found = LoadToolbarTemplate(h, id).has_value();
                break;
            case ResourceType::Accelerator:
                found = LoadAcceleratorTable(h, id).has_value();
                break;
            case ResourceType::Bitmap:
                found = LoadBitmapBits(h, id).has_value();
                break;
            case ResourceType::Cursor:
                found = LoadCursorData(h, id).has_value();
                break;
            case ResourceType::Icon:
                found = LoadIconData(h, id).has_value();
                break;
            case ResourceType::String: {
                char small[7];
                if (::LoadString(h, id, small, int(sizeof small)) >= int(sizeof small))
                    quarnfuzz::Fail("LoadString filled more than its buffer");
                // With room for all of it, only an incomplete character at the end (at most three bytes of
                // a four-byte GB18030 sequence) is left out.
                std::vector<char> whole(e.size + 1);
                const int n = ::LoadString(h, id, whole.data(), int(whole.size()));
                found = n <= int(e.size) && n + 3 >= int(e.size);
                break;
            }
            default:
                break;
        }
        if (!found)
            quarnfuzz::Fail("an entry of an accepted pack is not found by the loader");
        // FindResource names resources by a number 1-65535 (0 would be a null name), and group icon and group
        // cursor types look up the icon and cursor entries, so an entry stored under a group type is never
        // handed out.
        if (id >= 1 && id <= 0xFFFF && e.type != ResourceType::GroupIcon &&
            e.type != ResourceType::GroupCursor) {
            HRSRC r = FindResource(h, MAKEINTRESOURCE(id), MAKEINTRESOURCE(int(e.type)));
            if (!r || SizeofResource(h, r) != e.size || (e.size && !LockResource(LoadResource(h, r))))
                quarnfuzz::Fail("FindResource does not give an entry of an accepted pack");
        }
    }
    ::FreeLibrary(h);
}

// The loader's opening (directory first, each entry on use) accepts exactly what the whole check accepts.
void CheckOpeningAgrees(Span bytes, bool acceptedWhole) {
    const std::size_t opening = PackView::OpeningSize(bytes.first(std::min(bytes.size(), kPackHeaderSize)),
                                                      bytes.size());
    if (opening > bytes.size())
        quarnfuzz::Fail("the opening reads beyond the file");
    std::optional<PackView> view = PackView::ParseDirectory(bytes);
    bool sound = view.has_value();
    if (view)
        for (const PackEntry& e : view->Entries())
            sound = view->CheckEntry(e) && sound;
    // The whole check also wants the header's checksum of a pack with a check table.
    if (acceptedWhole && !sound)
        quarnfuzz::Fail("a pack the whole check accepts is refused by the opening or an entry's check");
}

void CheckPack(Span bytes, bool load) {
    std::optional<PackView> view = PackView::Parse(bytes);
    CheckOpeningAgrees(bytes, view.has_value());
    if (!view)
        return;
    for (const PackEntry& e : view->Entries()) {
        if (size_t(e.offset) + e.size > bytes.size())
            quarnfuzz::Fail("an entry of an accepted pack lies outside it");
        if (view->Find(e.type, e.id) != &e)
            quarnfuzz::Fail("an entry of an accepted pack is not found by its type and id");
    }
    if (load)
        LoadThroughLoader(bytes, *view);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Span bytes(data, size);
    DecodeAll(bytes);
    CheckPack(bytes, false);
    const std::vector<std::uint8_t> repaired = Repaired(bytes);
    CheckPack(Span(repaired), true);
    // The entries of a pack decoded one by one, as the loader hands them out.
    if (auto view = PackView::Parse(Span(repaired)))
        for (const PackEntry& e : view->Entries())
            DecodeAll(view->Data(e));
    return 0;
}

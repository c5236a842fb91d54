// The resource pack file: its layout, the plain structures the loader hands to the ui and gdi modules, and
// the encoders and decoders of those structures. Standard library only, so the host-side packer shares it.
// Every decoder treats its input as outside data: it checks each count, length and offset and refuses on
// doubt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Resource types, numbered as Win32 numbers them.
enum class ResourceType : std::uint16_t {
    Cursor = 1,
    Bitmap = 2,
    Icon = 3,
    Menu = 4,
    Dialog = 5,
    String = 6,
    Accelerator = 9,
    GroupCursor = 12,
    GroupIcon = 14,
    Toolbar = 241,
};

// Pack header: "QUARNRES", major and minor version, entry count, directory offset, file size, CRC-32 of every
// byte after the header, and (since 1.1; 0 before) the offset of the check table. All little-endian. The check
// table follows the directory: the CRC-32 of each entry's data in directory order, then the CRC-32 of the
// directory and those checksums together, so a reader can check the directory when it opens the pack and each
// resource when it is first used, without reading the rest.
inline constexpr char kPackMagic[8] = {'Q', 'U', 'A', 'R', 'N', 'R', 'E', 'S'};
inline constexpr std::uint16_t kPackMajorVersion = 1;
inline constexpr std::uint16_t kPackMinorVersion = 1;
inline constexpr std::size_t kPackHeaderSize = 32;
inline constexpr std::size_t kPackEntrySize = 16;
// Sanity limits that keep a damaged pack from asking for absurd work.
inline constexpr std::size_t kMaxPackSize = 256u * 1024u * 1024u;
inline constexpr int kMaxMenuDepth = 16;
inline constexpr std::int32_t kMaxBitmapDimension = 16384;

// ---------------------------------------------------------------------------------------------------------
// Typed resources. Texts are bytes in the programs' code page (GB18030), exactly as stored.

struct DialogControl {
    std::string className; // "Button", "Edit", "Static", "ComboBox", "SysListView32", ... any text
    std::int32_t id = -1;  // -1: a control nobody addresses (IDC_STATIC)
    std::string text;
    std::int32_t x = 0, y = 0, cx = 0, cy = 0; // pixels, relative to the dialog's client area
    std::uint32_t style = 0;                   // complete style, WS_CHILD and WS_VISIBLE included
    std::uint32_t exStyle = 0;
    std::uint32_t imageId = 0;      // bitmap (SS_BITMAP, BS_BITMAP) or icon (SS_ICON) id; 0 = none
    std::vector<std::string> items; // initial entries of a combo box or list box, in order
    bool operator==(const DialogControl&) const = default;
};

struct DialogTemplate {
    std::string caption;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string fontFace;                      // empty: the layer's default dialog font
    std::int32_t fontSize = 0;                 // points; 0 with an empty face
    std::int32_t x = 0, y = 0, cx = 0, cy = 0; // pixels
    std::vector<DialogControl> controls;       // in template (tab) order
    bool operator==(const DialogTemplate&) const = default;
};

struct MenuItem {
    std::string text;     // with '&' mnemonics and "\t" + accelerator text
    std::uint32_t id = 0; // command id; 0 for popups and separators
    bool popup = false;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    bool disabled = false;
    std::vector<MenuItem> children; // popups only
    bool operator==(const MenuItem&) const = default;
};

struct MenuTemplate {
    std::vector<MenuItem> items; // the top level (menu bar, or the popups of a context menu)
    bool operator==(const MenuTemplate&) const = default;
};

// Accelerator flags, valued as the Win32 ACCEL flags.
inline constexpr std::uint8_t kAccelVirtKey = 0x01;
inline constexpr std::uint8_t kAccelNoInvert = 0x02;
inline constexpr std::uint8_t kAccelShift = 0x04;
inline constexpr std::uint8_t kAccelControl = 0x08;
inline constexpr std::uint8_t kAccelAlt = 0x10;

struct AcceleratorEntry {
    std::uint8_t flags = kAccelVirtKey;
    std::uint16_t key = 0; // virtual-key code with kAccelVirtKey, else a character code
    std::uint16_t command = 0;
    bool operator==(const AcceleratorEntry&) const = default;
};

struct AcceleratorTable {
    std::vector<AcceleratorEntry> entries;
    bool operator==(const AcceleratorTable&) const = default;
};

struct ToolbarTemplate {
    std::int32_t buttonWidth = 16;
    std::int32_t buttonHeight = 15;
    std::uint32_t bitmapId = 0;         // the button strip; by convention the toolbar's own id
    std::vector<std::uint32_t> buttons; // command ids in order; 0 = separator
    bool operator==(const ToolbarTemplate&) const = default;
};

// One picture of a cursor or icon: a packed DIB and its 1-bpp transparency mask (set bit = transparent),
// a packed DIB of the same size; an empty mask means fully opaque.
struct IconImage {
    std::vector<std::uint8_t> image;
    std::vector<std::uint8_t> mask;
    bool operator==(const IconImage&) const = default;
};

struct CursorData {
    std::int32_t hotspotX = 0, hotspotY = 0;
    IconImage picture;
    bool operator==(const CursorData&) const = default;
};

struct IconData {
    std::vector<IconImage> images; // e.g. 32x32 and 16x16
    bool operator==(const IconData&) const = default;
};

std::vector<std::uint8_t> EncodeDialog(const DialogTemplate& dialog);
std::optional<DialogTemplate> DecodeDialog(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeMenu(const MenuTemplate& menu);
std::optional<MenuTemplate> DecodeMenu(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeAccelerators(const AcceleratorTable& table);
std::optional<AcceleratorTable> DecodeAccelerators(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeToolbar(const ToolbarTemplate& toolbar);
std::optional<ToolbarTemplate> DecodeToolbar(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeCursor(const CursorData& cursor);
std::optional<CursorData> DecodeCursor(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeIcon(const IconData& icon);
std::optional<IconData> DecodeIcon(std::span<const std::uint8_t> bytes);

// ---------------------------------------------------------------------------------------------------------
// Packed DIBs: BITMAPINFOHEADER (40 bytes), colour table (or three BI_BITFIELDS masks), bits. No file header.

struct DibInfo {
    std::int32_t width = 0;
    std::int32_t height = 0; // absolute value
    bool topDown = false;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0; // 0 BI_RGB, 3 BI_BITFIELDS
    std::uint32_t colourCount = 0; // entries of the colour table
    std::size_t bitsOffset = 0;    // from the start of the packed DIB
    std::size_t stride = 0;        // bytes per row, 4-byte aligned
};

// Checks a packed DIB: header size 40, planes 1, a supported depth (1, 4, 8, 16, 24, 32) and compression
// (BI_RGB; BI_BITFIELDS at 16 and 32), sane dimensions, colour table and every row inside the bytes.
std::optional<DibInfo> ParsePackedDib(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

// The colour of one pixel as 0x00RRGGBB; the DIB must have passed ParsePackedDib. Rows count from the top.
std::uint32_t DibPixel(std::span<const std::uint8_t> dib, const DibInfo& info, std::int32_t x,
                       std::int32_t y);

// A 1-bpp packed DIB of the given size (black and white colour table), every bit set where `transparent`
// says so; rows from the top.
std::vector<std::uint8_t> MakeMaskDib(std::int32_t width, std::int32_t height,
                                      const std::vector<bool>& transparent);

// ---------------------------------------------------------------------------------------------------------
// The pack container.

struct PackEntry {
    ResourceType type{};
    std::uint32_t id = 0;
    std::uint32_t offset = 0; // from the start of the file
    std::uint32_t size = 0;
};

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Writes the checksums of a pack for its bytes as they stand: each entry's and the directory's in the check
// table (when the header names one that follows the directory), then the header's CRC-32 of everything after
// the header. The pack writer ends with it; tests that change a pack by hand use it to reach the checks behind
// the checksums.
void SealPack(std::vector<std::uint8_t>& pack);

// Collects resources and lays them out as a pack. Adding a (type, id) twice is refused.
class PackWriter {
public:
    bool Add(ResourceType type, std::uint32_t id, std::vector<std::uint8_t> data);
    bool Contains(ResourceType type, std::uint32_t id) const;
    std::size_t Count() const { return m_items.size(); }
    std::vector<std::uint8_t> Build() const;

private:
    struct Item {
        ResourceType type;
        std::uint32_t id;
        std::vector<std::uint8_t> data;
    };
    std::vector<Item> m_items;
};

// A parsed pack over bytes that the caller keeps alive.
//
// Parse checks the whole pack: header, checksums, every directory entry (type known, sorted and unique, data
// inside the file) and every typed entry decoded once, so that a pack accepted there hands out nothing
// malformed later. The packer and the tools use it.
//
// ParseDirectory is the loader's opening: for a pack with a check table it reads only the first
// OpeningSize() bytes (header, directory, check table) and checks those; each entry is then checked by
// CheckEntry (its checksum and its decoding) before its first use, so a damaged resource is refused on its
// own and the rest of the pack stays usable. A pack without a check table (1.0) is checked whole, as Parse.
class PackView {
public:
    static std::optional<PackView> Parse(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
    static std::optional<PackView> ParseDirectory(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
    // How many leading bytes of a file of fileSize bytes ParseDirectory reads, from its first kPackHeaderSize
    // bytes (fewer: fileSize): the header, directory and check table, or the whole file.
    static std::size_t OpeningSize(std::span<const std::uint8_t> header, std::size_t fileSize);

    // False when the entries were checked at the opening (CheckEntry has nothing left to do).
    bool ChecksEntriesOnUse() const { return m_checkOnUse; }
    // The checks of one entry of this view (its checksum, then its decoding when typed); why says what failed.
    bool CheckEntry(const PackEntry& entry, std::string* why = nullptr) const;

    const PackEntry* Find(ResourceType type, std::uint32_t id) const;
    std::span<const std::uint8_t> Data(const PackEntry& entry) const;
    const std::vector<PackEntry>& Entries() const { return m_entries; }

private:
    static std::optional<PackView> ParseChecked(std::span<const std::uint8_t> bytes, std::string* why,
                                                bool whole);

    std::span<const std::uint8_t> m_bytes;
    std::vector<PackEntry> m_entries;
    std::span<const std::uint8_t> m_checksums; // the check table's entry checksums; empty without one
    bool m_checkOnUse = false;
};

bool IsKnownResourceType(std::uint16_t type);

} // namespace platform

// CDib: one device-independent bitmap (info header, colour table, bits) drawn stretched with SRCAND. Printing
// hands it a packed bitmap from the resource library; the first draw copies the bitmap into a mapped block of
// its own laid out as a bitmap file, so later draws no longer depend on the memory it was given.
// Everything read from memory or a file is checked against the bytes that are really there.
#pragma once

#include "common/controls/MessageSink.h"

#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <vector>

class CDC;
class CFile;
class CArchive;

namespace fbd {

// Message ids of the bitmap's failures (string table of the resource library).
inline constexpr UINT IDS_DIB_ALLOT_ERROR = 62269; // "AllotDibMemory error"
inline constexpr UINT IDS_DIB_READ_ERROR = 62272;  // "Read error"
inline constexpr UINT IDS_DIB_WRITE_ERROR = 62274; // "write error"

class CDib : public CObject {
    DECLARE_SERIAL(CDib)
public:
    // A rectangle given by corner and size, as the stretch call takes it.
    struct Area {
        int x = 0, y = 0, cx = 0, cy = 0;
    };

    CDib();
    ~CDib() override;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Takes a packed bitmap (info header, colour table, bits) without copying it. With nSize the bitmap must
    // lie within nSize bytes; without it the memory is trusted (resource data the program wrote itself).
    BOOL LoadFromMemory(const void* pPackedDib);
    BOOL LoadFromMemory(const void* pPackedDib, std::size_t nSize);
    int SelectPaletteInto(CDC* pDC);
    BOOL Draw(CDC* pDC);
    BOOL BuildPalette();
    void ColourCountFromBits(int nBitCount);
    void ComputeSizes();
    void Clear();
    void ReleaseMappedBlock();
    BOOL CopyToMappedBlock();
    BOOL ReadBitmapFile(CFile* pFile);
    BOOL WriteBitmapFile(CFile* pFile);
    void Serialize(CArchive& ar) override;

    BOOL IsEmpty() const { return m_pInfoHeader == nullptr; }
    // True while the bitmap still lies in memory that was handed to LoadFromMemory.
    BOOL UsesHandedMemory() const {
        return m_pInfoHeader != nullptr && m_pMapView == nullptr && m_own.empty();
    }

    BYTE* m_pBits = nullptr;
    BITMAPINFOHEADER* m_pInfoHeader = nullptr;
    BYTE* m_pColourTable = nullptr;
    int m_nImageSize = 0;
    int m_nColours = 0;
    HANDLE m_hMapping = nullptr;
    void* m_pMapView = nullptr; // the block holds a bitmap file image from its third byte on

    HPALETTE m_hPalette = nullptr;
    Area m_rcDest;
    Area m_rcSrc;

    // Where the holder reports a read, write or allocation failure (null: the program's default sink).
    IMessageSink* m_pMessageSink = nullptr;

private:
    // Shows a message of the string table through m_pMessageSink.
    void Report(UINT nID);
    // Header and bits read from a file (ReadBitmapFile); the bitmap handed in from memory is never owned.
    std::vector<BYTE> m_own;
    std::vector<BYTE> m_ownBits;
};

} // namespace fbd

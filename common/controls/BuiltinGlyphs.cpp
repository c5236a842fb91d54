// The relay's built-in LCD characters and the font file's patterns.
#include "common/controls/BuiltinGlyphs.h"

#include "platform/core/Exception.h"

#include <cstring>

// Zero-initialised, so until LoadBuiltinGlyphs builds it every entry is a blank pattern.
BYTE g_builtinGlyphs[kBuiltinGlyphs][kGlyphBytes] = {};

namespace {

// The built-in characters, 16 a row, as GB2312 pairs:
// 0 置远端控制日一二三四五六七八九十   1 梯形图功能块运行停止清除程序读入
// 2 记忆卡设中时间密码选择语言第文背   3 光简体是否无偏定保持实钟版本增益
// 4 德拉维克多重输模拟量空存储器出参 (the maker's name first; "PELLAM": 告警通讯多重输模拟量空存储器出参)
// 5 数写系统方错误告警通讯寄滤波扫描
constexpr BYTE kBuiltinRows[6][32] = {
    {0xd6, 0xc3, 0xd4, 0xb6, 0xb6, 0xcb, 0xbf, 0xd8, 0xd6, 0xc6, 0xc8, 0xd5, 0xd2, 0xbb, 0xb6, 0xfe,
     0xc8, 0xfd, 0xcb, 0xc4, 0xce, 0xe5, 0xc1, 0xf9, 0xc6, 0xdf, 0xb0, 0xcb, 0xbe, 0xc5, 0xca, 0xae},
    {0xcc, 0xdd, 0xd0, 0xce, 0xcd, 0xbc, 0xb9, 0xa6, 0xc4, 0xdc, 0xbf, 0xe9, 0xd4, 0xcb, 0xd0, 0xd0,
     0xcd, 0xa3, 0xd6, 0xb9, 0xc7, 0xe5, 0xb3, 0xfd, 0xb3, 0xcc, 0xd0, 0xf2, 0xb6, 0xc1, 0xc8, 0xeb},
    {0xbc, 0xc7, 0xd2, 0xe4, 0xbf, 0xa8, 0xc9, 0xe8, 0xd6, 0xd0, 0xca, 0xb1, 0xbc, 0xe4, 0xc3, 0xdc,
     0xc2, 0xeb, 0xd1, 0xa1, 0xd4, 0xf1, 0xd3, 0xef, 0xd1, 0xd4, 0xb5, 0xda, 0xce, 0xc4, 0xb1, 0xb3},
    {0xb9, 0xe2, 0xbc, 0xf2, 0xcc, 0xe5, 0xca, 0xc7, 0xb7, 0xf1, 0xce, 0xde, 0xc6, 0xab, 0xb6, 0xa8,
     0xb1, 0xa3, 0xb3, 0xd6, 0xca, 0xb5, 0xd6, 0xd3, 0xb0, 0xe6, 0xb1, 0xbe, 0xd4, 0xf6, 0xd2, 0xe6},
    {0xb5, 0xc2, 0xc0, 0xad, 0xce, 0xac, 0xbf, 0xcb, 0xb6, 0xe0, 0xd6, 0xd8, 0xca, 0xe4, 0xc4, 0xa3,
     0xc4, 0xe2, 0xc1, 0xbf, 0xbf, 0xd5, 0xb4, 0xe6, 0xb4, 0xa2, 0xc6, 0xf7, 0xb3, 0xf6, 0xb2, 0xce},
    {0xca, 0xfd, 0xd0, 0xb4, 0xcf, 0xb5, 0xcd, 0xb3, 0xb7, 0xbd, 0xb4, 0xed, 0xce, 0xf3, 0xb8, 0xe6,
     0xbe, 0xaf, 0xcd, 0xa8, 0xd1, 0xb6, 0xbc, 0xc4, 0xc2, 0xcb, 0xb2, 0xa8, 0xc9, 0xa8, 0xc3, 0xe8},
};
// The first four characters of row 4 for the brand "PELLAM": 告警通讯.
constexpr BYTE kPellamName[8] = {0xb8, 0xe6, 0xbe, 0xaf, 0xcd, 0xa8, 0xd1, 0xb6};

// The number of cells the offset arithmetic covers: 94 lead bytes by 94 trail bytes, each from
// 0xA1 to 0xFE.
constexpr long long kFontGlyphs = 94LL * 94LL;

// The brand word the table was built for; empty until it is built.
bool g_bBuilt = false;
// Compared with the brand word of each call, so the table is built again only when the word
// changes.
CString g_strBuiltFor;

} // namespace

long long FontGlyphOffset(BYTE hi, BYTE lo) {
    if (hi < 0xA1 || hi > 0xFE || lo < 0xA1 || lo > 0xFE)
        return -1;
    // The cell index runs row by row: hi 0xA2 and lo 0xA3 give 1 * 94 + 2 = 96, so the byte offset
    // is 96 * kGlyphBytes.
    long long n = (long long)(hi - 0xA1) * 94 + (lo - 0xA1);
    return n < kFontGlyphs ? n * kGlyphBytes : -1;
}

bool ReadFontGlyph(CFile* pFontFile, long long nOffset, BYTE* pGlyph) {
    if (!pFontFile || !pFontFile->IsOpen() || nOffset < 0)
        return false;
    try {
        // The length is checked before seeking, so a short file gives false instead of a partial
        // pattern.
        if ((ULONGLONG)nOffset + kGlyphBytes > pFontFile->GetLength())
            return false;
        pFontFile->Seek(nOffset, CFile::begin);
        BYTE buffer[kGlyphBytes];
        UINT nRead = 0;
        // Read may return fewer bytes than asked for; the loop keeps reading and gives up on a
        // zero-byte read.
        while (nRead < (UINT)kGlyphBytes) {
            UINT n = pFontFile->Read(buffer + nRead, (UINT)kGlyphBytes - nRead);
            if (n == 0)
                return false;
            nRead += n;
        }
        // The pattern is copied only once all of it is in the local buffer, so every failure
        // leaves pGlyph as it was.
        std::memcpy(pGlyph, buffer, kGlyphBytes);
        return true;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

void BuiltinGlyphChar(int n, const CString& strBrandWord, BYTE& hi, BYTE& lo) {
    hi = lo = 0;
    if (n < 0 || n >= kBuiltinGlyphs)
        return;
    int r = n / 16, c = n % 16;
    const BYTE* pair = &kBuiltinRows[r][c * 2];
    // Only the first four cells of row 4 change with the brand word. n = 66 gives r = 4, c = 2 and
    // reads kPellamName[4..5], while n = 70 (c = 6) always reads the row table.
    if (r == 4 && c < 4 && strBrandWord == "PELLAM")
        pair = &kPellamName[c * 2];
    hi = pair[0];
    lo = pair[1];
}

void LoadBuiltinGlyphs(CFile* pFontFile, const CString& strBrandWord) {
    // Without a font file the flags stay unset, so a later call with a file still builds the
    // table.
    if (pFontFile == nullptr || (g_bBuilt && g_strBuiltFor == strBrandWord))
        return;
    for (int n = 0; n < kBuiltinGlyphs; ++n) {
        BYTE hi, lo;
        BuiltinGlyphChar(n, strBrandWord, hi, lo);
        // A character outside the GB2312 ranges gives offset -1, which ReadFontGlyph refuses, so
        // that entry is blanked like any unreadable pattern.
        if (!ReadFontGlyph(pFontFile, FontGlyphOffset(hi, lo), g_builtinGlyphs[n]))
            std::memset(g_builtinGlyphs[n], 0, kGlyphBytes);
    }
    g_bBuilt = true;
    g_strBuiltFor = strBrandWord;
}

CFile* OpenFontFile(const CString& strProgramDir) {
    // The caller owns the returned file; on failure it is deleted here so nothing is left open.
    auto* pFile = new CFile;
    if (!pFile->OpenDataFile(strProgramDir + "\\CHS16.FON", kMaxFontFileBytes)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

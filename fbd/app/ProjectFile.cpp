// The .gfb project file in its current layout: header, settings, user glyphs, comments, blocks field by
// field, links, pins, and the version-gated sections behind them. Writer and reader share one description of
// each block record (XferBlockFields), so the two cannot drift apart. The reader trusts nothing: every count
// is checked against the bytes left before anything is read for it, every index against its table, and a read
// that fails leaves the open project untouched because it only ever fills fresh objects.
#include "fbd/app/DocData.h"

#include "common/app/Brands.h"
#include "fbd/app/Globals.h"
#include "fbd/app/ProjectLimits.h"
#include "fbd/program/TextHelpers.h"
#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <typeinfo>

namespace fbd {

namespace {

// Smallest file size of one record of each table, for the check of a count against the bytes left.
constexpr int kMinCommentBytes = 8 + 1 + 16 + 12 + 4;
constexpr int kMinBlockBytes = 16 + 8 + 1 + 1;
constexpr int kMinLinkBytes = 1 + 4 + 1 + 4 + 4 * 8;
constexpr int kMinPinBytes = 4 + 1 + 1 + 1 + 4 + 4 + 8 + 4 + 4;
// No block kind has more pins than this; a larger count in a file is damage.
constexpr int kMaxPinCount = 64;
constexpr int kLinkPoints = 4;
constexpr int kCalibrationChannelsPerSection = 4;

[[noreturn]] void Refuse() {
    AfxThrowArchiveException(CArchiveException::badIndex);
}

int ReadInt(CArchive& ar) {
    int n;
    ar >> n;
    return n;
}

void CheckCount(CArchive& ar, int nCount, int nMinBytes, int nMaxCount) {
    if (nCount < 0 || nCount > nMaxCount || (ULONGLONG)nCount * (ULONGLONG)nMinBytes > ar.GetBytesLeft())
        Refuse();
}

CPoint ReadSheetPoint(CArchive& ar) {
    CPoint pt;
    ar >> pt;
    if (!IsSheetPoint(pt))
        Refuse();
    return pt;
}

// Word i of the table of 40 words after the pages-across word: the analog outputs' mode table (0-38), the
// panel menu mask (39).
int& StoredTableWord(CFbdProgramData& view, int i) {
    return i < kAqModeEntries ? view.m_aqModes[i] : view.m_nMenuHideMask;
}

void ReadExactly(CArchive& ar, void* p, UINT n) {
    if (ar.Read(p, n) != n)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void WriteFixedText(CArchive& ar, const CString& s) {
    BYTE field[kTitleFieldBytes] = {};
    std::memcpy(field, s.GetString(), (size_t)std::min(s.GetLength(), kTitleFieldBytes));
    ar.Write(field, kTitleFieldBytes);
}

CString ReadFixedText(CArchive& ar) {
    char field[kTitleFieldBytes];
    ReadExactly(ar, field, kTitleFieldBytes);
    size_t n = 0;
    while (n < (size_t)kTitleFieldBytes && field[n] != 0)
        ++n;
    return CString(field, (int)n);
}

void SaveCalibration(CArchive& ar, CFbdProgramData& view, int nFirst) {
    for (int i = nFirst; i < nFirst + kCalibrationChannelsPerSection; ++i)
        ar << view.m_analogGain[i] << view.m_analogOffset[i] << view.m_analogOffsetPos[i];
}

void LoadCalibration(CArchive& ar, CFbdProgramData& view, int nFirst) {
    for (int i = nFirst; i < nFirst + kCalibrationChannelsPerSection; ++i)
        ar >> view.m_analogGain[i] >> view.m_analogOffset[i] >> view.m_analogOffsetPos[i];
}

bool InPageRange(int n, int nMax) {
    return n >= 1 && n <= nMax;
}

// One transfer direction over the fields of a record: storing writes them, loading reads them.
struct Xfer {
    CArchive& ar;
    bool store;

    void operator()(int& v) {
        if (store)
            ar << v;
        else
            ar >> v;
    }
    void operator()(float& v) {
        if (store)
            ar << v;
        else
            ar >> v;
    }
    void operator()(CString& v) {
        if (store)
            ar << v;
        else
            ar >> v;
    }
    void Byte(char& c) {
        BYTE b = (BYTE)c;
        if (store)
            ar << b;
        else {
            ar >> b;
            c = (char)b;
        }
    }
    template <size_t N> void Ints(int (&a)[N]) {
        for (int& v : a)
            (*this)(v);
    }
};

bool SameClass(const CItemBase& a, const CItemBase& b) {
    return typeid(a) == typeid(b);
}

// A block a project file can hold: its type code has a class and the object is of that class. Any other
// block would be written without the fields of its type (or with those of another), a record no reader
// can take.
bool IsWritableBlock(const CItemBase* p) {
    if (p == nullptr)
        return false;
    const BlockKind* kind = FindBlockKind(p->m_nType);
    std::unique_ptr<CItemBase> probe(kind ? kind->create() : nullptr);
    return probe && SameClass(*probe, *p);
}

template <class T> T& As(CItemBase& b) {
    return static_cast<T&>(b);
}

// The fields of a block record after its common part, in file order, for the current layout. pVersion is the
// file's version when loading; storing writes every field.
void XferBlockFields(Xfer& x, CItemBase& b, const ProjectVersion* pVersion) {
    auto gate = [&](bool (ProjectVersion::*test)() const) {
        return pVersion == nullptr || (pVersion->*test)();
    };
    switch (b.m_nType) {
        case 3:
            x(As<CAinput>(b).m_fValue);
            break;
        case 4:
            x(As<CHSInput>(b).m_nInputValue);
            break;
        case 10: {
            CHMI& h = As<CHMI>(b);
            x(h.m_nParam);
            int nCells = gate(&ProjectVersion::HasHmiFourthLine) ? kHmiCells : 48;
            for (int k = 0; k < nCells; ++k) {
                x.Byte(h.m_screen[k]);
                x(h.m_nCellGlyph[k]);
            }
            break;
        }
        case 11: {
            CPWM& p = As<CPWM>(b);
            if (gate(&ProjectVersion::HasPwmModes)) {
                x(p.m_nMode);
                x(p.m_nOutput);
                x(p.m_nPwmIndex);
                x.Ints(p.m_nWidthSource);
                x.Ints(p.m_nPeriodSource);
            }
            x.Ints(p.m_nWidth);
            x.Ints(p.m_nPeriod);
            break;
        }
        case 12:
            x.Ints(As<CShift>(b).m_nParam);
            break;
        case 13: {
            int* p = As<CLink>(b).m_nParam;
            for (int i : {0, 1, 2, 5, 4, 3})
                x(p[i]);
            break;
        }
        case 20: {
            CTimer& t = As<CTimer>(b);
            x(t.m_nMode);
            x(t.m_nTimeBase1);
            x(t.m_nTimeBase2);
            x(t.m_fPreset1);
            x(t.m_fPreset2);
            x(t.m_nTimerNo);
            x(t.m_nTimerNo2);
            break;
        }
        case 21: {
            CCounter& c = As<CCounter>(b);
            x(c.m_nMode);
            x(c.m_nPreset);
            x(c.m_nUpper);
            x(c.m_nLower);
            x(c.m_fFixedTime);
            x(c.m_nCounterNo);
            break;
        }
        case 22: {
            CRTC& r = As<CRTC>(b);
            x(r.m_nMode);
            x(r.m_nOnWeekday);
            x(r.m_nOffWeekday);
            x(r.m_nOffMinute);
            x(r.m_nOffHour);
            x(r.m_nOnMinute);
            x(r.m_nOnHour);
            x(r.m_nOffDay);
            x(r.m_nOffMonth);
            x(r.m_strOffYear);
            x(r.m_nOnDay);
            x(r.m_nOnMonth);
            x(r.m_strOnYear);
            x(r.m_nRtcNo);
            break;
        }
        case 23: {
            CAnalogCompare& c = As<CAnalogCompare>(b);
            x(c.m_nMode);
            x(c.m_fRefValue);
            x(c.m_nParam);
            x(c.m_nBlockNo);
            if (gate(&ProjectVersion::HasComparePreValues)) {
                x(c.m_fPreValue1);
                x(c.m_fPreValue2);
            }
            break;
        }
        case 33:
            x(As<CV>(b).m_fValue);
            break;
        case 36:
            x(As<CSplitBlock>(b).m_nMode);
            break;
        case 37:
            x(As<CAT>(b).m_nParam);
            break;
        case 38:
            x(As<CAQ>(b).m_nParam);
            break;
        case 39: {
            CDR& d = As<CDR>(b);
            x(d.m_nValue);
            x(d.m_nCurValue);
            x(d.m_nDrNo);
            x(d.m_nPreset);
            break;
        }
        case 50: {
            CArithBlock& a = As<CArithBlock>(b);
            x(a.m_nBlockNo);
            x(a.m_nPreValue1);
            x(a.m_nPreValue2);
            x(a.m_nPreValue3);
            x(a.m_nCurValue);
            break;
        }
        case 51: {
            CArithBlock& a = As<CArithBlock>(b);
            x(a.m_nCurValue);
            x(a.m_nBlockNo);
            x(a.m_nPreValue1);
            x(a.m_nPreValue2);
            x(a.m_nPreValue3);
            break;
        }
        case 52: {
            CPID& p = As<CPID>(b);
            x(p.m_nSV);
            x(p.m_nTs);
            x(p.m_nKp);
            x(p.m_nParam);
            x(p.m_nBlockNo);
            x(p.m_nTi);
            x(p.m_nTd);
            x(p.m_nCurValue);
            x(p.m_nPV);
            break;
        }
        case 53: {
            CMX& m = As<CMX>(b);
            x(m.m_nExtra1);
            x(m.m_nCurValue);
            x(m.m_nMxNo);
            x(m.m_nExtra2);
            x.Ints(m.m_nPreset);
            break;
        }
        case 54: {
            CAR& r = As<CAR>(b);
            if (gate(&ProjectVersion::HasRampMode))
                x(r.m_nMode);
            x(r.m_fRatio);
            x(r.m_nBlockNo);
            x(r.m_nCurValue);
            x(r.m_nLevel[0]);
            x(r.m_nLevel[1]);
            x(r.m_nLevel[2]);
            x(r.m_nOffset);
            x(r.m_nParam);
            x(r.m_nRate);
            x(r.m_nLevel[3]);
            break;
        }
        case 57: {
            CMU& m = As<CMU>(b);
            x(m.m_nMuNo);
            x(m.m_nMode);
            x(m.m_nSlaveId);
            x(m.m_nDataDr);
            x(m.m_nDataConst);
            x(m.m_nDr2);
            break;
        }
        case 58:
            x(As<CBoolean>(b).m_nTruthMask);
            break;
        default:
            break; // the simple kinds carry nothing more
    }
}

// The fields of an old record (version 2.5 and below) after its common part; the HMI block is converted by
// LoadOldHmi.
void LoadOldBlockFields(CArchive& ar, CItemBase& b, const ProjectVersion& version) {
    Xfer x{ar, false};
    switch (b.m_nType) {
        case 11: {
            CPWM& p = As<CPWM>(b);
            x.Ints(p.m_nWidth);
            x.Ints(p.m_nPeriod);
            break;
        }
        case 12: {
            CShift& s = As<CShift>(b);
            x(s.m_nParam[0]);
            x(s.m_nParam[1]);
            break;
        }
        case 23: {
            CAnalogCompare& c = As<CAnalogCompare>(b);
            x(c.m_nMode);
            x(c.m_fRefValue);
            x(c.m_nParam);
            x(c.m_nBlockNo);
            break;
        }
        case 37:
        case 38:
            break;
        case 39:
            x(As<CDR>(b).m_nPreset);
            break;
        case 50:
        case 51: {
            CArithBlock& a = As<CArithBlock>(b);
            x(a.m_nPreValue1);
            x(a.m_nPreValue2);
            x(a.m_nPreValue3);
            break;
        }
        case 52: {
            CPID& p = As<CPID>(b);
            x(p.m_nSV);
            x(p.m_nPV);
            x(p.m_nTs);
            x(p.m_nKp);
            x(p.m_nTi);
            x(p.m_nTd);
            x(p.m_nParam);
            break;
        }
        case 53:
            x.Ints(As<CMX>(b).m_nPreset);
            break;
        case 54: {
            CAR& r = As<CAR>(b);
            x.Ints(r.m_nLevel);
            x(r.m_nRate);
            x(r.m_fRatio);
            x(r.m_nOffset);
            break;
        }
        default: {
            // 3, 4, 13, 20, 21, 22, 33, 36 and the simple kinds: as the current record (none is gated).
            XferBlockFields(x, b, &version);
            break;
        }
    }
}

void SetCell(CHMI& h, int nCell, char c, int nGlyph) {
    h.m_screen[nCell] = c;
    h.m_nCellGlyph[nCell] = nGlyph;
}

// Old HMI screens have lines of 12 cells; their field items get the extra digit of the 16-cell layout.
void LoadOldHmi(CArchive& ar, CHMI& h) {
    for (int k = 0; k < kHmiCells; ++k)
        SetCell(h, k, ' ', kGlyphBlank);
    ar >> h.m_nParam;
    constexpr int kOldCells = 12;
    constexpr int kGlyphZero = 295; // '0'
    constexpr int kGlyphHash = 282; // '#'
    for (int nLine = 0; nLine < 4; ++nLine) {
        char wc[kOldCells];
        int wg[kOldCells];
        for (int k = 0; k < kOldCells; ++k) {
            BYTE b;
            ar >> b >> wg[k];
            wc[k] = (char)b;
        }
        char* c = h.m_screen + 16 * nLine;
        int* g = h.m_nCellGlyph + 16 * nLine;
        auto moveRight = [&](int nFrom) { // cells nFrom..14 one place right; cell 15's content is lost
            for (int j = 14; j >= nFrom; --j) {
                c[j + 1] = c[j];
                g[j + 1] = g[j];
            }
        };
        if (wc[0] == (char)0xF1 || wc[0] == (char)0xF0) {
            c[0] = wc[0], g[0] = wg[0];
            c[1] = wc[1], g[1] = wg[1];
            c[2] = '0', g[2] = kGlyphZero;
            for (int k = 2; k < kOldCells; ++k)
                c[k + 1] = wc[k], g[k + 1] = wg[k];
            continue;
        }
        for (int k = 0; k < kOldCells; ++k)
            c[k] = wc[k], g[k] = wg[k];
        for (int k = 0; k + 1 < kOldCells; ++k) {
            if (wc[k] != (char)0xF2)
                continue;
            switch (wc[k + 1]) {
                case 'T':
                case 'C':
                    c[k + 3] = c[k + 2], g[k + 3] = g[k + 2];
                    c[k + 2] = '0', g[k + 2] = kGlyphZero;
                    break;
                case 'A':
                    moveRight(k + 3);
                    c[k + 3] = c[k + 2], g[k + 3] = g[k + 2];
                    c[k + 2] = '0', g[k + 2] = kGlyphZero;
                    c[k + 4] = '#', g[k + 4] = kGlyphHash;
                    break;
                case 'I':
                case 'M':
                case 'X':
                case 'Z':
                    moveRight(k + 2);
                    c[k + 2] = '0', g[k + 2] = kGlyphZero;
                    break;
                default:
                    break;
            }
        }
    }
}

// The copies a read block makes into the view's tables, each index checked against its table.
void ApplyBlockToView(CItemBase& b, CFbdProgramData& view) {
    const CString& strSymbol = b.m_strSymbol;
    int n = SymbolOperandNumber(strSymbol);
    switch (static_cast<BlockType>(b.m_nType)) {
        case BlockType::AnalogInput:
            if (n >= 0 && n < kValueTableSize)
                view.m_analogValues[n] = As<CAinput>(b).m_fValue;
            break;
        case BlockType::AnalogValue:
            if (n >= 0 && n < kValueTableSize)
                view.m_vValues[n] = As<CV>(b).m_fValue;
            break;
        case BlockType::HsInput: {
            int d = strSymbol.IsEmpty() ? 0 : std::atoi(strSymbol.Right(1));
            if (d == 1 || d == 2)
                view.m_nHsiModes[d - 1] = As<CHSInput>(b).m_nInputValue;
            break;
        }
        default:
            break;
    }
}

// The file keeps a channel's simulated input value in the channel's Ai block only. A channel whose V block
// stands without one gets back the value its stored V value was made from, (V - offset) / gain, so the sheet
// shows the V value that was saved and the V dialog opens on its input value. A gain of 0 leaves nothing to
// take back: the channel keeps 0. The sheet keeps what it shows (CV::Draw); a V value the dialog or the sheet
// made (offset + value x gain, in floats) comes back from this quotient to the last bit, so opening alone
// changes nothing a save writes.
void ChannelValuesFromVBlocks(CFbdProgramData& view) {
    bool hasAi[kAnalogChannels + 1] = {};
    for (const CItemBase* p : view.m_blockList.m_blocks)
        if (p != nullptr && IsType(p->m_nType, BlockType::AnalogInput))
            if (const int n = SymbolOperandNumber(p->m_strSymbol); n >= 1 && n <= kAnalogChannels)
                hasAi[n] = true;
    for (const CItemBase* p : view.m_blockList.m_blocks) {
        if (p == nullptr || !IsType(p->m_nType, BlockType::AnalogValue))
            continue;
        const int n = SymbolOperandNumber(p->m_strSymbol);
        if (n < 1 || n > kAnalogChannels || hasAi[n] || view.m_analogGain[n - 1] == 0)
            continue;
        const float v = static_cast<const CV*>(p)->m_fValue;
        view.m_analogValues[n] = (v - (float)view.m_analogOffset[n - 1]) / (float)view.m_analogGain[n - 1];
    }
}

// After the cells of a current HMI record: a parameter above 1 becomes 0, and a line that starts with the
// field item 0xF2 'T' has a blank sixth cell.
void FixHmi(CHMI& h) {
    if (h.m_nParam > 1)
        h.m_nParam = 0;
    for (int nLine = 0; nLine < 4; ++nLine) {
        int nFirst = 16 * nLine;
        if (h.m_screen[nFirst] == (char)0xF2 && h.m_screen[nFirst + 1] == 'T')
            SetCell(h, nFirst + 5, ' ', kGlyphBlank);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Versions and messages

double HeaderVersion(const CString& strHeader) {
    int nColon = strHeader.Find(':');
    return std::atof(nColon < 0 ? (const char*)strHeader : (const char*)strHeader + nColon + 1);
}

ProjectVersion::ProjectVersion(const CString& strHeader)
    : f((float)HeaderVersion(strHeader)), d(HeaderVersion(strHeader)), bUlvo(strHeader == "Ulvo Ver:0.1") {
    CString strUlvo;
    if (strUlvo.LoadString(IDS_ULVO_HEADER))
        bUlvo = strHeader == strUlvo;
}

CString UnstorableGlyphsMessage(const std::vector<int>& glyphs) {
    if (glyphs.empty())
        return CString();
    CString strList;
    for (size_t i = 0; i < glyphs.size(); ++i)
        strList.AppendFormat(i == 0 ? "%d" : ", %d", glyphs[i]);
    CString s;
    s.Format("The project file keeps the user characters 1 to 40 only.\nThese characters were not saved "
             "with it:\n%s",
             (const char*)strList);
    return s;
}

CString ProjectReadMessage(ProjectReadStatus status) {
    CString s;
    switch (status) {
        case ProjectReadStatus::Ok:
            break;
        case ProjectReadStatus::TypeError:
            s.LoadString(IDS_TYPE_ERROR);
            break;
        case ProjectReadStatus::ModelFilesMissing:
            s.LoadString(IDS_MISSING_FILES);
            break;
        case ProjectReadStatus::Damaged:
            s = "This file is damaged or is not an FBD project file.\nIt was not opened.";
            break;
    }
    return s;
}

// ---------------------------------------------------------------------------------------------------------------
// Writing

namespace {

// The bytes of a block's record as the file holds them: the common part, then the fields of its kind (only
// for a block the file can carry; another has its common part alone).
std::vector<BYTE> BlockRecordBytes(const CItemBase& block) {
    CItemBase& b = const_cast<CItemBase&>(block); // storing reads the fields only
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << b.m_nPage << b.m_nType << b.m_nPinCount << b.m_fScale << b.m_ptPos << b.m_strSymbol
           << b.m_strLabel << b.m_strText3;
        if (IsWritableBlock(&b)) {
            Xfer x{ar, true};
            XferBlockFields(x, b, nullptr);
        }
        ar.Close();
    }
    const BYTE* p = file.GetBufferPtr();
    return std::vector<BYTE>(p, p + (size_t)file.GetLength());
}

} // namespace

bool SameBlockValue(const CItemBase& a, const CItemBase& b) {
    if (&a == &b)
        return true;
    return typeid(a) == typeid(b) && BlockRecordBytes(a) == BlockRecordBytes(b);
}

bool ProgramBlockList::operator==(const ProgramBlockList& other) const {
    if (m_nCount != other.m_nCount || m_blocks.size() != other.m_blocks.size())
        return false;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const CItemBase* a = m_blocks[i];
        const CItemBase* b = other.m_blocks[i];
        if (a == nullptr || b == nullptr ? a != b : !SameBlockValue(*a, *b))
            return false;
    }
    return true;
}

int FirstUnwritableBlock(const CFbdProgramData& view) {
    for (int i = 0; i < view.m_blockList.Size(); ++i)
        if (!IsWritableBlock(view.m_blockList.m_blocks[(size_t)i]))
            return i;
    return -1;
}

CString UnwritableBlockMessage(const CFbdProgramData& view, int nBlock) {
    const CItemBase* p =
        nBlock >= 0 && nBlock < view.m_blockList.Size() ? view.m_blockList.m_blocks[(size_t)nBlock] : nullptr;
    CString s;
    if (p != nullptr)
        s.Format("The project was not saved: block \"%s\" (type %d) is damaged and cannot be written to a "
                 "project file.\nThe file was not changed.",
                 (const char*)p->m_strSymbol, p->m_nType);
    else
        s = "The project was not saved: a block of the diagram is damaged and cannot be written to a project "
            "file.\nThe file was not changed.";
    return s;
}

std::vector<int> CFbdDocData::SaveProject(CArchive& ar, CFbdProgramData& view) {
    // Nothing is written for a diagram that holds a block no file can carry: the caller reports it.
    if (FirstUnwritableBlock(view) >= 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    if (!m_strHeader.LoadString(IDS_PROJECT_HEADER))
        m_strHeader = kDefaultProjectHeader;
    int* sys = view.m_sysSettings;
    ar << m_strHeader;
    ar << view.m_nPassword << view.m_nPagesDown << sys[3] << sys[5] << sys[4] << m_nModelIndex << m_nStationId
       << sys[0] << sys[2];
    SaveCalibration(ar, view, 0);
    ar.Write(view.m_userGlyphs, kStoredUserGlyphs * kGlyphBytes);
    SaveComments(ar, view);
    SaveBlocks(ar, view);
    SaveLinks(ar, view);
    SavePins(ar, view);

    ProjectVersion version(m_strHeader);
    if (version.HasSection8()) {
        ar << sys[1];
        for (const CString& s : view.m_strTitleBlock)
            WriteFixedText(ar, s);
        ar << sys[6];
        SaveCalibration(ar, view, 4);
    }
    if (version.HasSection9()) {
        ar << (int)view.m_stimuli.size();
        for (const StimulusRecord& r : view.m_stimuli)
            StoreStimulus(ar, r);
        ar << view.m_nPagesAcross;
    }
    for (int i = 0; i < kStoredTableWords; ++i)
        ar << StoredTableWord(view, i);
    ar << view.m_nPanelLanguage << view.m_nPanelCharset;
    ar << view.m_relaySettings[0] << view.m_relaySettings[1] << view.m_bSignedValues;
    ar << m_bUseTyp2;
    ar << view.m_nDstMode;
    static const int kModeZeroRules[kDstValues] = {1, 2, 3, 4, 5};
    const int* rules = view.m_nDstMode == 0   ? kModeZeroRules
                       : view.m_nDstMode == 1 ? view.m_dstRules[0]
                       : view.m_nDstMode == 2 ? view.m_dstRules[1]
                                              : view.m_dstRules[2];
    for (int i = 0; i < kDstValues; ++i)
        ar << rules[i];
    ar << sys[8];
    return view.UnstorableUserGlyphs();
}

void CFbdDocData::SaveComments(CArchive& ar, CFbdProgramData& view) {
    int n = view.m_commentTable.Size();
    ar << n;
    for (int i = 0; i < n; ++i) {
        CommentRecord& c = view.m_commentTable.m_comments[(size_t)i];
        ar << c.m_ptPos << c.m_strText << c.m_rcText << c.m_nAfterFont[1] << c.m_nAfterFont[0] << c.m_nPage
           << c.m_fZoom;
    }
}

void CFbdDocData::SaveBlocks(CArchive& ar, CFbdProgramData& view) {
    int n = view.m_blockList.Size();
    ar << n;
    Xfer x{ar, true};
    for (int i = 0; i < n; ++i) {
        CItemBase* p = view.m_blockList.m_blocks[(size_t)i];
        // SaveProject has refused a diagram with such a block; a direct caller gets the same refusal.
        if (!IsWritableBlock(p))
            AfxThrowArchiveException(CArchiveException::genericException);
        ar << p->m_nPage << p->m_nType << p->m_nPinCount << p->m_fScale << p->m_ptPos << p->m_strSymbol
           << p->m_strLabel;
        XferBlockFields(x, *p, nullptr);
    }
}

void CFbdDocData::SaveLinks(CArchive& ar, CFbdProgramData& view) {
    int n = view.m_linkTable.Size();
    ar << n;
    for (int i = 0; i < n; ++i) {
        LinkRecord& l = view.m_linkTable.m_links[(size_t)i];
        ar << l.m_strTo << l.m_nToId << l.m_strFrom << l.m_nFromId;
        // Every link is routed with four bend points; one that has fewer repeats its last (or the origin).
        for (int k = 0; k < kLinkPoints; ++k) {
            CPoint pt(0, 0);
            if (!l.m_points.empty())
                pt = l.m_points[std::min((size_t)k, l.m_points.size() - 1)];
            ar << pt;
        }
    }
}

void CFbdDocData::SavePins(CArchive& ar, CFbdProgramData& view) {
    int n = view.m_pinTable.Size();
    ar << n;
    for (int i = 0; i < n; ++i) {
        PinRecord& p = view.m_pinTable.m_pins[(size_t)i];
        ar << p.m_nPinKind << p.m_strBlockSymbol << p.m_strPinNo << p.m_strConnection << p.m_bConnected
           << p.m_nPinId << p.m_ptPin << p.m_nLinkCount << p.m_nSourceId;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Reading

ProjectReadStatus CFbdDocData::ReadProject(CArchive& ar, CFbdProgramData& view) {
    CFbdDocData doc;
    doc.m_pMessageSink = m_pMessageSink; // the trial reports where this document would
    CFbdProgramData data;
    ProjectReadStatus status;
    try {
        status = doc.LoadWholeProject(ar, data);
    } catch (CUserException* e) {
        // The model files could not be read; the user has been told.
        e->Delete();
        return ProjectReadStatus::ModelFilesMissing;
    } catch (CException* e) {
        e->Delete();
        return ProjectReadStatus::Damaged;
    } catch (const std::bad_alloc&) {
        return ProjectReadStatus::Damaged;
    } catch (const std::out_of_range&) {
        return ProjectReadStatus::Damaged;
    }
    if (status != ProjectReadStatus::Ok)
        return status;
    doc.m_nModelCode = BuildModelCode((unsigned)doc.m_nModelIndex);
    AdoptProjectFrom(doc);
    view.SwapProjectData(data);
    return ProjectReadStatus::Ok;
}

ProjectReadStatus CFbdDocData::LoadWholeProject(CArchive& ar, CFbdProgramData& view) {
    int* sys = view.m_sysSettings;
    ar >> m_strHeader;
    ar >> view.m_nPassword >> view.m_nPagesDown >> sys[3] >> sys[5] >> sys[4] >> m_nModelIndex >>
        m_nStationId >> sys[0] >> sys[2];
    if (!InPageRange(view.m_nPagesDown, kMaxPagesDown))
        Refuse();
    m_nModelIndex = MapModelIndex(HeaderBrandWord(m_strHeader), m_nModelIndex);
    if (m_nModelIndex == -1) {
        m_bHeaderOk = 0;
        return ProjectReadStatus::TypeError;
    }
    if (ProjectVersion(m_strHeader).IsCurrentLayout()) {
        LoadProject(ar, view);
    } else {
        LoadProjectOld(ar, view);
        WidenBlockNumbers(view);
    }
    if (!ProgramSettingsInRange(view))
        Refuse();
    ChannelValuesFromVBlocks(view);
    return ProjectReadStatus::Ok;
}

void CFbdDocData::ReadProjectBody(CArchive& ar, CFbdProgramData& view, bool bOld) {
    LoadCalibration(ar, view, 0);
    ReadExactly(ar, view.m_userGlyphs, kStoredUserGlyphs * kGlyphBytes);
    if (!ReloadModelFiles())
        AfxThrowUserException();
    LoadComments(ar, view);
    if (bOld) {
        LoadBlocksOld(ar, view);
        LoadLinksOld(ar, view);
    } else {
        LoadBlocks(ar, view);
        LoadLinks(ar, view);
    }
    LoadPins(ar, view);
    if (ProjectVersion(m_strHeader).HasSection8())
        LoadSection8(ar, view);
}

void CFbdDocData::LoadProject(CArchive& ar, CFbdProgramData& view) {
    ReadProjectBody(ar, view, false);
    ProjectVersion version(m_strHeader);
    if (version.HasSection9()) {
        int n = ReadInt(ar);
        CheckCount(ar, n, kMinStimulusBytes, kMaxFileStimuli);
        StimulusRecord r;
        for (int i = 0; i < n; ++i) {
            LoadStimulus(ar, r);
            view.m_stimuli.push_back(r);
        }
        ar >> view.m_nPagesAcross;
        if (!InPageRange(view.m_nPagesAcross, kMaxPagesAcross))
            Refuse();
    }
    if (version.HasSection10()) {
        // The table of 40 words: the analog outputs' modes, then the panel menu mask (0, every entry shown,
        // in the files written before it was kept there). Files that end early here hold the two language
        // words where the table now stands.
        for (int i = 0; i < kStoredTableWords; ++i) {
            if (ar.GetBytesLeft() == 0) {
                view.m_nPanelLanguage = view.m_aqModes[0];
                view.m_nPanelCharset = view.m_aqModes[1];
                // Those words were the language pair, not modes: every output keeps the voltage mode 0.
                view.m_aqModes[0] = 0;
                view.m_aqModes[1] = 0;
                break;
            }
            ar >> StoredTableWord(view, i);
        }
    }
    LoadTrailingGroups(ar, view);
}

void CFbdDocData::LoadSection8(CArchive& ar, CFbdProgramData& view) {
    ar >> view.m_sysSettings[1];
    for (CString& s : view.m_strTitleBlock)
        s = ReadFixedText(ar);
    ar >> view.m_sysSettings[6];
    LoadCalibration(ar, view, 4);
}

void CFbdDocData::LoadTrailingGroups(CArchive& ar, CFbdProgramData& view) {
    if (ar.GetBytesLeft() == 0)
        return;
    ar >> view.m_nPanelLanguage >> view.m_nPanelCharset;
    // The languages are 1-10; a stored language below 1 (none chosen) is language 1, as the panel shows it.
    if (view.m_nPanelLanguage < 1)
        view.m_nPanelLanguage = 1;
    if (ar.GetBytesLeft() == 0)
        return;
    ar >> view.m_relaySettings[0] >> view.m_relaySettings[1] >> view.m_bSignedValues;
    if (ar.GetBytesLeft() == 0)
        return;
    ar >> m_bUseTyp2;
    // The capacity-file choice selects an entry of the model dialog's list: only 0 and 1 exist.
    if (m_bUseTyp2 != 0 && m_bUseTyp2 != 1)
        Refuse();
    if (m_bUseTyp2 == 1 && !SwitchToSecondCapacityFile(view))
        return;
    if (ar.GetBytesLeft() == 0)
        return;
    int nRules[kDstValues];
    ar >> view.m_nDstMode;
    for (int& v : nRules)
        ar >> v;
    if (view.m_nDstMode >= 1 && view.m_nDstMode <= kDstGroups)
        std::copy(std::begin(nRules), std::end(nRules), view.m_dstRules[view.m_nDstMode - 1]);
    if (ar.GetBytesLeft() == 0)
        return;
    ar >> view.m_sysSettings[8];
}

// The project uses the second capacity file: the model list is read again from it, without MU operands, and
// the current model and pool are made anew. The diagram's operands are marked in the new pool again, so no
// operand the diagram uses is offered as free.
BOOL CFbdDocData::SwitchToSecondCapacityFile(CFbdProgramData& view) {
    CString strList = ProgramModelListPath();
    ModelListResult list = strList.IsEmpty() ? ModelListResult{} : ReadModelList(strList);
    if (list.status != ModelFileStatus::Ok || list.nModels <= 0) {
        ShowMessage(IDS_MISSING_FILES);
        return FALSE;
    }
    int nModels = list.nModels;
    m_strModelNames.SetSize(nModels);
    CapacityFileResult typ = ReadCapacityFile(ProgramCapacityFilePath(1), nModels, MuRule::None);
    if (typ.status != ModelFileStatus::Ok) {
        ShowMessage(IDS_MISSING_FILES);
        return FALSE;
    }
    m_pModels.clear();
    for (int i = 0; i < typ.nModels; ++i)
        m_pModels.emplace_back(typ.pModels[(size_t)i]);
    m_nModelCount = nModels;
    if (m_nModelIndex < 0 || m_nModelIndex >= nModels)
        m_nModelIndex = 0;
    MakeCurrentModel(m_nModelIndex);
    m_nHighModeCounters = MarkDiagramOperands(*m_pOperandPool, view.m_blockList);
    return TRUE;
}

void CFbdDocData::LoadComments(CArchive& ar, CFbdProgramData& view) {
    view.m_commentTable.m_comments.clear();
    view.m_commentTable.m_nCount = 0;
    int n = ReadInt(ar);
    CheckCount(ar, n, kMinCommentBytes, kMaxFileComments);
    CommentRecord work;
    for (int i = 0; i < n; ++i) {
        ar >> work.m_ptPos >> work.m_strText >> work.m_rcText >> work.m_nAfterFont[1] >>
            work.m_nAfterFont[0] >> work.m_nPage >> work.m_fZoom;
        if (!CommentValuesInRange(work))
            Refuse();
        view.m_commentTable.Add(work);
    }
}

CItemBase* CFbdDocData::LoadBlockRecord(CArchive& ar, CFbdProgramData& view, const ProjectVersion& version,
                                        bool bOld) {
    int nPage, nType, nPinCount;
    float fScale;
    CPoint ptPos;
    CString strSymbol, strLabel, strText3;
    ar >> nPage >> nType >> nPinCount >> fScale >> ptPos >> strSymbol >> strLabel;
    if (version.bUlvo)
        ar >> strText3;
    if (nPinCount < 0 || nPinCount > kMaxPinCount)
        Refuse();
    // A type code without a class has no known record length: the rest of the file cannot be read.
    if (bOld && KindHas(nType, kKindNotInOldFiles))
        Refuse();
    std::unique_ptr<CItemBase> p(CreateBlock(nType));
    if (!p)
        Refuse();
    p->m_strSymbol = strSymbol;
    if (bOld && IsType(nType, BlockType::Hmi)) {
        LoadOldHmi(ar, As<CHMI>(*p));
    } else if (bOld) {
        LoadOldBlockFields(ar, *p, version);
    } else {
        Xfer x{ar, false};
        XferBlockFields(x, *p, &version);
        if (IsType(nType, BlockType::Hmi))
            FixHmi(As<CHMI>(*p));
    }
    ApplyBlockToView(*p, view);
    p->m_nPage = nPage;
    p->m_nType = nType;
    p->m_fScale = fScale;
    p->m_nPinCount = nPinCount;
    p->m_ptPos = ptPos;
    p->m_strSymbol = strSymbol;
    p->m_strLabel = strLabel;
    p->m_strText3 = strText3;
    if (!BlockValuesInRange(*p))
        Refuse();
    return p.release();
}

void CFbdDocData::LoadBlocks(CArchive& ar, CFbdProgramData& view) {
    for (CItemBase* p : view.m_blockList.m_blocks)
        delete p;
    view.m_blockList.m_blocks.clear();
    view.m_blockList.m_nCount = 0;
    ProjectVersion version(m_strHeader);
    int n = ReadInt(ar);
    CheckCount(ar, n, kMinBlockBytes + (version.bUlvo ? 1 : 0), kMaxFileBlocks);
    for (int i = 0; i < n; ++i)
        view.m_blockList.Add(LoadBlockRecord(ar, view, version, false));
    m_nHighModeCounters = MarkDiagramOperands(*m_pOperandPool, view.m_blockList);
}

void CFbdDocData::LoadLinks(CArchive& ar, CFbdProgramData& view) {
    view.m_linkTable.m_links.clear();
    view.m_linkTable.m_nCount = 0;
    int n = ReadInt(ar);
    CheckCount(ar, n, kMinLinkBytes, kMaxFileLinks);
    LinkRecord work;
    for (int i = 0; i < n; ++i) {
        work.Reset();
        ar >> work.m_strTo >> work.m_nToId >> work.m_strFrom >> work.m_nFromId;
        for (int k = 0; k < kLinkPoints; ++k)
            work.m_points.push_back(ReadSheetPoint(ar));
        view.m_linkTable.Add(work);
    }
}

void CFbdDocData::LoadPins(CArchive& ar, CFbdProgramData& view) {
    view.m_pinTable.m_pins.clear();
    view.m_pinTable.m_nCount = 0;
    bool bUlvo = ProjectVersion(m_strHeader).bUlvo;
    int n = ReadInt(ar);
    CheckCount(ar, n, kMinPinBytes + (bUlvo ? 4 : 0), kMaxFilePins);
    PinRecord work;
    for (int i = 0; i < n; ++i) {
        ar >> work.m_nPinKind >> work.m_strBlockSymbol >> work.m_strPinNo >> work.m_strConnection >>
            work.m_bConnected >> work.m_nPinId >> work.m_ptPin >> work.m_nLinkCount >> work.m_nSourceId;
        if (bUlvo)
            ar >> work.m_nExtra;
        if (!IsSheetPoint(work.m_ptPin))
            Refuse();
        view.m_pinTable.Add(work);
    }
}

} // namespace fbd

// Fixtures shared by the application shell tests.
#include "AppTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include "platform/core/File.h"
#include "platform/os/Resource.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace fbd::test {

bool UseFbdResources() {
    static HINSTANCE pack = nullptr;
    if (pack == nullptr)
        pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\VEVuvu.dll");
    if (pack == nullptr)
        return false;
    AfxSetResourceHandle(pack);
    return true;
}

namespace {

std::string DescriptionOf(const FixtureModel& m) {
    std::string text = m.name + "\n";
    for (int i = 1; i < 11; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

std::string RecordOf(const FixtureModel& m, const std::string& suffix) {
    std::string r = "Mode=" + m.name + suffix + "\n";
    auto kv = [&](const char* key, int v) { r += std::string(key) + "=" + std::to_string(v) + "\n"; };
    kv("Input", m.input);
    kv("Analog input", m.analogInput);
    kv("Output", m.output);
    kv("Marker", m.marker);
    kv("N Marker", m.nMarker);
    kv("X", m.x);
    kv("Y", m.y);
    kv("L", m.l);
    kv("H", m.h);
    kv("PWM", m.pwm);
    kv("Shift", m.shift);
    kv("RTC", m.rtc);
    kv("Timer", m.timer);
    kv("Counter", m.counter);
    kv("Comparator Analog", m.comparator);
    kv("1KHz Input", m.hsInput);
    kv("AS", m.as);
    kv("MD", m.md);
    kv("PID", m.pid);
    kv("MX", m.mx);
    kv("AR", m.ar);
    kv("Z", m.z);
    kv("AT", m.at);
    kv("AQ", m.aq);
    kv("DR", m.dr);
    return r;
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

} // namespace

ModelFolder::ModelFolder(const std::vector<FixtureModel>& models) : m_strOldAppDir(g_strAppDir) {
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("quarn_fbd_app_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
    std::string spe = "Total=" + std::to_string(models.size()) + "\n", typ, typ2;
    for (const FixtureModel& m : models) {
        spe += DescriptionOf(m);
        typ += RecordOf(m, "");
        typ2 += RecordOf(m, "-2");
    }
    WriteFile(m_path / "LORVO.spe", spe);
    WriteFile(m_path / "LORVO.typ", typ);
    WriteFile(m_path / "LORVO2.typ", typ2);
    g_strAppDir = CString(m_path.string().c_str());
}

ModelFolder::~ModelFolder() {
    g_strAppDir = m_strOldAppDir;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void ModelFolder::Remove(const char* name) const {
    std::filesystem::remove(m_path / name);
}

Bytes& Bytes::dw(int v) {
    for (int i = 0; i < 4; ++i)
        s += (char)((unsigned)v >> (8 * i) & 0xFF);
    return *this;
}

Bytes& Bytes::f(float v) {
    int bits;
    std::memcpy(&bits, &v, 4);
    return dw(bits);
}

Bytes& Bytes::byte(int v) {
    s += (char)(v & 0xFF);
    return *this;
}

Bytes& Bytes::str(const std::string& text) {
    s += (char)text.size();
    s += text;
    return *this;
}

std::string WithStoredLanguage(std::string saved, int nLanguage) {
    constexpr size_t kTrailingWords = 13;
    saved.replace(saved.size() - kTrailingWords * 4, 4, Bytes{}.dw(nLanguage).s);
    return saved;
}

std::string SaveToBytes(CFbdDocData& doc, CFbdProgramData& view, std::vector<int>* pLost) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    std::vector<int> lost = doc.SaveProject(ar, view);
    ar.Close();
    if (pLost)
        *pLost = lost;
    return std::string((const char*)file.GetBufferPtr(), (size_t)file.GetLength());
}

ProjectReadStatus ReadFromBytes(const std::string& bytes, CFbdDocData& doc, CFbdProgramData& view) {
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    CMemFile file(copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    return doc.ReadProject(ar, view);
}

namespace {

template <class T> T* Add(CFbdProgramData& view, int nType, const char* symbol, int x, int y) {
    CItemBase* p = CreateBlock(nType);
    p->m_strSymbol = symbol;
    p->m_strLabel = CString("label ") + symbol;
    p->m_ptPos = CPoint(x, y);
    p->m_nPage = 1 + (x / 1090) * 2 + y / 680;
    view.m_blockList.Add(p);
    return dynamic_cast<T*>(p);
}

} // namespace

void BuildEveryKindDiagram(CFbdProgramData& view) {
    int x = 40, y = 40;
    auto next = [&] {
        x += 70;
        if (x > 2000) {
            x = 40;
            y += 90;
        }
        return x;
    };
    // Operand blocks, named as the pool names them.
    Add<CItemBase>(view, 2, "I01", next(), y);
    Add<CItemBase>(view, 2, "I0A", next(), y);
    Add<CAinput>(view, 3, "Ai02", next(), y)->m_fValue = 1.5f;
    Add<CHSInput>(view, 4, "HS-I02", next(), y)->m_nInputValue = 7;
    Add<CItemBase>(view, 5, "Q01", next(), y);
    Add<CItemBase>(view, 6, "X01", next(), y);
    Add<CItemBase>(view, 7, "Y03", next(), y);
    Add<CItemBase>(view, 8, "M10", next(), y);
    Add<CItemBase>(view, 9, "N01", next(), y);
    CHMI* hmi = Add<CHMI>(view, 10, "H01", next(), y);
    hmi->m_nParam = 1;
    const char* line = "Temp  =    C    ";
    for (int k = 0; k < 16; ++k) {
        hmi->m_screen[k] = line[k];
        hmi->m_nCellGlyph[k] = k + 300;
    }
    hmi->m_screen[16] = (char)0xF2, hmi->m_screen[17] = 'I', hmi->m_screen[18] = '0', hmi->m_screen[19] = '1';
    hmi->m_screen[63] = 'Z';
    hmi->m_nCellGlyph[63] = 337;
    CPWM* pwm = Add<CPWM>(view, 11, "P01", next(), y);
    pwm->m_nMode = 2, pwm->m_nOutput = 2, pwm->m_nPwmIndex = 1;
    for (int i = 0; i < kPwmStages; ++i) {
        pwm->m_nWidthSource[i] = i % 3;
        pwm->m_nPeriodSource[i] = 6;
        pwm->m_nWidth[i] = 100 + i;
        pwm->m_nPeriod[i] = 200 + i;
    }
    CShift* shift = Add<CShift>(view, 12, "S01", next(), y);
    shift->m_nParam[0] = 1, shift->m_nParam[1] = 6, shift->m_nParam[2] = 2;
    CLink* link = Add<CLink>(view, 13, "L01", next(), y);
    for (int i = 0; i < 6; ++i)
        link->m_nParam[i] = 11 + i;
    Add<CItemBase>(view, 14, "High001", next(), y);
    Add<CItemBase>(view, 15, "Low001", next(), y);
    for (int t : {16, 17, 18, 19})
        Add<CItemBase>(view, t, (const char*)(CString("B0") + CString(std::to_string(t).c_str())), next(), y);
    CTimer* timer = Add<CTimer>(view, 20, "B020", next(), y);
    timer->m_nMode = 6, timer->m_nTimeBase1 = 1, timer->m_nTimeBase2 = 2;
    timer->m_fPreset1 = 1.25f, timer->m_fPreset2 = 3.5f, timer->m_nTimerNo = 3, timer->m_nTimerNo2 = 4;
    CCounter* counter = Add<CCounter>(view, 21, "B021", next(), y);
    counter->m_nMode = 7, counter->m_nPreset = 100, counter->m_nUpper = 500, counter->m_nLower = 10;
    counter->m_fFixedTime = 2.5f, counter->m_nCounterNo = 2;
    CRTC* rtc = Add<CRTC>(view, 22, "B022", next(), y);
    rtc->m_nMode = 2, rtc->m_nOnWeekday = 1, rtc->m_nOffWeekday = 5, rtc->m_nOffMinute = 30,
    rtc->m_nOffHour = 18;
    rtc->m_nOnMinute = 15, rtc->m_nOnHour = 7, rtc->m_nOffDay = 20, rtc->m_nOffMonth = 11;
    rtc->m_strOffYear = "06", rtc->m_nOnDay = 3, rtc->m_nOnMonth = 4, rtc->m_strOnYear = "05",
    rtc->m_nRtcNo = 5;
    CAnalogCompare* cmp = Add<CAnalogCompare>(view, 23, "B023", next(), y);
    cmp->m_nMode = 3, cmp->m_fRefValue = 2.5f, cmp->m_nParam = 2, cmp->m_nBlockNo = 6;
    cmp->m_fPreValue1 = 1.25f, cmp->m_fPreValue2 = 0.75f;
    for (int t = 24; t <= 31; ++t)
        Add<CItemBase>(view, t, (const char*)(CString("B0") + CString(std::to_string(t).c_str())), next(), y);
    Add<CItemBase>(view, 32, "Z02", next(), y);
    Add<CV>(view, 33, "V03", next(), y)->m_fValue = 4.25f;
    CSplitBlock* split1 = Add<CSplitBlock>(view, 36, "1", next(), y);
    split1->m_strLabel = "B020";
    CSplitBlock* split2 = Add<CSplitBlock>(view, 36, "2", next(), y);
    split2->m_nMode = 1;
    split2->m_strLabel = "B020/2";
    Add<CAT>(view, 37, "AT01", next(), y)->m_nParam = 3;
    Add<CAQ>(view, 38, "AQ02", next(), y)->m_nParam = 2;
    CDR* dr = Add<CDR>(view, 39, "B039", next(), y);
    dr->m_nValue = 11, dr->m_nCurValue = 22, dr->m_nDrNo = 7, dr->m_nPreset = 33;
    CAS* as = Add<CAS>(view, 50, "B050", next(), y);
    as->m_nBlockNo = 2, as->m_nPreValue1 = 1, as->m_nPreValue2 = -2, as->m_nPreValue3 = 3,
    as->m_nCurValue = 6;
    CMD* md = Add<CMD>(view, 51, "B051", next(), y);
    md->m_nBlockNo = 3, md->m_nPreValue1 = 4, md->m_nPreValue2 = 5, md->m_nPreValue3 = 6, md->m_nCurValue = 9;
    CPID* pid = Add<CPID>(view, 52, "B052", next(), y);
    pid->m_nSV = 100, pid->m_nTs = 50, pid->m_nKp = 120, pid->m_nParam = 1, pid->m_nBlockNo = 4;
    pid->m_nTi = 30, pid->m_nTd = 5, pid->m_nCurValue = 77, pid->m_nPV = 66;
    CMX* mx = Add<CMX>(view, 53, "B053", next(), y);
    mx->m_nExtra1 = 1, mx->m_nCurValue = 2, mx->m_nMxNo = 5, mx->m_nExtra2 = 3;
    for (int i = 0; i < 4; ++i)
        mx->m_nPreset[i] = -100 * i;
    CAR* ar = Add<CAR>(view, 54, "B054", next(), y);
    ar->m_nMode = 2, ar->m_fRatio = 1.5f, ar->m_nBlockNo = 4, ar->m_nCurValue = 8;
    for (int i = 0; i < 4; ++i)
        ar->m_nLevel[i] = 10 * (i + 1);
    ar->m_nOffset = -5, ar->m_nParam = 1, ar->m_nRate = 12;
    CMU* mu = Add<CMU>(view, 57, "B057", next(), y);
    mu->m_nMuNo = 9, mu->m_nMode = 3, mu->m_nSlaveId = 17, mu->m_nDataDr = 4, mu->m_nDataConst = 99,
    mu->m_nDr2 = 8;
    Add<CBoolean>(view, 58, "B058", next(), y)->m_nTruthMask = 0xA5A5;
    view.m_blockList.m_blocks.back()->m_fScale = 1.5f;

    // Pins and links between some of them.
    int nId = 1;
    for (const char* sym : {"I01", "B024", "B024", "Q01", "B020", "1"}) {
        PinRecord pin;
        pin.m_nPinId = nId;
        pin.m_ptPin = CPoint(100 + 10 * nId, 200 - 5 * nId);
        pin.m_nPinKind = nId % 2;
        pin.m_strBlockSymbol = sym;
        pin.m_strPinNo = CString(std::to_string(nId % 3 + 1).c_str());
        pin.m_bConnected = nId % 2;
        pin.m_strConnection = nId % 2 ? "I01" : "";
        pin.m_nLinkCount = nId % 3;
        pin.m_nSourceId = nId > 1 ? nId - 1 : 0;
        view.m_pinTable.Add(pin);
        ++nId;
    }
    for (int i = 0; i < 3; ++i) {
        LinkRecord l;
        l.m_strFrom = i == 2 ? "B020" : "I01";
        l.m_strTo = i == 2 ? "1" : "B024";
        l.m_nFromId = 1 + 2 * i;
        l.m_nToId = 2 + 2 * i;
        l.m_points = {CPoint(10 * i, 20), CPoint(10 * i + 5, 20), CPoint(10 * i + 5, 40), CPoint(60, 40 + i)};
        view.m_linkTable.Add(l);
    }
    for (int i = 0; i < 2; ++i) {
        CommentRecord c;
        c.m_ptPos = CPoint(300 + i, 400 + i);
        c.m_strText = i == 0 ? "Pump control" : "A second, longer comment on the sheet";
        c.m_rcText = CRect(1, 2, 3 + i, 4 + i);
        c.m_nAfterFont[0] = 5 + i;
        c.m_nAfterFont[1] = 7 + i;
        c.m_nPage = 2;
        c.m_fZoom = 0.8f;
        view.m_commentTable.Add(c);
    }
    for (int i = 0; i < kStoredUserGlyphs * kGlyphBytes; ++i)
        view.m_userGlyphs[i] = (BYTE)(i * 7 + 3);

    view.m_nPassword = 1234;
    view.m_nPagesDown = 2;
    view.m_nPagesAcross = 3;
    for (int i = 0; i < kSysSettings; ++i)
        view.m_sysSettings[i] = i == 7 ? 0 : 20 + i;
    for (int i = 0; i < kAnalogChannels; ++i) {
        view.m_analogGain[i] = 11 + i;
        view.m_analogOffset[i] = -i;
        view.m_analogOffsetPos[i] = i % 2;
    }
    view.m_strTitleBlock[0] = "Project";
    view.m_strTitleBlock[1] = CString('x', kTitleFieldBytes);
    view.m_strTitleBlock[5] = "Drawn by";
    StimulusRecord r1;
    r1.m_nOutputA = 3, r1.m_strOutputA = "Q04", r1.m_nEdgeA = 1, r1.m_bUseB = 1, r1.m_nOutputB = 9;
    r1.m_strOutputB = "Y02", r1.m_nEdgeB = 0, r1.m_nDelayMs = 1500, r1.m_nInput = 12, r1.m_strInput = "X01";
    r1.m_nInputLevel = 1;
    view.m_stimuli.push_back(r1);
    view.m_stimuli.push_back(StimulusRecord{});
    for (int i = 0; i < kAqModeEntries; ++i)
        view.m_aqModes[i] = 250 + i;
    view.m_nPanelLanguage = 2;
    view.m_nPanelCharset = 1;
    view.m_relaySettings[0] = 5;
    view.m_relaySettings[1] = 6;
    view.m_bSignedValues = 1;
    view.m_nDstMode = 2;
    for (int i = 0; i < kDstValues; ++i)
        view.m_dstRules[1][i] = 40 + i;
}

Bytes Head(const std::string& header, int nModelIndex, int nPagesDown) {
    Bytes b;
    b.str(header).dw(0).dw(nPagesDown).dw(0).dw(0).dw(1).dw(nModelIndex).dw(1).dw(1).dw(0);
    for (int i = 0; i < 4; ++i)
        b.dw(10).dw(0).dw(0);
    b.zeros(1280);
    return b;
}

Bytes& Common(Bytes& b, int nType, int nPins, const std::string& symbol, int x, int y) {
    return b.dw(1).dw(nType).dw(nPins).f(1.0f).pt(x, y).str(symbol).str("");
}

Bytes& Section8(Bytes& b) {
    b.dw(0).zeros(6000).dw(0);
    for (int i = 0; i < 4; ++i)
        b.dw(10).dw(0).dw(0);
    return b;
}

Bytes& Section9(Bytes& b) {
    return b.dw(0).dw(1);
}

} // namespace fbd::test

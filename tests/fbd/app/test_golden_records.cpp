// Golden block records of the .gfb project file. Each record is assembled here byte by byte, field by field,
// in the order the record layout lays them out, with a distinct value in every field, so that two fields the
// writer or the reader takes in the wrong order show as a difference. The writer must produce exactly these
// bytes, and the reader must give back a block with exactly these values. A round trip through the program's
// own field table cannot catch such a fault: writer and reader would agree with each other.
#include "AppTestSupport.h"

#include "fbd/app/DocData.h"
#include "fbd/program/TextHelpers.h"
#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace fbd;
using test::FixtureModel;
using test::ModelFolder;

namespace {

// ---- bytes of the file, little-endian

void U8(std::string& s, unsigned v) {
    s += (char)(v & 0xFF);
}

void U16LE(std::string& s, unsigned v) {
    U8(s, v);
    U8(s, v >> 8);
}

void U32LE(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        U8(s, v >> (8 * i));
}

void I32LE(std::string& s, int v) {
    U32LE(s, (uint32_t)v);
}

// A float member is stored as its single-precision bits.
void Float(std::string& s, float v) {
    U32LE(s, std::bit_cast<uint32_t>(v));
}

// The archive string: one length byte up to 254; 0xFF and a 16-bit length up to 65533; else 0xFF, 0xFFFF and
// a 32-bit length. Then the bytes, no terminator.
void Text(std::string& s, const std::string& text) {
    size_t n = text.size();
    if (n < 0xFF) {
        U8(s, (unsigned)n);
    } else if (n < 0xFFFE) {
        U8(s, 0xFF);
        U16LE(s, (unsigned)n);
    } else {
        U8(s, 0xFF);
        U16LE(s, 0xFFFF);
        U32LE(s, (uint32_t)n);
    }
    s += text;
}

// ---- fields

// One field of a record: how to give a block its value, its bytes in the file, whether a block holds the
// value, and the check of a read block.
struct Field {
    std::string name;
    std::function<void(CItemBase&)> set;
    std::function<void(std::string&)> put;
    std::function<bool(CItemBase&)> holds;
    std::function<void(CItemBase&)> expect;
    bool bCellByte = false; // a character of an HMI cell: characters repeat, the glyph ids beside them do not
};

template <class T, class Get> Field IntField(std::string name, Get get, int v) {
    return Field{name, [get, v](CItemBase& b) { get(static_cast<T&>(b)) = v; },
                 [v](std::string& s) { I32LE(s, v); },
                 [get, v](CItemBase& b) { return get(static_cast<T&>(b)) == v; },
                 [get, v, name](CItemBase& b) { EXPECT_EQ(get(static_cast<T&>(b)), v) << name; }};
}

template <class T, class Get> Field FloatField(std::string name, Get get, float v) {
    return Field{name, [get, v](CItemBase& b) { get(static_cast<T&>(b)) = v; },
                 [v](std::string& s) { Float(s, v); },
                 [get, v](CItemBase& b) { return get(static_cast<T&>(b)) == v; },
                 [get, v, name](CItemBase& b) { EXPECT_EQ(get(static_cast<T&>(b)), v) << name; }};
}

template <class T, class Get> Field TextField(std::string name, Get get, std::string v) {
    auto text = [get](CItemBase& b) { return std::string((const char*)get(static_cast<T&>(b))); };
    return Field{name, [get, v](CItemBase& b) { get(static_cast<T&>(b)) = CString(v.c_str()); },
                 [v](std::string& s) { Text(s, v); }, [text, v](CItemBase& b) { return text(b) == v; },
                 [text, v, name](CItemBase& b) { EXPECT_EQ(text(b), v) << name; }};
}

// A BYTE in the file held in a char member.
template <class T, class Get> Field ByteField(std::string name, Get get, unsigned v) {
    auto byte = [get](CItemBase& b) { return (unsigned)(BYTE)get(static_cast<T&>(b)); };
    return Field{name,
                 [get, v](CItemBase& b) { get(static_cast<T&>(b)) = (char)v; },
                 [v](std::string& s) { U8(s, v); },
                 [byte, v](CItemBase& b) { return byte(b) == v; },
                 [byte, v, name](CItemBase& b) { EXPECT_EQ(byte(b), v) << name; },
                 true};
}

#define INT_FIELD(Class, member, v)                                                                          \
    IntField<Class>(                                                                                         \
        #Class "::" #member, [](Class& o) -> int& { return o.member; }, v)
#define FLOAT_FIELD(Class, member, v)                                                                        \
    FloatField<Class>(                                                                                       \
        #Class "::" #member, [](Class& o) -> float& { return o.member; }, v)
#define TEXT_FIELD(Class, member, v)                                                                         \
    TextField<Class>(                                                                                        \
        #Class "::" #member, [](Class& o) -> CString& { return o.member; }, v)

std::string Indexed(const char* member, int i) {
    return std::string(member) + "[" + std::to_string(i) + "]";
}

// Elements 0..count-1 of an int array member, with the values v0, v0+1, ...
template <class T, size_t N>
void IntArray(std::vector<Field>& fields, const char* name, int (T::*member)[N], int count, int v0) {
    for (int i = 0; i < count; ++i)
        fields.push_back(IntField<T>(
            Indexed(name, i), [member, i](T& o) -> int& { return (o.*member)[i]; }, v0 + i));
}

// ---- records

constexpr const char kCurrentHeader[] = "DRAVIK Ver:3.6";
constexpr const char kOldHeader[] = "DRAVIK Ver:2.5";
constexpr const char kUlvoHeader[] = "Ulvo Ver:0.1";

// Values of the common part; none of them is a type code of the file, and no block kind has them at
// construction.
constexpr int kPage = 35;
constexpr int kPins = 34;
constexpr float kScale = 1.75f;
constexpr int kX = 1234, kY = 567;

// The common part of every record: page, type code, pin count, scale, position, symbol, label, and the third
// text only in files whose header is "Ulvo Ver:0.1".
std::vector<Field> CommonPart(int nType, const std::string& symbol, const std::string& label,
                              bool bText3 = false) {
    std::vector<Field> f = {
        INT_FIELD(CItemBase, m_nPage, kPage),       INT_FIELD(CItemBase, m_nType, nType),
        INT_FIELD(CItemBase, m_nPinCount, kPins),   FLOAT_FIELD(CItemBase, m_fScale, kScale),
        INT_FIELD(CItemBase, m_ptPos.x, kX),        INT_FIELD(CItemBase, m_ptPos.y, kY),
        TEXT_FIELD(CItemBase, m_strSymbol, symbol), TEXT_FIELD(CItemBase, m_strLabel, label),
    };
    if (bText3)
        f.push_back(TEXT_FIELD(CItemBase, m_strText3, "third text"));
    return f;
}

struct Record {
    std::string what;
    int nType = 0;
    std::string symbol;
    std::vector<Field> fields;    // after the common part, in file order
    std::vector<Field> unchanged; // members this record does not hold: a read block has them as constructed
    std::string label;            // empty: "label " + symbol
    bool bText3 = false;          // the common part holds the third text

    std::vector<Field> All() const {
        std::vector<Field> all = CommonPart(nType, symbol, label.empty() ? "label " + symbol : label, bText3);
        all.insert(all.end(), fields.begin(), fields.end());
        return all;
    }
};

// Bytes of a record, with the offset where each field starts (for naming the field of a first difference).
struct Golden {
    std::string bytes;
    std::vector<std::pair<size_t, std::string>> starts;

    void Add(const Field& f) {
        starts.emplace_back(bytes.size(), f.name);
        f.put(bytes);
    }
    std::string FieldAt(size_t offset) const {
        std::string name;
        for (const auto& [start, n] : starts)
            if (start <= offset)
                name = n;
        return name;
    }
};

// The block section holding the given records: the DWORD count, then each record.
Golden Section(const std::vector<const Record*>& records) {
    Golden g;
    g.starts.emplace_back(0, "block count");
    I32LE(g.bytes, (int)records.size());
    for (const Record* r : records)
        for (const Field& f : r->All())
            g.Add(f);
    return g;
}

// A block of the record's kind holding the record's values; its third text is set too, which no save
// writes.
CItemBase* MakeBlock(const Record& r) {
    CItemBase* p = CreateBlock(r.nType);
    if (p == nullptr)
        return nullptr;
    for (const Field& f : r.All())
        f.set(*p);
    if (!r.bText3)
        p->m_strText3 = "not stored";
    return p;
}

// The checks of a block read from the record: its class, every field of the record, the members that the
// record does not hold, and an empty third text unless the record holds one.
void ExpectBlock(CItemBase* p, const Record& r) {
    ASSERT_NE(p, nullptr);
    std::unique_ptr<CItemBase> probe(CreateBlock(r.nType));
    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(typeid(*p), typeid(*probe));
    for (const Field& f : r.All())
        f.expect(*p);
    for (const Field& f : r.unchanged)
        f.expect(*p);
    if (!r.bText3) {
        EXPECT_TRUE(p->m_strText3.IsEmpty());
    }
}

std::string HmiText(int nLine) {
    // No blank cell: a cell the reader skipped would keep its constructor blank.
    static const char* const lines[4] = {"Pump1_running_ok", "Level:12.5m_tank", "Alarm:dry-run!!!",
                                         "\xB0\xB1\xB2\xB3\xB4\xC4\xC5\xC6\xC7\xC8\xD8\xD9\xDA\xDB\xDC\xDD"};
    return lines[nLine];
}

// The PWM members that records before version 3.1 lack, at their constructor values.
std::vector<Field> PwmModeAsConstructed() {
    std::vector<Field> f = {INT_FIELD(CPWM, m_nMode, 1), INT_FIELD(CPWM, m_nOutput, 1),
                            INT_FIELD(CPWM, m_nPwmIndex, 0)};
    for (int i = 0; i < kPwmStages; ++i) {
        f.push_back(IntField<CPWM>(
            Indexed("CPWM::m_nWidthSource", i), [i](CPWM& p) -> int& { return p.m_nWidthSource[i]; }, 0));
        f.push_back(IntField<CPWM>(
            Indexed("CPWM::m_nPeriodSource", i), [i](CPWM& p) -> int& { return p.m_nPeriodSource[i]; }, 0));
    }
    return f;
}

// ---- the records of the current layout

std::vector<Record> CurrentRecords() {
    std::vector<Record> r;

    r.push_back({"analog input (3)", 3, "AI03", {FLOAT_FIELD(CAinput, m_fValue, 6.5f)}});
    r.push_back({"1 kHz input (4)", 4, "HS-I02", {INT_FIELD(CHSInput, m_nInputValue, 3)}});

    Record hmi{"HMI (10)", 10, "H07", {INT_FIELD(CHMI, m_nParam, 1)}};
    for (int k = 0; k < kHmiCells; ++k) {
        hmi.fields.push_back(ByteField<CHMI>(
            Indexed("CHMI::m_screen", k), [k](CHMI& h) -> char& { return h.m_screen[k]; },
            (BYTE)HmiText(k / 16)[(size_t)(k % 16)]));
        hmi.fields.push_back(IntField<CHMI>(
            Indexed("CHMI::m_nCellGlyph", k), [k](CHMI& h) -> int& { return h.m_nCellGlyph[k]; }, 300 + k));
    }
    r.push_back(hmi);

    Record pwm{"PWM (11)",
               11,
               "P01",
               {INT_FIELD(CPWM, m_nMode, 2), INT_FIELD(CPWM, m_nOutput, 3), INT_FIELD(CPWM, m_nPwmIndex, 1)}};
    IntArray(pwm.fields, "CPWM::m_nWidthSource", &CPWM::m_nWidthSource, kPwmStages, 40);
    IntArray(pwm.fields, "CPWM::m_nPeriodSource", &CPWM::m_nPeriodSource, kPwmStages, 50);
    IntArray(pwm.fields, "CPWM::m_nWidth", &CPWM::m_nWidth, kPwmStages, 100);
    IntArray(pwm.fields, "CPWM::m_nPeriod", &CPWM::m_nPeriod, kPwmStages, 200);
    r.push_back(pwm);

    Record shift{"shift (12)", 12, "S01", {}};
    IntArray(shift.fields, "CShift::m_nParam", &CShift::m_nParam, 3, 3);
    r.push_back(shift);

    // The six link parameters in the order 1st, 2nd, 3rd, 6th, 5th, 4th.
    Record link{"data link (13)", 13, "L01", {}};
    for (int i : {0, 1, 2, 5, 4, 3})
        link.fields.push_back(IntField<CLink>(
            Indexed("CLink::m_nParam", i), [i](CLink& l) -> int& { return l.m_nParam[i]; }, 21 + i));
    r.push_back(link);

    r.push_back({"timer (20)",
                 20,
                 "B020",
                 {INT_FIELD(CTimer, m_nMode, 6), INT_FIELD(CTimer, m_nTimeBase1, 1),
                  INT_FIELD(CTimer, m_nTimeBase2, 2), FLOAT_FIELD(CTimer, m_fPreset1, 12.5f),
                  FLOAT_FIELD(CTimer, m_fPreset2, 7.25f), INT_FIELD(CTimer, m_nTimerNo, 4),
                  INT_FIELD(CTimer, m_nTimerNo2, 5)}});
    r.push_back({"counter (21)",
                 21,
                 "B021",
                 {INT_FIELD(CCounter, m_nMode, 4), INT_FIELD(CCounter, m_nPreset, 1500),
                  INT_FIELD(CCounter, m_nUpper, 5000), INT_FIELD(CCounter, m_nLower, 20),
                  FLOAT_FIELD(CCounter, m_fFixedTime, 2.5f), INT_FIELD(CCounter, m_nCounterNo, 9)}});
    r.push_back(
        {"clock switch (22)",
         22,
         "B022",
         {INT_FIELD(CRTC, m_nMode, 2), INT_FIELD(CRTC, m_nOnWeekday, 1), INT_FIELD(CRTC, m_nOffWeekday, 5),
          INT_FIELD(CRTC, m_nOffMinute, 45), INT_FIELD(CRTC, m_nOffHour, 18),
          INT_FIELD(CRTC, m_nOnMinute, 30), INT_FIELD(CRTC, m_nOnHour, 7), INT_FIELD(CRTC, m_nOffDay, 24),
          INT_FIELD(CRTC, m_nOffMonth, 12), TEXT_FIELD(CRTC, m_strOffYear, "09"),
          INT_FIELD(CRTC, m_nOnDay, 3), INT_FIELD(CRTC, m_nOnMonth, 4), TEXT_FIELD(CRTC, m_strOnYear, "08"),
          INT_FIELD(CRTC, m_nRtcNo, 6)}});
    r.push_back({"analog comparator (23)",
                 23,
                 "B023",
                 {INT_FIELD(CAnalogCompare, m_nMode, 3), FLOAT_FIELD(CAnalogCompare, m_fRefValue, 2.25f),
                  INT_FIELD(CAnalogCompare, m_nParam, 2), INT_FIELD(CAnalogCompare, m_nBlockNo, 7),
                  FLOAT_FIELD(CAnalogCompare, m_fPreValue1, 0.75f),
                  FLOAT_FIELD(CAnalogCompare, m_fPreValue2, 0.5f)}});
    r.push_back({"V input (33)", 33, "V03", {FLOAT_FIELD(CV, m_fValue, 4.25f)}});
    r.push_back({"split item (36)", 36, "2", {INT_FIELD(CSplitBlock, m_nMode, 1)}, {}, "B020/2"});
    r.push_back({"AT input (37)", 37, "AT01", {INT_FIELD(CAT, m_nParam, 3)}});
    r.push_back({"AQ output (38)", 38, "AQ02", {INT_FIELD(CAQ, m_nParam, 2)}});
    r.push_back({"data register (39)",
                 39,
                 "B039",
                 {INT_FIELD(CDR, m_nValue, 55), INT_FIELD(CDR, m_nCurValue, 66), INT_FIELD(CDR, m_nDrNo, 7),
                  INT_FIELD(CDR, m_nPreset, 1200)}});
    r.push_back(
        {"add/subtract (50)",
         50,
         "B050",
         {INT_FIELD(CAS, m_nBlockNo, 2), INT_FIELD(CAS, m_nPreValue1, -15), INT_FIELD(CAS, m_nPreValue2, 27),
          INT_FIELD(CAS, m_nPreValue3, 4), INT_FIELD(CAS, m_nCurValue, 88)}});
    r.push_back(
        {"multiply/divide (51)",
         51,
         "B051",
         {INT_FIELD(CMD, m_nCurValue, 77), INT_FIELD(CMD, m_nBlockNo, 5), INT_FIELD(CMD, m_nPreValue1, 12),
          INT_FIELD(CMD, m_nPreValue2, -3), INT_FIELD(CMD, m_nPreValue3, 9)}});
    r.push_back(
        {"PID (52)",
         52,
         "B052",
         {INT_FIELD(CPID, m_nSV, 500), INT_FIELD(CPID, m_nTs, 25), INT_FIELD(CPID, m_nKp, 150),
          INT_FIELD(CPID, m_nParam, 1), INT_FIELD(CPID, m_nBlockNo, 3), INT_FIELD(CPID, m_nTi, 40),
          INT_FIELD(CPID, m_nTd, 6), INT_FIELD(CPID, m_nCurValue, 321), INT_FIELD(CPID, m_nPV, 480)}});
    Record mx{"multiplexer (53)",
              53,
              "B053",
              {INT_FIELD(CMX, m_nExtra1, 13), INT_FIELD(CMX, m_nCurValue, 42), INT_FIELD(CMX, m_nMxNo, 8),
               INT_FIELD(CMX, m_nExtra2, 14)}};
    IntArray(mx.fields, "CMX::m_nPreset", &CMX::m_nPreset, 4, -101);
    r.push_back(mx);
    r.push_back(
        {"analog ramp (54)",
         54,
         "B054",
         {INT_FIELD(CAR, m_nMode, 2), FLOAT_FIELD(CAR, m_fRatio, 0.375f), INT_FIELD(CAR, m_nBlockNo, 11),
          INT_FIELD(CAR, m_nCurValue, 66), INT_FIELD(CAR, m_nLevel[0], 110), INT_FIELD(CAR, m_nLevel[1], 220),
          INT_FIELD(CAR, m_nLevel[2], 330), INT_FIELD(CAR, m_nOffset, -12), INT_FIELD(CAR, m_nParam, 3),
          INT_FIELD(CAR, m_nRate, 25), INT_FIELD(CAR, m_nLevel[3], 440)}});
    r.push_back(
        {"MODBUS (57)",
         57,
         "B057",
         {INT_FIELD(CMU, m_nMuNo, 9), INT_FIELD(CMU, m_nMode, 3), INT_FIELD(CMU, m_nSlaveId, 17),
          INT_FIELD(CMU, m_nDataDr, 4), INT_FIELD(CMU, m_nDataConst, 99), INT_FIELD(CMU, m_nDr2, 8)}});
    r.push_back({"truth table (58)", 58, "B058", {INT_FIELD(CBoolean, m_nTruthMask, 0xA5C3)}});

    // The simple kinds carry nothing after the common part.
    for (int t : {2, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18, 19, 24, 25, 26, 27, 28, 29, 30, 31, 32}) {
        std::string symbol = "B0" + std::to_string(t);
        r.push_back({"simple kind (" + std::to_string(t) + ")", t, symbol, {}});
    }
    // A label of 300 characters takes the length form with the 0xFF marker and a 16-bit length.
    r.push_back({"AND gate with a long label (24)", 24, "B099", {}, {}, std::string(300, 'L')});
    return r;
}

// Records of the current layout as files of older versions hold them: the gated fields are missing, and the
// reader leaves their members as constructed.
struct VersionRecord {
    const char* header;
    Record record;
};

std::vector<VersionRecord> GatedRecords() {
    std::vector<VersionRecord> v;
    const std::vector<Record> current = CurrentRecords();
    auto find = [&](int nType) {
        for (const Record& r : current)
            if (r.nType == nType)
                return r;
        return Record{};
    };

    // PWM below 3.1: only the widths and periods.
    Record pwm{"PWM of a 3.0 file (11)", 11, "P01", {}};
    IntArray(pwm.fields, "CPWM::m_nWidth", &CPWM::m_nWidth, kPwmStages, 100);
    IntArray(pwm.fields, "CPWM::m_nPeriod", &CPWM::m_nPeriod, kPwmStages, 200);
    pwm.unchanged = PwmModeAsConstructed();
    v.push_back({"DRAVIK Ver:3.0", pwm});

    // PWM at exactly 3.1: the whole record.
    Record pwm31 = find(11);
    pwm31.what = "PWM of a 3.1 file (11)";
    v.push_back({"DRAVIK Ver:3.1", pwm31});

    // Analog comparator up to 3.0: without the two pre values.
    Record cmp = find(23);
    cmp.what = "analog comparator of a 3.0 file (23)";
    cmp.fields.resize(4);
    cmp.unchanged = {FLOAT_FIELD(CAnalogCompare, m_fPreValue1, 0.0f),
                     FLOAT_FIELD(CAnalogCompare, m_fPreValue2, 0.0f)};
    v.push_back({"DRAVIK Ver:3.0", cmp});

    // HMI up to 3.2: cells 0-47; the fourth line stays blank.
    Record hmi = find(10);
    hmi.what = "HMI of a 3.2 file (10)";
    hmi.fields.resize(1 + 2 * 48);
    for (int k = 48; k < kHmiCells; ++k) {
        hmi.unchanged.push_back(ByteField<CHMI>(
            Indexed("CHMI::m_screen", k), [k](CHMI& h) -> char& { return h.m_screen[k]; }, ' '));
        hmi.unchanged.push_back(IntField<CHMI>(
            Indexed("CHMI::m_nCellGlyph", k), [k](CHMI& h) -> int& { return h.m_nCellGlyph[k]; },
            kGlyphBlank));
    }
    v.push_back({"DRAVIK Ver:3.2", hmi});

    // Analog ramp up to 3.5: without its mode.
    Record ar = find(54);
    ar.what = "analog ramp of a 3.5 file (54)";
    ar.fields.erase(ar.fields.begin());
    ar.unchanged = {INT_FIELD(CAR, m_nMode, 1)};
    v.push_back({"DRAVIK Ver:3.5", ar});
    return v;
}

// ---- the records of files of version 2.5 and below

// The old records of the numbered kinds (DR, AS, MD, PID, MX, AR) carry no number: a read block takes the lowest
// free number of its kind, 1 in a fresh project.
std::vector<Record> OldRecords() {
    std::vector<Record> r;
    const std::vector<Record> current = CurrentRecords();
    auto same = [&](int nType) {
        for (const Record& c : current)
            if (c.nType == nType)
                return c;
        return Record{};
    };

    r.push_back({"analog input (3)", 3, "AI03", {FLOAT_FIELD(CAinput, m_fValue, 6.5f)}});
    r.push_back({"1 kHz input (4)", 4, "HS-I02", {INT_FIELD(CHSInput, m_nInputValue, 3)}});

    // Four lines of 12 cells; a line without field items fills cells 0-11 of its 16 and leaves 12-15 blank.
    Record hmi{"HMI (10)", 10, "H07", {INT_FIELD(CHMI, m_nParam, 5)}};
    for (int nLine = 0; nLine < 4; ++nLine) {
        for (int k = 0; k < 16; ++k) {
            int nCell = 16 * nLine + k;
            if (k < 12) {
                hmi.fields.push_back(ByteField<CHMI>(
                    Indexed("CHMI::m_screen", nCell), [nCell](CHMI& h) -> char& { return h.m_screen[nCell]; },
                    (BYTE)HmiText(nLine)[(size_t)k]));
                hmi.fields.push_back(IntField<CHMI>(
                    Indexed("CHMI::m_nCellGlyph", nCell),
                    [nCell](CHMI& h) -> int& { return h.m_nCellGlyph[nCell]; }, 300 + nCell));
            } else {
                hmi.unchanged.push_back(ByteField<CHMI>(
                    Indexed("CHMI::m_screen", nCell), [nCell](CHMI& h) -> char& { return h.m_screen[nCell]; },
                    ' '));
                hmi.unchanged.push_back(IntField<CHMI>(
                    Indexed("CHMI::m_nCellGlyph", nCell),
                    [nCell](CHMI& h) -> int& { return h.m_nCellGlyph[nCell]; }, kGlyphBlank));
            }
        }
    }
    r.push_back(hmi);

    Record pwm{"PWM (11)", 11, "P01", {}};
    IntArray(pwm.fields, "CPWM::m_nWidth", &CPWM::m_nWidth, kPwmStages, 100);
    IntArray(pwm.fields, "CPWM::m_nPeriod", &CPWM::m_nPeriod, kPwmStages, 200);
    pwm.unchanged = PwmModeAsConstructed();
    r.push_back(pwm);

    Record shift{"shift (12)", 12, "S01", {}};
    IntArray(shift.fields, "CShift::m_nParam", &CShift::m_nParam, 2, 3);
    shift.unchanged = {INT_FIELD(CShift, m_nParam[2], 1)};
    r.push_back(shift);

    // Link, timer, counter and clock switch: as the current record.
    for (int t : {13, 20, 21, 22}) {
        Record c = same(t);
        c.symbol = "B" + std::to_string(t);
        r.push_back(c);
    }

    r.push_back(
        {"analog comparator (23)",
         23,
         "B23",
         {INT_FIELD(CAnalogCompare, m_nMode, 3), FLOAT_FIELD(CAnalogCompare, m_fRefValue, 2.25f),
          INT_FIELD(CAnalogCompare, m_nParam, 2), INT_FIELD(CAnalogCompare, m_nBlockNo, 7)},
         {FLOAT_FIELD(CAnalogCompare, m_fPreValue1, 0.0f), FLOAT_FIELD(CAnalogCompare, m_fPreValue2, 0.0f)}});
    r.push_back({"V input (33)", 33, "V03", {FLOAT_FIELD(CV, m_fValue, 4.25f)}});
    r.push_back({"split item (36)", 36, "2", {INT_FIELD(CSplitBlock, m_nMode, 1)}, {}, "B20/2"});
    r.push_back({"AT input (37)", 37, "AT01", {}, {INT_FIELD(CAT, m_nParam, 0)}});
    r.push_back({"AQ output (38)", 38, "AQ02", {}, {INT_FIELD(CAQ, m_nParam, 0)}});
    r.push_back({"data register (39)",
                 39,
                 "B39",
                 {INT_FIELD(CDR, m_nPreset, 1200)},
                 {INT_FIELD(CDR, m_nValue, 0), INT_FIELD(CDR, m_nCurValue, 0), INT_FIELD(CDR, m_nDrNo, 1)}});
    r.push_back({"add/subtract (50)",
                 50,
                 "B50",
                 {INT_FIELD(CAS, m_nPreValue1, -15), INT_FIELD(CAS, m_nPreValue2, 27),
                  INT_FIELD(CAS, m_nPreValue3, 4)},
                 {INT_FIELD(CAS, m_nBlockNo, 1), INT_FIELD(CAS, m_nCurValue, 0)}});
    r.push_back({"multiply/divide (51)",
                 51,
                 "B51",
                 {INT_FIELD(CMD, m_nPreValue1, 12), INT_FIELD(CMD, m_nPreValue2, -3),
                  INT_FIELD(CMD, m_nPreValue3, 9)},
                 {INT_FIELD(CMD, m_nBlockNo, 1), INT_FIELD(CMD, m_nCurValue, 0)}});
    r.push_back({"PID (52)",
                 52,
                 "B52",
                 {INT_FIELD(CPID, m_nSV, 500), INT_FIELD(CPID, m_nPV, 480), INT_FIELD(CPID, m_nTs, 25),
                  INT_FIELD(CPID, m_nKp, 150), INT_FIELD(CPID, m_nTi, 40), INT_FIELD(CPID, m_nTd, 6),
                  INT_FIELD(CPID, m_nParam, 1)},
                 {INT_FIELD(CPID, m_nBlockNo, 1), INT_FIELD(CPID, m_nCurValue, 0)}});
    Record mx{"multiplexer (53)",
              53,
              "B53",
              {},
              {INT_FIELD(CMX, m_nExtra1, 0), INT_FIELD(CMX, m_nCurValue, 0), INT_FIELD(CMX, m_nMxNo, 1),
               INT_FIELD(CMX, m_nExtra2, 0)}};
    IntArray(mx.fields, "CMX::m_nPreset", &CMX::m_nPreset, 4, -101);
    r.push_back(mx);
    r.push_back(
        {"analog ramp (54)",
         54,
         "B54",
         {INT_FIELD(CAR, m_nLevel[0], 110), INT_FIELD(CAR, m_nLevel[1], 220),
          INT_FIELD(CAR, m_nLevel[2], 330), INT_FIELD(CAR, m_nLevel[3], 440), INT_FIELD(CAR, m_nRate, 25),
          FLOAT_FIELD(CAR, m_fRatio, 0.375f), INT_FIELD(CAR, m_nOffset, -12)},
         {INT_FIELD(CAR, m_nMode, 1), INT_FIELD(CAR, m_nBlockNo, 1), INT_FIELD(CAR, m_nCurValue, 0),
          INT_FIELD(CAR, m_nParam, 0)}});
    for (int t : {2, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18, 19, 24, 25, 26, 27, 28, 29, 30, 31, 32}) {
        std::string symbol = "B" + std::to_string(t);
        r.push_back({"simple kind (" + std::to_string(t) + ")", t, symbol, {}});
    }
    return r;
}

// ---- running the records

class GoldenRecords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::UseFbdResources());
        folder = std::make_unique<ModelFolder>(std::vector<FixtureModel>{FixtureModel{}});
        ASSERT_TRUE(doc.ReadModelFiles());
        ASSERT_TRUE(doc.NewProjectFromChoice(nullptr, 0, 0, 0));
    }
    void TearDown() override { folder.reset(); }

    // The bytes the block writer gives for these blocks (the view takes them over).
    std::string WriteSection(const std::vector<CItemBase*>& blocks) {
        CFbdProgramData view;
        for (CItemBase* p : blocks)
            view.m_blockList.Add(p);
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        doc.SaveBlocks(ar, view);
        ar.Close();
        return std::string((const char*)file.GetBufferPtr(), (size_t)file.GetLength());
    }

    // Reads a block section with the current or the old block reader under the given header; the whole
    // section must be taken, no byte more or less.
    void ReadSection(const std::string& bytes, const char* header, bool bOld, CFbdProgramData& view) {
        // Each read starts from a fresh operand pool, as opening a file does.
        ASSERT_TRUE(doc.NewProjectFromChoice(nullptr, 0, 0, 0));
        std::vector<BYTE> copy(bytes.begin(), bytes.end());
        CMemFile file(copy.data(), (UINT)copy.size());
        CArchive ar(&file, CArchive::load);
        doc.m_strHeader = header;
        try {
            if (bOld)
                doc.LoadBlocksOld(ar, view);
            else
                doc.LoadBlocks(ar, view);
        } catch (CException* e) {
            e->Delete();
            ADD_FAILURE() << "the reader refused the section";
            return;
        }
        EXPECT_EQ(ar.GetBytesLeft(), 0u) << "bytes of the section left unread";
    }

    // The first byte where the writer differs from the golden bytes, with the field it belongs to.
    static void ExpectSameBytes(const std::string& written, const Golden& golden) {
        size_t n = std::min(written.size(), golden.bytes.size());
        for (size_t i = 0; i < n; ++i) {
            if (written[i] != golden.bytes[i]) {
                ADD_FAILURE() << "byte " << i << " is " << (int)(BYTE)written[i] << ", the layout has "
                              << (int)(BYTE)golden.bytes[i] << " (field " << golden.FieldAt(i) << ")";
                return;
            }
        }
        EXPECT_EQ(written.size(), golden.bytes.size()) << "the record has a different length";
    }

    // Reads golden records one at a time, each followed by a simple block, so that a reader that takes a
    // different number of bytes for a record shows on the block behind it.
    void ReadEach(const std::vector<Record>& records, const char* header, bool bOld) {
        SCOPED_TRACE(header);
        Record end{"end marker", 24, "END", {}};
        end.bText3 = std::string(header) == kUlvoHeader;
        for (const Record& r : records) {
            SCOPED_TRACE(r.what);
            Golden golden = Section({&r, &end});
            CFbdProgramData view;
            ReadSection(golden.bytes, header, bOld, view);
            ASSERT_EQ(view.m_blockList.Size(), 2);
            ExpectBlock(view.m_blockList.m_blocks[0], r);
            ExpectBlock(view.m_blockList.m_blocks[1], end);
        }
    }

    std::unique_ptr<ModelFolder> folder;
    CFbdDocData doc;
};

} // namespace

// The golden values can show a swap: within a record every field has bytes of its own, and every field after
// the common part differs from the value a new block of the kind has (so a field a reader skips shows too).
TEST_F(GoldenRecords, EveryGoldenValueIsDistinctAndNotTheConstructorValue) {
    std::vector<Record> records = CurrentRecords();
    for (Record& r : OldRecords())
        records.push_back(std::move(r));
    for (VersionRecord& v : GatedRecords())
        records.push_back(std::move(v.record));
    for (const Record& r : records) {
        SCOPED_TRACE(r.what);
        std::vector<std::pair<std::string, std::string>> seen;
        for (const Field& f : r.All()) {
            if (f.bCellByte)
                continue;
            std::string bytes;
            f.put(bytes);
            for (const auto& [name, other] : seen)
                EXPECT_NE(bytes, other) << f.name << " and " << name << " have the same bytes";
            seen.emplace_back(f.name, bytes);
        }
        std::unique_ptr<CItemBase> fresh(CreateBlock(r.nType));
        ASSERT_NE(fresh, nullptr);
        for (const Field& f : r.fields)
            EXPECT_FALSE(f.holds(*fresh)) << f.name << " has its constructor value";
    }
}

// The writer gives every block kind's golden record, byte for byte.
TEST_F(GoldenRecords, WriterGivesTheGoldenRecordOfEveryKind) {
    const std::vector<Record> records = CurrentRecords();
    for (const Record& r : records) {
        SCOPED_TRACE(r.what);
        CItemBase* p = MakeBlock(r);
        ASSERT_NE(p, nullptr);
        ExpectSameBytes(WriteSection({p}), Section({&r}));
    }
    // Every kind that a block can be made of has its record here.
    for (const BlockKind& kind : BlockKinds()) {
        bool bFound = false;
        for (const Record& r : records)
            bFound = bFound || r.nType == Code(kind.type);
        EXPECT_TRUE(bFound) << "no golden record for type " << Code(kind.type);
    }
}

// The reader takes every golden record of the current layout into a block with exactly its values.
TEST_F(GoldenRecords, ReaderTakesTheGoldenRecordOfEveryKind) {
    ReadEach(CurrentRecords(), kCurrentHeader, false);
}

// The codes the reader takes are exactly those of the kinds table: every golden record's code has a row, and
// a record of any other code is refused with nothing read.
TEST_F(GoldenRecords, ReaderTakesExactlyTheCodesOfTheKindsTable) {
    for (const Record& r : CurrentRecords())
        EXPECT_NE(FindBlockKind(r.nType), nullptr) << "golden record of type " << r.nType << " has no row";
    for (int code = -1; code <= 70; ++code) {
        if (FindBlockKind(code) != nullptr)
            continue;
        SCOPED_TRACE(code);
        Record r{"no kind", code, "X01", {}};
        const Golden golden = Section({&r});
        ASSERT_TRUE(doc.NewProjectFromChoice(nullptr, 0, 0, 0));
        std::vector<BYTE> copy(golden.bytes.begin(), golden.bytes.end());
        CMemFile file(copy.data(), (UINT)copy.size());
        CArchive ar(&file, CArchive::load);
        doc.m_strHeader = kCurrentHeader;
        CFbdProgramData view;
        bool refused = false;
        try {
            doc.LoadBlocks(ar, view);
        } catch (CException* e) {
            e->Delete();
            refused = true;
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(view.m_blockList.Size(), 0);
    }
}

// Files of older versions hold records without their gated fields; the members keep their constructor values.
TEST_F(GoldenRecords, ReaderTakesTheRecordsOfOlderVersions) {
    for (const VersionRecord& v : GatedRecords()) {
        SCOPED_TRACE(v.header);
        ReadEach({v.record}, v.header, false);
    }
}

// Files of version 2.5 and below: the old record of every kind, and the common part with the third text under
// the header "Ulvo Ver:0.1".
TEST_F(GoldenRecords, OldReaderTakesTheOldRecordOfEveryKind) {
    ReadEach(OldRecords(), kOldHeader, true);

    std::vector<Record> ulvo = OldRecords();
    for (Record& r : ulvo)
        r.bText3 = true;
    ReadEach(ulvo, kUlvoHeader, true);
}

// The block section sits in the file behind the comment section, and a whole file with it reads back into the
// same blocks.
TEST_F(GoldenRecords, BlockSectionSitsInTheFileAsLaidOut) {
    const std::vector<Record> records = CurrentRecords();
    std::vector<const Record*> all;
    CFbdProgramData view;
    for (const Record& r : records) {
        all.push_back(&r);
        view.m_blockList.Add(MakeBlock(r));
    }
    Golden golden = Section(all);
    std::string file = test::SaveToBytes(doc, view);

    // Header text, nine DWORDs, the calibration of inputs 1-4, 40 user glyphs, an empty comment section.
    std::string before;
    Text(before, (const char*)doc.m_strHeader);
    const size_t nAt = before.size() + 9 * 4 + 12 * 4 + 40 * 32 + 4;
    ASSERT_GE(file.size(), nAt + golden.bytes.size());
    ExpectSameBytes(file.substr(nAt, golden.bytes.size()), golden);
    // Behind it: the empty link and pin sections.
    EXPECT_EQ(file.substr(nAt + golden.bytes.size(), 8), std::string(8, '\0'));

    CFbdDocData doc2;
    CFbdProgramData view2;
    ASSERT_EQ(test::ReadFromBytes(file, doc2, view2), ProjectReadStatus::Ok);
    ASSERT_EQ(view2.m_blockList.Size(), (int)records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i].what);
        ExpectBlock(view2.m_blockList.m_blocks[i], records[i]);
    }
}

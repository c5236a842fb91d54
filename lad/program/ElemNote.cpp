// The operand comment store and its block of the .cli file:
//   group count (4 bytes); per group: entry count (4), key (4); per entry: number (4), length (4), the text.
// The reader refuses a count whose smallest possible bytes exceed what is left of the file, a group of more
// entries than a group can use (kMaxNoteEntries: each entry goes into the group's sorted list, so a group of
// 200,000 entries cost minutes) and a text length that is negative or beyond the bytes left; a text of 2,000
// bytes or more is read whole and cut to 1,999.
// A text ends at its first zero byte, as it did in the fixed buffer the format was made for.
#include "lad/program/ElemNote.h"

#include "lad/program/ArchiveReads.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lad {

namespace {

constexpr int kGroupHeadBytes = 8; // entry count and key
constexpr int kEntryHeadBytes = 8; // number and length

[[noreturn]] void Refuse() {
    AfxThrowArchiveException(CArchiveException::badIndex);
}

void CheckCount(CArchive& ar, int nCount, int nMinBytes) {
    if (!CountFits(ar, nCount, nMinBytes))
        Refuse();
}

// The text of a comment as the store keeps it: up to its first zero byte, at most kMaxNoteLength bytes.
// An entry of length 0 brings an empty buffer, whose pointer may be null: no byte is looked at then.
CString NoteText(const char* p, int n) {
    const int nMax = std::min(n, kMaxNoteLength);
    if (nMax <= 0)
        return CString();
    const void* zero = std::memchr(p, 0, (size_t)nMax);
    return CString(p, zero ? (int)((const char*)zero - p) : nMax);
}

// The entry number an operand text names (its last two characters, both hex digits, as a number, less one),
// or false.
bool OperandEntry(const CString& s, int& nEntry) {
    const int n = s.GetLength();
    if (n < 2 || !std::isxdigit((unsigned char)s[n - 2]) || !std::isxdigit((unsigned char)s[n - 1]))
        return false;
    const char digits[3] = {s[n - 2], s[n - 1], '\0'};
    nEntry = (int)std::strtol(digits, nullptr, 16) - 1;
    return true;
}

char CharAt(const CString& s, int i) {
    return i < s.GetLength() ? s[i] : '\0';
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// CElemNoteGroup

bool CElemNoteGroup::SetNote(int number, const CString& text) {
    // Kept as the file reads it back: up to a zero byte, at most kMaxNoteLength bytes.
    const CString kept = NoteText(text.GetString(), text.GetLength());
    if (kept.IsEmpty()) {
        RemoveNote(number);
        return false;
    }
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const NoteEntry& e) { return e.number >= number; });
    if (it != m_entries.end() && it->number == number)
        it->text = kept;
    else
        m_entries.insert(it, NoteEntry{number, kept});
    return true;
}

void CElemNoteGroup::RemoveNote(int number) {
    std::erase_if(m_entries, [&](const NoteEntry& e) { return e.number == number; });
}

CString CElemNoteGroup::GetNote(int number) const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->number == number)
            return it->text;
    return CString();
}

void CElemNoteGroup::Store(CArchive& ar) const {
    ar << (int)m_entries.size() << m_nKey;
    for (const NoteEntry& e : m_entries) {
        ar << e.number << e.text.GetLength();
        ar.Write(e.text.GetString(), (UINT)e.text.GetLength());
    }
}

void CElemNoteGroup::Load(CArchive& ar) {
    const int nEntries = ReadInt(ar);
    if (nEntries > kMaxNoteEntries)
        Refuse();
    CheckCount(ar, nEntries, kEntryHeadBytes);
    m_nKey = ReadInt(ar);
    // The entries in file order after those the group holds, as SetNote would take them one by one: for each
    // number the last decides, an empty text removing it. Sorted once, not inserted one by one.
    std::vector<NoteEntry> read = m_entries;
    read.reserve(read.size() + (size_t)nEntries);
    std::vector<char> buffer;
    // The bytes left, counted here as the entries are read (asking the file costs two system calls).
    ULONGLONG left = ar.GetBytesLeft();
    for (int i = 0; i < nEntries; ++i) {
        const int number = ReadInt(ar);
        const int nLength = ReadInt(ar);
        left = left >= kEntryHeadBytes ? left - kEntryHeadBytes : 0;
        if (nLength < 0 || (ULONGLONG)nLength > left)
            Refuse();
        left -= (ULONGLONG)nLength;
        buffer.resize((size_t)nLength);
        ReadExactly(ar, buffer.data(), (UINT)nLength);
        read.push_back(NoteEntry{number, NoteText(buffer.data(), nLength)});
    }
    std::stable_sort(read.begin(), read.end(),
                     [](const NoteEntry& a, const NoteEntry& b) { return a.number < b.number; });
    m_entries.clear();
    for (size_t i = 0; i < read.size(); ++i) {
        const bool last = i + 1 == read.size() || read[i + 1].number != read[i].number;
        if (last && !read[i].text.IsEmpty())
            m_entries.push_back(std::move(read[i]));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// CElemNote

int CElemNote::NoteKeyFromText(char first, char second) {
    switch (first) {
        case 'I':
            return kNoteI;
        case 'X':
            return kNoteX;
        case 'Z':
            return kNoteZ;
        case 'Q':
            return kNoteQ;
        case 'Y':
            return kNoteY;
        case 'N':
            return kNoteN;
        case 'T':
            return kNoteT;
        case 'C':
            return kNoteC;
        case 'R':
            return kNoteR;
        case 'G':
            return kNoteG;
        case 'H':
            return kNoteH;
        case 'L':
            return kNoteL;
        case 'S':
            return kNoteShift;
        case 'A':
            return second == 'S' ? kNoteAS : kNoteAR;
        case 'M':
            return second == 'D' ? kNoteMD : second == 'X' ? kNoteMX : second == 'U' ? kNoteMU : kNoteM;
        case 'P':
            return second == 'I' ? kNotePI : kNoteP;
        case 'D':
            if (second == 'R')
                return kNoteDR;
            break;
        default:
            break;
    }
    return (unsigned char)second;
}

CString CElemNote::NoteKeyPrefix(int nKey) {
    switch (nKey) {
        case kNoteI:
            return "I";
        case kNoteX:
            return "X";
        case kNoteZ:
            return "Z";
        case kNoteQ:
            return "Q";
        case kNoteY:
            return "Y";
        case kNoteM:
            return "M";
        case kNoteN:
            return "N";
        case kNoteT:
            return "T";
        case kNoteC:
            return "C";
        case kNoteR:
            return "R";
        case kNoteG:
            return "G";
        case kNoteH:
            return "H";
        case kNoteP:
            return "P";
        case kNoteL:
            return "L";
        case kNoteAS:
            return "AS";
        case kNoteMD:
            return "MD";
        case kNotePI:
            return "PI";
        case kNoteMX:
            return "MX";
        case kNoteAR:
            return "AR";
        case kNoteShift:
            return "S";
        case kNoteDR:
            return "DR";
        default:
            return "I";
    }
}

CElemNoteGroup* CElemNote::FindGroup(int nKey) {
    for (CElemNoteGroup& g : m_groups)
        if (g.m_nKey == nKey)
            return &g;
    return nullptr;
}

const CElemNoteGroup* CElemNote::FindGroup(int nKey) const {
    return const_cast<CElemNote*>(this)->FindGroup(nKey);
}

CElemNoteGroup* CElemNote::AddGroup(int nKey) {
    m_groups.emplace_back(nKey);
    return &m_groups.back();
}

CString CElemNote::GetNote(const CString& strOperand) const {
    const CElemNoteGroup* g = FindGroup(NoteKeyFromText(CharAt(strOperand, 0), CharAt(strOperand, 1)));
    int nEntry = 0;
    if (g == nullptr || !OperandEntry(strOperand, nEntry))
        return CString();
    return g->GetNote(nEntry);
}

bool CElemNote::SetNote(const CString& strOperand, const CString& text) {
    const int nKey = NoteKeyFromText(CharAt(strOperand, 0), CharAt(strOperand, 1));
    int nEntry = 0;
    if (!OperandEntry(strOperand, nEntry))
        return false;
    // The operand's family gets its group on first use, also for an empty comment (the format's editor keeps
    // the group of every operand a comment was given for, if empty, and saves it).
    CElemNoteGroup* g = FindGroup(nKey);
    if (g == nullptr)
        g = AddGroup(nKey);
    return g->SetNote(nEntry, text);
}

void CElemNote::Store(CArchive& ar) const {
    ar << (int)m_groups.size();
    for (const CElemNoteGroup& g : m_groups)
        g.Store(ar);
}

void CElemNote::Load(CArchive& ar) {
    const int nGroups = ReadInt(ar);
    CheckCount(ar, nGroups, kGroupHeadBytes);
    for (int i = 0; i < nGroups; ++i)
        AddGroup(0)->Load(ar);
}

} // namespace lad

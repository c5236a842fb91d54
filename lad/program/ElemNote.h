// The operand comments of a ladder program: one group per operand family (keyed by its note key), each a list
// of (number, text) entries kept in ascending number, numbers unique, texts never empty. The store is a value:
// it copies deeply and compares by its groups in list order. Store and Load write and read the comment block
// of the .cli file; Load trusts no count or length of the file (see ElemNote.cpp).
#pragma once

#include "platform/core/Archive.h"
#include "platform/core/String.h"

#include <deque>
#include <vector>

namespace lad {

// A comment longer than this is cut to it (the store keeps what the relay's programming software always kept).
inline constexpr int kMaxNoteLength = 1999;
// The entries one group can hold: an operand's number is two hex digits, so its entry is -1 to 254. A file
// whose group counts more is refused where the count is read.
inline constexpr int kMaxNoteEntries = 256;

// Note keys of the operand families (a numbering of the comment store only, not the element kind codes).
enum NoteKey : int {
    kNoteI = 1,
    kNoteX = 2,
    kNoteZ = 3,
    kNoteQ = 4,
    kNoteY = 5,
    kNoteM = 6,
    kNoteN = 7,
    kNoteT = 8,
    kNoteC = 9,
    kNoteR = 10,
    kNoteG = 11,
    kNoteH = 12,
    kNoteP = 13,
    kNoteL = 14,
    kNoteAS = 20,
    kNoteMD = 21,
    kNotePI = 22,
    kNoteMX = 23,
    kNoteAR = 24,
    kNoteShift = 25,
    kNoteDR = 26,
    kNoteMU = 27,
};

struct NoteEntry {
    int number = 0; // the operand's number less one (T0A, timer 10, is entry 9)
    CString text;
    bool operator==(const NoteEntry&) const = default;
};

class CElemNoteGroup {
public:
    explicit CElemNoteGroup(int nKey = 0) : m_nKey(nKey) {}
    bool operator==(const CElemNoteGroup&) const = default;

    // Sets the comment of entry number (cut at a zero byte and to kMaxNoteLength bytes); an empty text removes
    // the entry and returns false.
    bool SetNote(int number, const CString& text);
    // Removes the entry of that number, if any.
    void RemoveNote(int number);
    // The comment of entry number, or an empty text.
    CString GetNote(int number) const;

    void Store(CArchive& ar) const;
    // Reads one group's entry count, key and entries (the key read replaces the group's).
    void Load(CArchive& ar);

    int m_nKey;
    std::vector<NoteEntry> m_entries; // ascending number
};

class CElemNote {
public:
    bool operator==(const CElemNote&) const = default;

    // Note key of the first two characters of an operand text ('T','0' → 8; 'A','S' → 20 ...). Any other
    // combination gives the character code of second, which names no group.
    static int NoteKeyFromText(char first, char second);
    // The operand prefix of a note key ("T", "AS" ...); "I" for a key that has none.
    static CString NoteKeyPrefix(int nKey);

    // The first group of that key, or null. The pointer stays valid while groups are only added.
    CElemNoteGroup* FindGroup(int nKey);
    const CElemNoteGroup* FindGroup(int nKey) const;
    // Appends a new empty group of that key (without looking for one: callers call FindGroup first).
    CElemNoteGroup* AddGroup(int nKey);
    // The comment of an operand text such as T0A, AS01 or DR1F; empty when there is none.
    CString GetNote(const CString& strOperand) const;
    // Sets (or with an empty text removes) the comment of an operand text ("II01", "TT05", "AS0A": the family's
    // letters, a one-letter family's letter twice, and the number's two hex digits); the family's group is made
    // when it has none, for an empty text too. False when the text names no number, or the comment was removed.
    bool SetNote(const CString& strOperand, const CString& text);
    void RemoveAll() { m_groups.clear(); }
    int GroupCount() const { return (int)m_groups.size(); }

    void Store(CArchive& ar) const;
    // Appends the groups of a comment block to those present. Throws CArchiveException on a damaged block.
    void Load(CArchive& ar);

    std::deque<CElemNoteGroup> m_groups; // creation order; a deque keeps FindGroup's pointers valid
};

} // namespace lad

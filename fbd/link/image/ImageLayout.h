// Where each input pin of a block's record sits in the program image of firmware above 2.5, by the record's
// command number: the one table both the encoder and the record decoder read, so the two cannot disagree.
#pragma once

#include "fbd/blocks/Blocks.h"

namespace fbd::image::layout {

// Slot writing rules.
enum class Slot {
    Padded, // the first four characters, padded with spaces ("I01 ", "B012")
    Whole,  // every character of the name (at most the slot's four), no padding
    Coil,   // padded like Padded; "HHH" and "LLL" take three bytes
};

// Where one input pin of a record goes.
struct Place {
    enum Kind { None, SlotAt, RefAt, HsAt } kind = None;
    int pos = 0;
    Slot slot = Slot::Padded;
    int spacesTo = 0; // a reference: spaces after the name up to this byte (0: keep what is there)
};

inline Place SlotP(int pos, Slot s = Slot::Padded) {
    Place p;
    p.kind = Place::SlotAt;
    p.pos = pos;
    p.slot = s;
    return p;
}

inline Place RefP(int pos, int spacesTo = 0) {
    Place p;
    p.kind = Place::RefAt;
    p.pos = pos;
    p.spacesTo = spacesTo;
    return p;
}

inline Place HsP(int pos) {
    Place p;
    p.kind = Place::HsAt;
    p.pos = pos;
    return p;
}

inline int ModeOf(const CItemBase& b) {
    switch (b.m_nType) {
        case 20:
            return static_cast<const CTimer&>(b).m_nMode;
        case 21:
            return static_cast<const CCounter&>(b).m_nMode;
        case 23:
            return static_cast<const CAnalogCompare&>(b).m_nMode;
        case 11:
            return static_cast<const CPWM&>(b).m_nMode;
        default:
            return 0;
    }
}

// The place of input pin n of a record, by the record's command number.
inline Place PlaceOf(int nCommand, const CItemBase& b, int n) {
    const int mode = ModeOf(b);
    switch (nCommand) {
        case 73:
            return n >= 1 && n <= 3 ? SlotP(9 + 4 * n) : Place{};
        case 133:
            return n >= 1 && n <= 4 ? SlotP(9 + 4 * n) : Place{};
        case 76:
        case 77:
            if (n == 1)
                return SlotP(15);
            if (mode == 6)
                return n == 2 ? RefP(22, 26) : n == 3 ? RefP(30, 34) : Place{};
            if (mode == 0 || mode == 4 || mode == 7)
                return n == 2 ? RefP(26, 30) : Place{};
            return n == 2 ? SlotP(22) : n == 3 ? RefP(26, 30) : Place{};
        case 78:
        case 79:
            if (mode == 6 || mode == 7) {
                if (n == 1)
                    return HsP(21);
                if (n == 2)
                    return SlotP(15);
                if (mode == 6)
                    return n == 3 ? SlotP(25) : n == 4 ? RefP(29, 35) : Place{};
                return n == 3 ? RefP(25) : n == 4 ? RefP(30) : n == 5 ? RefP(37) : Place{};
            }
            return n == 1   ? SlotP(15)
                   : n == 2 ? SlotP(21)
                   : n == 3 ? SlotP(25)
                   : n == 4 ? RefP(29, 35)
                            : Place{};
        case 80:
            return n == 1 ? SlotP(15) : Place{};
        case 81:
            if (n == 1)
                return SlotP(15, Slot::Whole);
            if (n == 2)
                return RefP(22);
            if (n == 3)
                return (mode == 3 || mode == 4 || mode == 6 || mode == 7) ? RefP(32) : RefP(27);
            return n == 4 ? RefP(32) : Place{};
        case 82:
            return n == 1 ? SlotP(15, Slot::Whole) : n >= 2 && n <= 4 ? RefP(19 + 7 * (n - 2)) : Place{};
        case 83: {
            static const int refs[] = {20, 27, 34, 40, 46, 52};
            return n == 1 ? SlotP(15, Slot::Whole) : n >= 2 && n <= 7 ? RefP(refs[n - 2]) : Place{};
        }
        case 84:
        case 85: {
            static const int slots[] = {15, 20, 24};
            static const int refs[] = {28, 35, 42, 49, 55, 61, 67};
            const int nRefs = nCommand == 84 ? 4 : 7;
            if (n >= 1 && n <= 3)
                return SlotP(slots[n - 1], Slot::Whole);
            return n >= 4 && n < 4 + nRefs ? RefP(refs[n - 4]) : Place{};
        }
        case 86:
            return n == 1 ? SlotP(15, Slot::Whole) : n == 2 ? RefP(19) : Place{};
        case 131:
            return n == 1 ? SlotP(15, Slot::Whole) : Place{};
        case 114:
            return n == 1 ? RefP(13, 19) : Place{};
        case 74:
        case 88:
        case 90:
            return n == 1 ? SlotP(10, Slot::Coil) : Place{};
        case 89: {
            static const int slots[] = {10, 17, 21, 25};
            return n >= 1 && n <= 4 ? SlotP(slots[n - 1], Slot::Whole) : Place{};
        }
        case 91:
            return n == 1 ? SlotP(10, Slot::Whole) : n == 2 ? SlotP(14, Slot::Whole) : Place{};
        default:
            return Place{};
    }
}

} // namespace fbd::image::layout

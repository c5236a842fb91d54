// One block field that the project file stores and a run writes, as both keepers of stored values see it
// (CStoredFieldKeeper for the fields a run writes, CStoredInputKeeper for the input values): where it is and
// how its value is read, compared and written back. Ints and floats go by their bits, texts as they are.
#pragma once

#include "platform/core/String.h"

#include <cstdint>
#include <cstring>

namespace fbd {

// A field's value, kept apart from its block.
struct StoredValue {
    std::uint32_t bits = 0;
    CString text;
    bool operator==(const StoredValue& o) const { return bits == o.bits && text == o.text; }
};

struct StoredField {
    enum Kind : unsigned char { None, Int, Float, Text };
    void* at = nullptr;
    Kind kind = None;
    // Only a run writes it (no dialog or key edits it): it always takes its stored value back.
    bool bRunOnly = false;

    StoredField() = default;
    explicit StoredField(int& v, bool runOnly = false) : at(&v), kind(Int), bRunOnly(runOnly) {}
    explicit StoredField(float& v) : at(&v), kind(Float) {}
    explicit StoredField(CString& v) : at(&v), kind(Text) {}

    bool Exists() const { return kind != None; }
    StoredValue Read() const {
        StoredValue v;
        if (kind == Text)
            v.text = *static_cast<const CString*>(at);
        else
            std::memcpy(&v.bits, at, sizeof v.bits);
        return v;
    }
    bool Holds(const StoredValue& v) const {
        if (kind == Text)
            return *static_cast<const CString*>(at) == v.text;
        return std::memcmp(at, &v.bits, sizeof v.bits) == 0;
    }
    void Write(const StoredValue& v) const {
        if (kind == Text)
            *static_cast<CString*>(at) = v.text;
        else
            std::memcpy(at, &v.bits, sizeof v.bits);
    }
};

static_assert(sizeof(int) == sizeof(std::uint32_t) && sizeof(float) == sizeof(std::uint32_t));

} // namespace fbd

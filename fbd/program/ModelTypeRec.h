// The FBD editor's relay model record: one model's name and capacities. It is the shared capacity-file record
// (common/controls reads the files into it) plus the second analog-input count that only the FBD editor
// keeps. Every capacity check of the program reads the document's own copy of the current model.
#pragma once

#include "common/controls/ModelFiles.h"

#include <memory>

namespace fbd {

class CModelTypeRec : public CModelFileRec {
public:
    CModelTypeRec() = default;
    // A list entry as the capacity file reader gave it (index and MU count included).
    explicit CModelTypeRec(const CModelFileRec& rec) : CModelFileRec(rec) {}
    CModelTypeRec(const CModelTypeRec&) = default;
    CModelTypeRec& operator=(const CModelTypeRec&) = default;
    virtual ~CModelTypeRec() = default;

    // A copy for the caller with three exceptions: the second analog-input count is the analog-input count,
    // Z is always 4, and the index stays 0 (the callers that need it set it).
    std::unique_ptr<CModelTypeRec> Clone() const;

    int m_nAnalogInput2 = 0; // no line of the capacity file: a copy sets it to m_nAnalogInput
};

// The Z operands every current model offers, whatever its capacity record says.
inline constexpr int kZOperands = 4;

} // namespace fbd

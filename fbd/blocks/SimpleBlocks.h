// The simple block kinds: inputs, outputs, markers, gates, edges, pulse, RS trigger, constants, HMI, data
// link, shift and the truth table. They draw with the base drawing; their logic is the simulator's. Only HMI,
// data link, shift and the truth table carry members of their own.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

// A kind with a run-time class of its own and nothing but the base.
#define FBD_SIMPLE_BLOCK(name)                                                                               \
    class name : public CItemBase {                                                                          \
        DECLARE_SERIAL(name)                                                                                 \
    public:                                                                                                  \
        name();                                                                                              \
        CItemBase* Clone() const override;                                                                   \
    };

FBD_SIMPLE_BLOCK(COutput)
FBD_SIMPLE_BLOCK(CYOut)
FBD_SIMPLE_BLOCK(CHighInput)
FBD_SIMPLE_BLOCK(CLowInput)
FBD_SIMPLE_BLOCK(CPulse)
FBD_SIMPLE_BLOCK(CRSTrigger)
FBD_SIMPLE_BLOCK(CDif)
FBD_SIMPLE_BLOCK(CDdif)
FBD_SIMPLE_BLOCK(CAnd)
FBD_SIMPLE_BLOCK(CAndEdge)
FBD_SIMPLE_BLOCK(CNAnd)
FBD_SIMPLE_BLOCK(CNAndEdge)
FBD_SIMPLE_BLOCK(COR)
FBD_SIMPLE_BLOCK(CNOR)
FBD_SIMPLE_BLOCK(CXOR)
FBD_SIMPLE_BLOCK(CNOT)
// No type code and nothing creates them; kept as kinds of their own.
FBD_SIMPLE_BLOCK(CReset)
FBD_SIMPLE_BLOCK(CSet)

// A kind a person switches while the diagram runs: the base and its switch marks.
#define FBD_SWITCHED_BLOCK(name)                                                                             \
    class name : public CItemBase, public CSwitchedElement {                                                 \
        DECLARE_SERIAL(name)                                                                                 \
    public:                                                                                                  \
        name();                                                                                              \
        CItemBase* Clone() const override;                                                                   \
    };

FBD_SWITCHED_BLOCK(CInput)
FBD_SWITCHED_BLOCK(CX)
FBD_SWITCHED_BLOCK(CMarker)
FBD_SWITCHED_BLOCK(CZ)

#undef FBD_SIMPLE_BLOCK
#undef FBD_SWITCHED_BLOCK

// Marker N: answers the run-time class query with CItemBase's.
class CN : public CItemBase, public CSwitchedElement {
public:
    CN();
    CItemBase* Clone() const override;
};

inline constexpr int kHmiCells = 64;
inline constexpr int kBlankGlyph = 279;

class CHMI : public CItemBase {
    DECLARE_SERIAL(CHMI)
public:
    CHMI();
    // Copies the parameter and the screen text; the glyph cells of the copy stay blank until set again.
    CItemBase* Clone() const override;

    int m_nParam = 0;
    int m_nCellGlyph[kHmiCells];
    char m_screen[kHmiCells];
};

class CShift : public CItemBase {
    DECLARE_SERIAL(CShift)
public:
    CShift();
    CItemBase* Clone() const override;

    int m_nParam[3] = {0, 8, 1};
};

class CLink : public CItemBase {
    DECLARE_SERIAL(CLink)
public:
    CLink();
    CItemBase* Clone() const override;

    // Mode first; in mode 0 the sheet editor keeps the sixth at s mod 8 and the fourth at (s mod 8) * 8 + 1.
    int m_nParam[6] = {0, 0, 1, 1, 8, 0};
};

// The four-input truth table: bit k of the mask is the output for k = in1 + 2 in2 + 4 in3 + 8 in4.
class CBoolean : public CItemBase {
public:
    CBoolean();
    CItemBase* Clone() const override;

    int m_nTruthMask = 0;
};

} // namespace fbd

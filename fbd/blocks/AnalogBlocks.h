// The four analog value blocks: analog input (Ai), V value (V), temperature input (AT) and analog output
// (AQ). Each shows one line under its symbol, "value:" and its number; the screen shows the active view's
// tables, paper shows the block's own value where the two differ.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

// Channel number of an analog block: the two characters after the symbol's prefix, read with atoi.
int AnalogChannel(const CString& strSymbol, int nPrefixLength);

class CAinput : public CItemBase {
    DECLARE_SERIAL(CAinput)
public:
    CAinput();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;

    float m_fPrevValue = 0;
    float m_fValue = 0;
};

class CV : public CItemBase {
    DECLARE_SERIAL(CV)
public:
    CV();
    CItemBase* Clone() const override;
    // Shows gain n x analog value n + offset n of the active view and keeps what it shows (KeepShownValue);
    // printing keeps nothing.
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    // gain n x analog value n + offset n of the active view (0 without a view or channel).
    float ComputeValue() const;
    // The value shown becomes the block's: the last one moves to m_fPrevValue, ComputeValue() to m_fValue.
    void KeepShownValue();

    float m_fValue = 0;
    float m_fPrevValue = 0;
};

class CAT : public CItemBase {
    DECLARE_SERIAL(CAT)
public:
    CAT();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;

    int m_nParam = 0;
};

class CAQ : public CItemBase, public CSwitchedElement {
    DECLARE_SERIAL(CAQ)
public:
    CAQ();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;

    int m_nCurValue = 0;
    int m_nParam = 0;
};

} // namespace fbd

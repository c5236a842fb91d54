// The PWM block (type 11): eight stages of period and width (mode 1) or a pulse train of number and frequency
// (mode 2), each value a constant or a reference to a value source of the relay program. Also the parser of
// those references in relay program records.
#pragma once

#include "common/HexDigits.h"
#include "fbd/blocks/ItemBase.h"

namespace fbd {

// Source kinds of a period or width.
enum PwmSourceKind {
    kSourceConstant = 0,
    kSourceV = 2,
    kSourceA = 3,
    kSourceAT = 4,
    kSourceAQ = 5,
    kSourceBlock = 6
};

inline constexpr int kPwmStages = 8;

class CPWM : public CItemBase {
    DECLARE_SERIAL(CPWM)
public:
    CPWM();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    UINT BitmapId() const;
    // The stage the block shows (drawn, printed, on the Key Pad's page): while the monitor shows a relay's
    // values, the stage the relay runs (m_nRunStage, as the last poll read it); otherwise m_nStage, the
    // stage in effect on the PC. The project's stage is never overwritten by the relay's, so it is there
    // again as soon as monitoring ends.
    int ShownStage() const { return m_bMonitoring ? m_nRunStage : m_nStage; }

    // The source kind of a reference field of a relay program record ("1A0A", "1AT02", "1AQ01", "1V1F",
    // "1B012"); its number goes to *number. A field that does not start with '1' gives 0 and leaves *number.
    // Reads at most nLength characters of ref (the field's length), and never past a terminating zero.
    static int ParseSourceRef(const char* ref, int* number);
    static int ParseSourceRef(const char* ref, int nLength, int* number);

    int m_nWidth[kPwmStages] = {0, 0, 0, 0, 0, 0, 0, 0};
    int m_nPeriod[kPwmStages] = {1, 1, 1, 1, 1, 1, 1, 1};
    int m_nWidthSource[kPwmStages] = {0, 0, 0, 0, 0, 0, 0, 0};
    int m_nPeriodSource[kPwmStages] = {0, 0, 0, 0, 0, 0, 0, 0};
    int m_nLivePeriod = 0;
    int m_nLiveWidth = 0;
    int m_nRunStage = 0;
    int m_nStage = 0;
    int m_nMode = 1;
    int m_nOutput = 1;
    int m_nPwmIndex = 0;
};

} // namespace fbd

// The Parameters List's model: the order in which the blocks of a diagram are listed, the row of texts each
// block contributes (list text, picture, caption and its parameters as display texts) and the details text
// of one row. It needs no window: CParamListDlg shows what these functions build.
#pragma once

#include "fbd/blocks/ItemBase.h"

#include "platform/core/String.h"

#include <deque>
#include <vector>

namespace fbd {

class CModelTypeRec;

// The texts of one listed block. A value type: the dialog keeps one per list item.
struct CParamRow {
    int m_nMode = 0;  // PWM mode; timer, counter and clock switch mode + 1
    int m_nType = 0;  // block type code
    int m_nBlock = 0; // index in the program's block list
    CString m_strMode;
    CString m_strTimeBase;
    CString m_strTimeBase2;
    CString m_strValue1;
    CString m_strValue2;
    CString m_strValue3;
    CString m_strValue4;
    CString m_strLabel;
    CString m_strPwmOn[8];
    CString m_strPwmOff[8];
    CString m_strTypeName;
    CString m_strLinkBits;
    CString m_strLinkCoil;
    CString m_strLinkMemory;
    CString m_strFixedTime;
    CString m_strUpperValue;
    CString m_strLowerValue;
    CString m_strRtcWeek;
    CString m_strRtcOn;
    CString m_strRtcOff;
    CString m_strRtcYears;
    CString m_strRtcOnDate;
    CString m_strRtcOffDate;
    CString m_strShiftKind;
    CString m_strShiftCount;
    CString m_strPid[6];
    CString m_strRamp[7];
    CString m_strMuA;
    CString m_strMuB;
    CString m_strBoolValue;
};

// What one block puts into the list: its item (text and picture) and its row.
struct ParamListEntry {
    CString strText;
    int nImage = 0;
    CParamRow row;
};

// The blocks a Parameters List shows and where their names are looked up.
struct ParamListSource {
    const BlockList* pBlocks = nullptr;
    const CModelTypeRec* pModel = nullptr;
    // Only the selected blocks (Properties): lookups walk pSelection (block indexes in selection order).
    bool bSelectedOnly = false;
    const std::vector<int>* pSelection = nullptr;
    // One more than the highest function block number of the model: 260, or 99 for the second capacity file.
    int nBlockNumberLimit = 260;
};

// Operand name of number nNumber (from 1) of the kind with type code nKind: the kind's prefix and one digit
// (1-9, A-F). Numbers 16 and above have two hexadecimal digits after the prefix's letters ("M10"), so
// operands numbered past 15 are found too; a kind without a prefix gives the digits alone.
CString MakeOperandName(int nNumber, int nKind);
// Index of the block bearing the symbol (split points skipped); in selected-only mode only selected blocks
// are looked at, in selection order. -1 when none.
int FindListedBlock(const ParamListSource& src, const CString& strName);
// The display order: operand kinds, then High and Low constants by number, then B001 onwards.
std::deque<int> BuildDisplayOrder(const ParamListSource& src);

// Number formats of the rows.
CString CutFloat(double value, int nChars); // "%f", first nChars characters
CString TimerPresetText(float fPreset, int nTimeBase);
CString TimeBaseText(int nTimeBase);
CString PwmOperandText(int nValue, int nSourceKind);

// The item and row of one block (nIndex: its index in the block list).
ParamListEntry MakeParamEntry(const CItemBase& block, int nIndex);
// The details text of a row: caption, parameter lines, "Label:" and the label, joined by "\n".
CString ParamDetailsText(const CParamRow& row);

} // namespace fbd

// The block property dialogs' table and the run functions of the dialogs it holds: each presets its dialog
// from the block and the context, runs it and, after OK, writes the dialog's values into the block's own
// fields. Numbers, names, pins, the pool and the undo history are the dispatcher's (ViewBlockProps.cpp).
#include "fbd/app/shell/BlockDialogTable.h"

#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"
#include "common/controls/ModelFiles.h"
#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/blocks/Rtc.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/blocks/Timer.h"
#include "fbd/dialogs/AnalogCompareDlg.h"
#include "fbd/dialogs/AnalogDlgs.h"
#include "fbd/dialogs/ArDlg.h"
#include "fbd/dialogs/BlockProps.h"
#include "fbd/dialogs/BooleanDlg.h"
#include "fbd/dialogs/CounterDlg.h"
#include "fbd/dialogs/DrDlg.h"
#include "fbd/dialogs/HighLowDlg.h"
#include "fbd/dialogs/LinkDlg.h"
#include "fbd/dialogs/MuDlg.h"
#include "fbd/dialogs/OperandDlgs.h"
#include "fbd/dialogs/PwmDlg.h"
#include "fbd/dialogs/RtcBlockDlg.h"
#include "fbd/dialogs/ShiftDlg.h"
#include "fbd/dialogs/TimerDlg.h"
#include "fbd/dialogs/ValueBlockDlgs.h"

#include <cstdlib>

namespace fbd {

namespace {

CString DecimalText(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}

// The number text the dialog shows and the number it counts as its own (none while placing: the proposed
// number is free in the pool anyway).
int OwnNumber(const BlockDialogContext& ctx) {
    const int n = ParseBlockNumber(ctx.strNumber);
    return n > 0 ? n : 0;
}

const BlockDialogRow kRows[] = {
    {CHighLowDlg::IDD, &RunPlainDialog, nullptr},
    {CTimerDlg::IDD, &RunTimerDialog, nullptr},
    {CCounterDlg::IDD, &RunCounterDialog, nullptr},
    {CRTCBlockDlg::IDD, &RunRtcBlockDialog, nullptr},
    {CAnalogCompareDlg::IDD, nullptr, &RunAnalogCompareDialog},
    {CDRDlg::IDD, &RunDrDialog, nullptr},
    {CARDlg::IDD, &RunArDialog, nullptr},
    {CBooleanDlg::IDD, &RunBooleanDialog, nullptr},
    // The named operands: one run function builds the kind's own dialog.
    {CInputDlg::IDD, &RunOperandDialog, nullptr},
    {CHSInputDlg::IDD, &RunOperandDialog, nullptr},
    {COutputDlg::IDD, &RunOperandDialog, nullptr},
    {CXDlg::IDD, &RunOperandDialog, nullptr},
    {CYOutDlg::IDD, &RunOperandDialog, nullptr},
    {CMarkerDlg::IDD, &RunOperandDialog, nullptr},
    {CNDlg::IDD, &RunOperandDialog, nullptr},
    {CHMIDlg::IDD, &RunOperandDialog, nullptr},
    {CZDlg::IDD, &RunOperandDialog, nullptr},
    {CATDlg::IDD, &RunOperandDialog, nullptr},
    {CAinputDlg::IDD, &RunAnalogInputDialog, nullptr},
    {CVDlg::IDD, &RunAnalogValueDialog, nullptr},
    {CAQDlg::IDD, &RunAnalogOutputDialog, nullptr},
    {CPWMDlg::IDD, nullptr, &RunPwmDialogInView},
    {CShiftDlg::IDD, nullptr, &RunShiftDialogInView},
    {CLinkDlg::IDD, &RunLinkDialog, nullptr},
    {CMUDlg::IDD, &RunMuDialog, nullptr},
    {CASDlg::IDD, &RunAsDialog, nullptr},
    {CMDDlg::IDD, &RunMdDialog, nullptr},
    {CPIDDlg::IDD, &RunPidDialog, nullptr},
    {CMXDlg::IDD, &RunMxDialog, nullptr},
};

BlockDialogRow g_standIn{0, nullptr, nullptr};

} // namespace

ScopedBlockDialogRun::ScopedBlockDialogRun(UINT dialogId, BlockDialogRunFn run) {
    g_standIn = BlockDialogRow{dialogId, run, nullptr};
}

ScopedBlockDialogRun::~ScopedBlockDialogRun() {
    g_standIn = BlockDialogRow{0, nullptr, nullptr};
}

const BlockDialogRow* FindBlockDialogRow(UINT dialogId) {
    if (g_standIn.run != nullptr && g_standIn.dialogId == dialogId)
        return &g_standIn;
    for (const BlockDialogRow& row : kRows)
        if (row.dialogId == dialogId && (row.run != nullptr || row.viewRun != nullptr))
            return &row;
    return nullptr;
}

// The plain dialog: the label only.
INT_PTR RunPlainDialog(CItemBase& block, const BlockDialogContext&, BlockDialogResult&) {
    CHighLowDlg dlg;
    dlg.m_nType = block.m_nType;
    dlg.m_strText = block.m_strLabel;
    dlg.m_strInfo = BlockInfoText(block);
    const INT_PTR r = dlg.DoModal();
    if (r == IDOK)
        block.m_strLabel = dlg.m_strText;
    return r;
}

// Timer: mode, time bases, the two time values (the current values only while editable); the inputs that
// can supply a time value by mode: 0, 4, 7 input 2; 1, 2, 3, 5 input 3; 6 inputs 2 and 3.
INT_PTR RunTimerDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    auto& t = static_cast<CTimer&>(block);
    CTimerDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_pModel = ctx.pModel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_strNumber = ctx.strNumber;
    dlg.m_nOldNumber = OwnNumber(ctx);
    dlg.m_nMode = t.m_nMode;
    dlg.m_nOldMode = ctx.bPlacing ? -1 : t.m_nMode;
    dlg.m_nBase1 = t.m_nTimeBase1;
    dlg.m_nBase2 = t.m_nTimeBase2;
    dlg.m_fCurrent1 = t.m_fCurValue1;
    dlg.m_fCurrent2 = t.m_fCurValue2;
    dlg.m_fValue1 = t.m_fPreset1;
    dlg.m_fValue2 = t.m_fPreset2;
    if (t.m_nMode == 6)
        dlg.m_nSecondNumber = t.m_nTimerNo2;
    switch (t.m_nMode) {
        case 0:
        case 4:
        case 7:
            dlg.m_bValue1Linked = ctx.PinConnected(2);
            break;
        case 1:
        case 2:
        case 3:
        case 5:
            dlg.m_bValue1Linked = ctx.PinConnected(3);
            break;
        default:
            dlg.m_bValue1Linked = ctx.PinConnected(2);
            dlg.m_bValue2Linked = ctx.PinConnected(3);
            break;
    }
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    // A timer going into mode 6 needs a second timer number. The dialog checks this; should the pool say
    // otherwise by now, nothing is written rather than half an edit.
    if (!ctx.bPlacing && t.m_nMode != 6 && dlg.m_nMode == 6 && ctx.pPool != nullptr &&
        ctx.pPool->FreeCount(OperandKind::Timer) < 1)
        return kDialogRefusedTimerMode;
    block.m_strLabel = dlg.m_strText;
    if (ctx.bEditable) {
        t.m_fCurValue1 = dlg.m_fCurrent1;
        t.m_fCurValue2 = dlg.m_fCurrent2;
    }
    t.m_fPreset1 = dlg.m_fValue1;
    t.m_fPreset2 = dlg.m_fValue2;
    t.m_nTimeBase1 = dlg.m_nBase1;
    t.m_nTimeBase2 = dlg.m_nBase2;
    t.m_nMode = dlg.m_nMode;
    result.strNumber = dlg.m_strNumber;
    return r;
}

// Counter: preset, mode, the window time and the two levels of the compare mode 7; in mode 7 inputs 3, 4
// and 5 can supply them, in the other modes input 4 the preset.
INT_PTR RunCounterDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    auto& c = static_cast<CCounter&>(block);
    CCounterDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_pModel = ctx.pModel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_strNumber = ctx.strNumber;
    dlg.m_nCurrent = c.m_nCurValue;
    dlg.m_nPreset = c.m_nPreset;
    dlg.m_nMode = c.m_nMode;
    dlg.m_fCmpTime = c.m_fFixedTime;
    dlg.m_nCmpValue1 = c.m_nUpper;
    dlg.m_nCmpValue2 = c.m_nLower;
    dlg.m_nFastCounters = ctx.nFastCounters;
    dlg.m_nModelCode = ctx.nModelCode;
    if (c.m_nMode == 7) {
        dlg.m_bValue1Linked = ctx.PinConnected(3);
        dlg.m_bValue2Linked = ctx.PinConnected(4);
        dlg.m_bValue3Linked = ctx.PinConnected(5);
    } else {
        dlg.m_bValue1Linked = ctx.PinConnected(4);
    }
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    if (ctx.bEditable)
        c.m_nCurValue = dlg.m_nCurrent;
    c.m_nPreset = dlg.m_nPreset;
    c.m_fFixedTime = dlg.m_fCmpTime;
    c.m_nUpper = dlg.m_nCmpValue1;
    c.m_nLower = dlg.m_nCmpValue2;
    c.m_nMode = dlg.m_nMode;
    result.strNumber = dlg.m_strNumber;
    return r;
}

// Clock switch: the dates of mode 2, or the weekdays and times of the other modes (in by the block's mode,
// out by the dialog's).
INT_PTR RunRtcBlockDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    auto& rtc = static_cast<CRTC&>(block);
    CRTCBlockDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_pModel = ctx.pModel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_strNumber = ctx.strNumber;
    dlg.m_nMode = rtc.m_nMode;
    if (rtc.m_nMode == 2) {
        dlg.m_strYearOff = rtc.m_strOffYear;
        dlg.m_strYearOn = rtc.m_strOnYear;
        dlg.m_nDayOff = rtc.m_nOffDay;
        dlg.m_nMonthOff = rtc.m_nOffMonth;
        dlg.m_nDayOn = rtc.m_nOnDay;
        dlg.m_nMonthOn = rtc.m_nOnMonth;
    } else {
        dlg.m_nWeekOff = rtc.m_nOffWeekday;
        dlg.m_nWeekOn = rtc.m_nOnWeekday;
        dlg.m_nHourOn = rtc.m_nOnHour;
        dlg.m_nMinuteOn = rtc.m_nOnMinute;
        dlg.m_nHourOff = rtc.m_nOffHour;
        dlg.m_nMinuteOff = rtc.m_nOffMinute;
    }
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    rtc.m_nMode = dlg.m_nMode;
    if (dlg.m_nMode == 2) {
        rtc.m_strOffYear = dlg.m_strYearOff;
        rtc.m_strOnYear = dlg.m_strYearOn;
        rtc.m_nOffDay = dlg.m_nDayOff;
        rtc.m_nOffMonth = dlg.m_nMonthOff;
        rtc.m_nOnDay = dlg.m_nDayOn;
        rtc.m_nOnMonth = dlg.m_nMonthOn;
    } else {
        rtc.m_nOffWeekday = dlg.m_nWeekOff;
        rtc.m_nOnWeekday = dlg.m_nWeekOn;
        rtc.m_nOnHour = dlg.m_nHourOn;
        rtc.m_nOnMinute = dlg.m_nMinuteOn;
        rtc.m_nOffHour = dlg.m_nHourOff;
        rtc.m_nOffMinute = dlg.m_nMinuteOff;
    }
    result.strNumber = dlg.m_strNumber;
    return r;
}

// Analog comparator: Ax, Ay and the reference; a value whose input is linked shows as 0. Modes 0, 1, 2, 5
// take Ax, Ay and the reference at inputs 2, 3, 4; the others Ax and the reference at 2 and 3.
INT_PTR RunAnalogCompareDialog(CItemBase& block, const ViewDialogContext& ctx, BlockDialogResult& result) {
    auto& g = static_cast<CAnalogCompare&>(block);
    CAnalogCompareDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_pModel = ctx.pModel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_bUseTyp2 = ctx.bUseTyp2;
    dlg.m_strNumber = ctx.strNumber;
    dlg.m_nMode = g.m_nMode;
    dlg.m_fDisplayAx = g.m_fCurValue1;
    dlg.m_fDisplayAy = g.m_fCurValue2;
    dlg.m_fRef = g.m_fRefValue;
    dlg.m_fAx = g.m_fPreValue1;
    dlg.m_fAy = g.m_fPreValue2;
    dlg.m_nParam = g.m_nParam;
    const bool four = g.m_nMode == 0 || g.m_nMode == 1 || g.m_nMode == 2 || g.m_nMode == 5;
    dlg.m_bAxLinked = ctx.PinConnected(2);
    if (four) {
        dlg.m_bAyLinked = ctx.PinConnected(3);
        dlg.m_bRefLinked = ctx.PinConnected(4);
    } else {
        dlg.m_bRefLinked = ctx.PinConnected(3);
    }
    if (dlg.m_bAxLinked)
        dlg.m_fAx = 0;
    if (dlg.m_bAyLinked)
        dlg.m_fAy = 0;
    if (dlg.m_bRefLinked)
        dlg.m_fRef = 0;
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    g.m_nParam = dlg.m_nParam;
    block.m_strLabel = dlg.m_strText;
    if (ctx.bEditable) {
        g.m_fCurValue1 = dlg.m_fDisplayAx;
        g.m_fCurValue2 = dlg.m_fDisplayAy;
    }
    g.m_fRefValue = dlg.m_fRef;
    g.m_fPreValue1 = dlg.m_fAx;
    g.m_fPreValue2 = dlg.m_fAy;
    g.m_nMode = dlg.m_nMode;
    result.strNumber = dlg.m_strNumber;
    return r;
}

// Data register: its value as decimal text, signed or not as the program shows values; input 2 can supply it.
INT_PTR RunDrDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    auto& dr = static_cast<CDR&>(block);
    CDRDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_strNumber = ctx.strNumber;
    dlg.m_strValue = DecimalText(dr.m_nPreset);
    dlg.m_nCurValue = dr.m_nCurValue;
    dlg.m_bSigned = ctx.pProgram != nullptr && ctx.pProgram->m_bSignedValues == 1;
    dlg.m_bLockValue = ctx.PinConnected(2);
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    if (ctx.bEditable)
        dr.m_nCurValue = dlg.m_nCurValue;
    dr.m_nPreset = std::atoi(dlg.m_strValue);
    result.strNumber = dlg.m_strNumber;
    return r;
}

// Analog ramp: the dialog holds the mode minus 1; the gain of the two-level ramp and the ramp time of the
// four-level one share the block's ratio field; inputs 4 to 10 can supply the seven parameter groups.
INT_PTR RunArDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    auto& ar = static_cast<CAR&>(block);
    CARDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_strNumber = ctx.strNumber;
    dlg.m_nCurValue = ar.m_nCurValue;
    dlg.m_nMode = ar.m_nMode - 1;
    dlg.m_strLevel1 = DecimalText(ar.m_nLevel[0]);
    dlg.m_strLevel2 = DecimalText(ar.m_nLevel[1]);
    dlg.m_strMaxLevel = DecimalText(ar.m_nLevel[2]);
    dlg.m_strStartStop = DecimalText(ar.m_nLevel[3]);
    dlg.m_strRate = DecimalText(ar.m_nRate);
    dlg.m_strGain.Format("%.2f", ar.m_fRatio);
    dlg.m_strOffset = DecimalText(ar.m_nOffset);
    dlg.m_nOption = ar.m_nParam;
    if (dlg.m_nMode == 0) {
        dlg.m_strRampTime = "0000.1";
    } else if (dlg.m_nMode == 1) {
        CString s;
        s.Format("%.1f", ar.m_fRatio);
        while (s.GetLength() < 6)
            s = "0" + s;
        dlg.m_strRampTime = s;
    }
    for (int k = 0; k < 7; ++k)
        dlg.m_bLock[k] = ctx.PinConnected(4 + k);
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    if (ctx.bEditable)
        ar.m_nCurValue = dlg.m_nCurValue;
    ar.m_nLevel[0] = std::atoi(dlg.m_strLevel1);
    ar.m_nLevel[1] = std::atoi(dlg.m_strLevel2);
    ar.m_nLevel[2] = std::atoi(dlg.m_strMaxLevel);
    ar.m_nLevel[3] = std::atoi(dlg.m_strStartStop);
    ar.m_nRate = std::atoi(dlg.m_strRate);
    ar.m_fRatio = (float)std::atof(dlg.m_strGain);
    if (dlg.m_nMode == 1) {
        ar.m_fRatio = (float)std::atof(dlg.m_strRampTime);
        if (ar.m_fRatio == 0.0f)
            ar.m_fRatio = 0.1f;
    }
    ar.m_nOffset = std::atoi(dlg.m_strOffset);
    ar.m_nParam = dlg.m_nOption;
    ar.m_nMode = dlg.m_nMode + 1;
    result.strNumber = dlg.m_strNumber;
    return r;
}

// Truth table: the 16-row output mask.
INT_PTR RunBooleanDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult&) {
    auto& b = static_cast<CBoolean&>(block);
    CBooleanDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_nMask = b.m_nTruthMask;
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    b.m_nTruthMask = dlg.m_nMask;
    return r;
}

// Function blocks of the second capacity file are numbered below 99: the document's block limit.
INT_PTR RunPwmDialogInView(CItemBase& block, const ViewDialogContext& ctx, BlockDialogResult& result) {
    return RunPwmDialogOf(block, ctx, result, ctx.bUseTyp2, BlockLimitForTypFile(ctx.bUseTyp2 == 1 ? 1 : 0));
}

INT_PTR RunShiftDialogInView(CItemBase& block, const ViewDialogContext& ctx, BlockDialogResult& result) {
    return RunShiftDialogOf(block, ctx, result, ctx.bUseTyp2, ctx.bMonitoring);
}

} // namespace fbd

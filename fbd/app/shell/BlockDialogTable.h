// The table of block property dialogs: one row per dialog template a kind's row names (BlockKind::dialogId),
// with the function that presets, runs and reads back that dialog (fbd/dialogs/BlockDialogRun.h). The view's
// dispatcher (ViewBlockProps.cpp) and the sheet editor's placing both find a kind's dialog here and nowhere
// else; a dialog joins by a row.
#pragma once

#include "fbd/dialogs/BlockDialogRun.h"

#include "platform/core/WinTypes.h"

namespace fbd {

// What the view adds to a dialog's context for the dialogs that need more of the document than the shared
// context carries.
struct ViewDialogContext : BlockDialogContext {
    BOOL bUseTyp2 = FALSE;    // the document uses the second capacity file (the comparator's mode list, the
                              // PWM sources' block numbers, the shift register's areas)
    BOOL bMonitoring = FALSE; // the view monitors a relay (the shift register is read-only)
};
using ViewDialogRunFn = INT_PTR (*)(CItemBase& block, const ViewDialogContext& ctx,
                                    BlockDialogResult& result);

struct BlockDialogRow {
    UINT dialogId;
    BlockDialogRunFn run;    // the run function of the shared contract, or null
    ViewDialogRunFn viewRun; // or one that reads the view's context

    INT_PTR Run(CItemBase& block, const ViewDialogContext& ctx, BlockDialogResult& result) const {
        return viewRun ? viewRun(block, ctx, result) : run(block, ctx, result);
    }
};

// The row of a dialog template, or null when that dialog is not there.
const BlockDialogRow* FindBlockDialogRow(UINT dialogId);

// While it lives, a run function stands in for a template's row (tests drive the dispatcher's steps of a kind
// with a scripted dialog through it). One at a time.
class ScopedBlockDialogRun {
public:
    ScopedBlockDialogRun(UINT dialogId, BlockDialogRunFn run);
    ~ScopedBlockDialogRun();
    ScopedBlockDialogRun(const ScopedBlockDialogRun&) = delete;
    ScopedBlockDialogRun& operator=(const ScopedBlockDialogRun&) = delete;
};

// The timer's dialog answers this instead of IDOK when the user chose mode 6 and the pool has no timer number
// left for the second timer: nothing of the block was written, and the caller shows the refusal.
inline constexpr INT_PTR kDialogRefusedTimerMode = 3; // IDABORT

// The run functions of the dialogs this table holds today.
INT_PTR RunPlainDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunTimerDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunCounterDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunRtcBlockDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunAnalogCompareDialog(CItemBase& block, const ViewDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunDrDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunArDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunBooleanDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
// The PWM and shift register dialogs with what the view knows of the document and its modes.
INT_PTR RunPwmDialogInView(CItemBase& block, const ViewDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunShiftDialogInView(CItemBase& block, const ViewDialogContext& ctx, BlockDialogResult& result);

} // namespace fbd

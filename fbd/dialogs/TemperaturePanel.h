// QuarnFBD's temperature input panel (template 892, the controls shared with QuarnLAD's): a change goes into
// the view in tenths of a degree Celsius and of a degree Fahrenheit, and into the block of that name on the
// sheet.
#pragma once

#include "fbd/dialogs/InputPanelOwner.h"

#include "common/dialogs/TempPanelBase.h"

namespace fbd {

class CTempInputPanelDlg : public CTempPanelDlgBase {
public:
    explicit CTempInputPanelDlg(CWnd* pParent = nullptr) : CTempPanelDlgBase(EditorBuild::Fbd, pParent) {}

    // Hands channel c's temperature to the view (tenths of a degree Celsius and Fahrenheit) and to its block.
    void ApplyChannel(int nChannel, float fValue) override;
    // All four channels back to 0.0 degrees, in the panel, the view and the blocks (the simulation stopped).
    void ResetChannels();

    // The view whose window holds the panel; every change goes to it.
    IInputPanelOwner* m_pView = nullptr;
};

} // namespace fbd

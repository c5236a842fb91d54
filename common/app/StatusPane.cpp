// The status pane forms and the firmware text.
#include "common/app/StatusPane.h"

CString StatusPaneText(std::span<const StatusPaneForm> forms, int nPane, const CString& strIndicator,
                       const CString& strValue) {
    if (nPane < 0 || (size_t)nPane >= forms.size())
        return CString();
    const StatusPaneForm form = forms[(size_t)nPane];
    if (form == StatusPaneForm::None)
        return CString();
    if (form == StatusPaneForm::SpacedValue)
        return " " + strValue;
    int nColon = strIndicator.ReverseFind(':');
    CString strLabel = nColon < 0 ? CString() : strIndicator.Left(nColon + 1);
    if (form == StatusPaneForm::SpacedLabel)
        strLabel = " " + strLabel;
    return strLabel + strValue;
}

bool FirmwareFromModeReply(BYTE major, BYTE minor, CString& strText, float& fVersion) {
    if (major < '0' || major > '9' || minor < '0' || minor > '9')
        return false;
    strText.Format("%d.%d", major - '0', minor - '0');
    fVersion = (float)(major - '0') + (float)(minor - '0') * 0.1f;
    return true;
}

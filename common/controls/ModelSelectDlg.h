// The model selection dialog: CModelSelectCore (what it reads, lists and hands back) on its template, 132 in
// the LAD build and 153 in the FBD build. The current project view is reached through IModelSelectView,
// which the editors' views implement: the LAD OK stops monitoring or simulation after asking, the FBD
// Cancel starts the view's timers again.
#pragma once

#include "common/controls/MessageSink.h"

#include "common/controls/ModelSelect.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Static.h"
#include "platform/ui/Ui.h"

// What the dialog needs of the editor's current view.
class IModelSelectView {
public:
    virtual ~IModelSelectView() = default;
    virtual BOOL IsMonitoring() const = 0;
    virtual BOOL IsSimulating() const = 0;
    // The view's monitor and simulation commands, which switch a running mode off (LAD).
    virtual void ToggleMonitor() {}
    virtual void ToggleSimulation() {}
    // Whether the view's simulation runs its clocks: a paused run has stopped them, and a Cancel that started
    // them again would run the paused simulation on under its Pause check.
    virtual BOOL SimulationClocksRun() const { return IsSimulating(); }
    // The window whose timers the FBD Cancel starts again.
    virtual CWnd* GetTimerWindow() = 0;
};

// The LAD model files: the program folder, string 61501 + ".spe" and string 61503 of the resource library.
CModelFiles LadModelFiles(const CString& strProgramDir);
// The FBD model files: the program folder, the application's model list name (may be "") and string 62289.
CModelFiles FbdModelFiles(const CString& strAppDir, const CString& strListName);

class CModelSelectDlg : public CDialog, public CModelSelectCore {
public:
    CModelSelectDlg(CWnd* pParent, EditorBuild build, CModelFiles files);

    // Where the dialog's messages go (null: the program's default sink).
    IMessageSink* m_pMessageSink = nullptr;

    CComboBox m_cbExpansion; // 1209 (LAD)
    CStatic m_picHighDpi;    // 1292
    CStatic m_picNormalDpi;  // 1293
    CComboBox m_cbModels;    // 1001 (LAD) / 1000 (FBD)
    CWnd* m_pParent;
    // The view OK and Cancel act on; null: the active view of the main frame, when it implements the seam.
    IModelSelectView* m_pView = nullptr;

    IModelSelectView* CurrentView() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSelChangeModel();
    afx_msg void OnSelChangeExpansion();
    afx_msg void OnSelChangeTypFile();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

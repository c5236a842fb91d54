// The I/O status panel (template 555): during simulation and monitoring it shows the relay's bit elements as
// pictures and switches the inputs and markers by a click. Inputs I01-I0C, expansion inputs X01-X0C, keypad
// inputs Z01-Z04 and one page of 16 M and N markers each are buttons; outputs Q01-Q08 and Y01-Y0C are lamps.
// A click toggles the element's state in the view, hands it to the sheet's block of that name for the next
// scan and, while monitoring, holds it on the relay. On models whose I09-I0C double as analog inputs, those
// clicks set the analog value too and drive the simulated analog panel.
#pragma once

#include "fbd/dialogs/InputPanelOwner.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Ui.h"

#include <vector>

namespace fbd {

// How the panel treats a click on input k (0-11) on a model.
enum class InputClick {
    None,    // the model has no such input: nothing happens
    Resend,  // the state stays and is sent again (I07 and I08 of models 0x48 and 0x4A)
    Toggle,  // a plain digital input
    Digital, // I09-I0C as plain inputs of the simulation: toggled, never sent to the relay
    Analog,  // I09-I0C doubling as Ai01-Ai04: toggled with the analog value 9.8 V or 4.99 V
};

class CInputStatusDlg : public CDialog {
public:
    enum { IDD = 555 };
    static constexpr int kFirstI = 1145;
    static constexpr int kFirstX = 1157;
    static constexpr int kFirstM = 1216;
    static constexpr int kFirstN = 3100;
    static constexpr int kFirstZ = 1184;
    static constexpr int kFirstQ = 1245;
    static constexpr int kFirstY = 1253;
    static constexpr int kMPageCombo = 1407;
    static constexpr int kNPageCombo = 1408;
    // The four pictures: button on, button off, lamp lit, lamp dark.
    static constexpr int kPicButtonOn = 1265;
    static constexpr int kPicButtonOff = 1266;
    static constexpr int kPicLedOn = 1267;
    static constexpr int kPicLedOff = 1268;
    // The captions of the marker buttons, which follow the page: 1270 + d (M), 1290 + d (N).
    static constexpr int kFirstMCaption = 1270;
    static constexpr int kFirstNCaption = 1290;
    // Each element's name above its picture: the element's id + 2000 (I, X, Z, Q and Y).
    static constexpr int kCaptionOffset = 2000;
    static constexpr float kAnalogOnValue = 9.8f;
    static constexpr float kAnalogOffValue = 4.99f;

    explicit CInputStatusDlg(CWnd* pParent = nullptr);
    ~CInputStatusDlg() override;

    // The number of plain inputs of a model, and what a click on input k does there.
    static int PlainInputCount(int nModelCode);
    static InputClick ClassifyInputClick(int nModelCode, int k);
    // The marker entry (0-62) that button d (0-15) stands for on page p (0-3); -1 for button 0 of page 0.
    static int MarkerEntry(int nPage, int d) { return nPage * 16 + d - 1; }

    // Shows the view's states on every button and lamp (the marker rows by their pages).
    void RefreshButtons();
    // Hands one element state to the sheet's block named prefix + (index + 1) in two hex digits; works
    // without a window.
    void ApplyToBlock(const CString& strPrefix, int nIndex, int nState);
    // The state a button or lamp shows now (its picture); -1 when it has none.
    int ShownState(int nId) const;

    IInputPanelOwner* m_pView = nullptr;
    int m_nMPage = 0; // 16 markers a page, pages 0-3
    int m_nNPage = 0;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSelChangeMPage();
    afx_msg void OnSelChangeNPage();
    DECLARE_MESSAGE_MAP()

private:
    void OnInputClick(int k);
    void OnElementClick(int* pState, int nId, const char* pszPrefix, int nIndex);
    void ShowButton(int nId, int nState);
    void ShowLed(int nId, int nState);
    void ShowMarkerCaptions(int nFirstCaption, char cKind, int nPage);
    void TakePictures();
    static int ComboPage(CWnd* pCombo);

    HBITMAP m_hButtonOn = nullptr, m_hButtonOff = nullptr, m_hLedOn = nullptr, m_hLedOff = nullptr;
    // The pictures this panel drew itself because the template's statics held none.
    std::vector<HBITMAP> m_ownPictures;
};

} // namespace fbd

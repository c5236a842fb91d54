// The Link Com Port dialog and the module address dialogs. The layout switch works from the template's own
// geometry: the controls between the separators 1406 and 1408 are the TCP/IP part, everything from 1408 down
// is the lower block, which moves up by the TCP/IP part's height when that part is hidden.
#include "common/link/dialogs/LinkComPortDlg.h"

#include "common/dialogs/TextEntryDlg.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageMapMacros.h"
#include "platform/serial/LinkTrace.h"

#include <arpa/inet.h>
#include <chrono>

#include <string>

using namespace linkdlg;

namespace {

// Texts of the two libraries.
constexpr UINT kFbdNoModule = 62448, kLadNoModule = 61753;
constexpr UINT kFbdOpenedAlready = 62207, kLadOpenedAlready = 61588;
constexpr UINT kLadLinkOff = 61525;

// The string table's text for nID, or the fallback when nothing loads, so a message stays readable
// even without its resource.
CString LoadText(UINT nID, const char* fallback) {
    CString s;
    if (!s.LoadString(nID))
        s = fallback;
    return s;
}

// A range edit's text as a number: a whole decimal number (with an optional sign), large ones saturated;
// false for anything else.
bool ParseRangeText(const CString& text, int& value) {
    // Walks the text once: an optional sign first, then only digits, so "12x", "1.5" or " 3"
    // (inner blanks) all fail and leave value untouched.
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // An empty text or a lone sign has no digits and is not a number.
    if (!*p)
        return false;
    long long v = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        // Digits stop adding once v reaches 1000000, so v never exceeds 9999999 and the int cast
        // cannot overflow: "123456789" reads as 1234567, still far out of range for the clamp.
        if (v < 1000000)
            v = v * 10 + (*p - '0');
    }
    // A minus sign gives the negative value, for example "-5" gives -5, which the clamp then
    // treats as too small.
    value = int(negative ? -v : v);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// CIpAddressDlg

CIpAddressDlg::CIpAddressDlg(CWnd* pParent) : CDialog(kIpAddressTemplate, pParent) {}

// Only the name goes through data exchange, with its 26-character limit; the address field is
// written in OnInitDialog and read in OnOK by hand.
void CIpAddressDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kModuleName, m_strName);
    DDV_MaxChars(pDX, m_strName, 26);
}

BOOL CIpAddressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kAddressField, m_strAddress);
    return TRUE;
}

// A name over the limit fails UpdateData and keeps the dialog open; the address is read only once
// the name has passed.
void CIpAddressDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    GetDlgItemText(kAddressField, m_strAddress);
    CDialog::OnOK();
}

// ---------------------------------------------------------------------------------------------------------------
// CLinkComPortDlg

BEGIN_MESSAGE_MAP(CLinkComPortDlg, CDialog)
ON_BN_CLICKED(kCloseLink, OnCloseLink)
ON_BN_CLICKED(kModuleButton, OnModuleButton)
ON_BN_CLICKED(kByMacButton, OnAddressByMac)
ON_CBN_SELCHANGE(kPortCombo, OnPortChange)
ON_BN_CLICKED(kLinkSerial, OnLinkSerial)
ON_BN_CLICKED(kLinkTcpIp, OnLinkTcpIp)
ON_CBN_SELCHANGE(kModuleCombo, OnModuleChange)
ON_BN_CLICKED(kStationOwn, OnStationOwn)
ON_BN_CLICKED(kStationSearch, OnStationSearch)
ON_EN_CHANGE(kSearchFrom, OnSearchFromChange)
ON_EN_CHANGE(kSearchTo, OnSearchToChange)
END_MESSAGE_MAP()

CLinkComPortDlg::CLinkComPortDlg(CWnd* pParent, ILinkOwner* pOwner)
    : CDialog(kLinkComPortTemplate, pParent), CRelayProtocol(g_link.GetProgram(), pOwner), m_model(g_link) {}

// Both range edits are held to 0..99, so UpdateData(TRUE) in OnOK fails and the dialog stays open
// on an out-of-range value.
void CLinkComPortDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kPortCombo, m_comboPorts);
    DDX_Control(pDX, kModuleCombo, m_comboModules);
    DDX_CBIndex(pDX, kPortCombo, m_nPort);
    DDX_Radio(pDX, kLinkSerial, m_nLinkType);
    DDX_Radio(pDX, kStationOwn, m_nSearchStation);
    DDX_Text(pDX, kSearchFrom, m_nSearchFrom);
    DDV_MinMaxInt(pDX, m_nSearchFrom, 0, 99);
    DDX_Text(pDX, kSearchTo, m_nSearchTo);
    DDV_MinMaxInt(pDX, m_nSearchTo, 0, 99);
}

CString CLinkComPortDlg::NoModuleCaption() const {
    // The same fallback text for both editors; only the string table id differs.
    return IsLad() ? LoadText(kLadNoModule, "No module") : LoadText(kFbdNoModule, "No module");
}

void CLinkComPortDlg::EnableItem(int nID, BOOL bEnable) {
    // A control the template lacks is skipped instead of being dereferenced.
    if (CWnd* w = GetDlgItem(nID))
        w->EnableWindow(bEnable);
}

void CLinkComPortDlg::EnableLinkTypeRadios(BOOL bEnable) {
    EnableItem(kLinkSerial, bEnable);
    EnableItem(kLinkTcpIp, bEnable);
}

void CLinkComPortDlg::CheckLinkType() {
    // Each button by itself: the station number's radio buttons lie between the two ids, and a range check
    // would clear them.
    if (GetDlgItem(kLinkSerial) && GetDlgItem(kLinkTcpIp)) {
        // Any value other than 1, including the initial -1, checks the serial button.
        CheckDlgButton(kLinkSerial, m_nLinkType == 1 ? BST_UNCHECKED : BST_CHECKED);
        CheckDlgButton(kLinkTcpIp, m_nLinkType == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CLinkComPortDlg::OnLinkSerial() {
    // With the link open the port cannot change; without the combo there is nothing to select.
    if (m_model.Link().IsOpen() || !m_comboPorts.m_hWnd)
        return;
    // Takes the first serial entry, then prefers the last serial port chosen when it is still a
    // serial entry: with {COM1, TCPIP, COM3} and last 2, pick ends at 2; with last -1 it stays 0.
    int pick = -1;
    for (int i = 0; i < int(m_model.m_ports.names.size()); ++i)
        if (m_model.m_ports.names[(size_t)i] != kTcpIpPortName && (pick < 0 || i == m_nLastSerialPort))
            pick = i;
    if (pick < 0) {
        // No serial port to choose: the choice stays as it was.
        CheckLinkType();
        return;
    }
    // Setting the selection in code sends no selection-change notification, so OnPortChange is
    // called here directly, and only when the port really changes.
    if (pick != m_comboPorts.GetCurSel()) {
        m_comboPorts.SetCurSel(pick);
        OnPortChange();
    }
}

void CLinkComPortDlg::OnLinkTcpIp() {
    if (m_model.Link().IsOpen() || !m_comboPorts.m_hWnd)
        return;
    for (int i = 0; i < int(m_model.m_ports.names.size()); ++i)
        if (m_model.m_ports.names[(size_t)i] == kTcpIpPortName) {
            if (i != m_comboPorts.GetCurSel()) {
                m_comboPorts.SetCurSel(i);
                OnPortChange();
            }
            return;
        }
    // No "TCPIP" entry in the list: the radio buttons go back to the current link type.
    CheckLinkType();
}

void CLinkComPortDlg::SetButtonText(const CString& strText) {
    // The caption is kept so PreTranslateMessage can refresh the tool tip with it.
    m_strButtonText = strText;
    SetDlgItemText(kModuleButton, strText);
    if (m_toolTip.m_hWnd)
        m_toolTip.UpdateTipText(strText, GetDlgItem(kModuleButton));
}

void CLinkComPortDlg::ShowModuleCaption() {
    const ModuleEntry* module = m_model.SelectedModule();
    SetButtonText(module ? ModuleCaption(*module) : NoModuleCaption());
}

void CLinkComPortDlg::ShowText(const CString& strText) {
    if (ILinkOwner* owner = GetLinkOwner())
        owner->ShowMessage(strText);
    else
        AfxMessageBox(strText);
}

int CLinkComPortDlg::FillPortList() {
    // The model fills its list even before the combo exists; m_nPort gets the selection either
    // way.
    CComboBox* combo = m_comboPorts.m_hWnd ? &m_comboPorts : nullptr;
    const int selected = m_model.FillPortList();
    if (combo) {
        combo->ResetContent();
        for (const CString& name : m_model.m_ports.names)
            combo->AddString(name);
        combo->SetCurSel(selected);
    }
    m_nPort = selected;
    // A serial selection is remembered for the Serial port radio button.
    if (selected >= 0 && !m_model.IsTcpIpSelected())
        m_nLastSerialPort = selected;
    return selected;
}

void CLinkComPortDlg::ListModules() {
    CComboBox* combo = m_comboModules.m_hWnd ? &m_comboModules : nullptr;
    if (!combo)
        return;
    combo->ResetContent();
    // The combo's indexes match m_model.m_modules, which OnModuleChange and OnOK rely on when they
    // read the selection back.
    for (const ModuleEntry& m : m_model.m_modules)
        combo->AddString(m.m_strMac);
    combo->SetCurSel(m_model.m_nModule);
}

int CLinkComPortDlg::ScanModules() {
    const int found = m_model.ScanModules();
    ListModules();
    return found;
}

int CLinkComPortDlg::ScanModulesShowingTheWait() {
    // The discovery holds the window thread (QuarnLAD's waits a second before it asks): the choice the user
    // made is on the screen first (the port list closed, the TCP/IP part shown), with the busy cursor over it.
    if (m_comboPorts.m_hWnd && m_comboPorts.GetDroppedState())
        m_comboPorts.ShowDropDown(FALSE);
    if (IsWindowVisible())
        UpdateWindow();
    BeginWaitCursor();
    const auto t0 = std::chrono::steady_clock::now();
    const int found = ScanModules();
    platform::LinkTrace("link dialog: the module scan gave %d (%zu listed) in %.1f ms", found,
                        m_model.m_modules.size(),
                        platform::MillisBetween(t0, std::chrono::steady_clock::now()));
    EndWaitCursor();
    return found;
}

BOOL CLinkComPortDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    platform::LinkTrace("link dialog: opening");

    // The template's geometry, for the layout.
    m_places.clear();
    // Each child's template rectangle, in client coordinates, is taken once before anything moves,
    // so every ApplyLayout works from the original places and repeated switches never add up their
    // shifts.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        ChildPlace place{child->m_hWnd, {}};
        child->GetWindowRect(&place.rect);
        ScreenToClient(&place.rect);
        m_places.push_back(place);
    }
    // The bottom of this hidden frame is the client height of the full layout.
    if (CWnd* full = GetDlgItem(kFullFrame)) {
        full->GetWindowRect(&m_rcFull);
        ScreenToClient(&m_rcFull);
    }
    // The range edits are usable only when the range search is chosen.
    EnableItem(kSearchFrom, m_nSearchStation == 1);
    EnableItem(kSearchTo, m_nSearchStation == 1);

    FillPortList();
    if (m_toolTip.Create(this))
        m_toolTip.AddTool(GetDlgItem(kModuleButton), "");

    ILinkOwner* owner = GetLinkOwner();
    const BOOL open = m_model.Link().IsOpen();
    // An open TCP/IP link fixes the link type to TCP/IP whatever port the list shows.
    const BOOL netOpen = open && owner && owner->IsNetLink();
    if (netOpen)
        m_nLinkType = 1;

    if (open) {
        // Only closing is offered; the controls show what the open link uses.
        m_model.ReadModuleNames();
        if (netOpen) {
            if (CComboBox* combo = m_comboModules.m_hWnd ? &m_comboModules : nullptr) {
                combo->ResetContent();
                combo->AddString(m_model.m_strLastModule);
                combo->SetCurSel(0);
            }
            // The button shows the peer's dotted address of the open link.
            char ip[INET_ADDRSTRLEN] = "";
            inet_ntop(AF_INET, &m_model.Link().m_peerAddr.sin_addr, ip, sizeof ip);
            SetButtonText(ip);
        } else {
            SetButtonText(NoModuleCaption());
            EnableItem(kTcpGroup, FALSE);
        }
        EnableItem(kModuleCombo, FALSE);
        EnableLinkTypeRadios(FALSE);
        EnableItem(kModuleButton, FALSE);
        EnableItem(kByMacButton, FALSE);
    } else if (!m_model.IsTcpIpSelected()) {
        SetButtonText(NoModuleCaption());
        EnableItem(kModuleCombo, FALSE);
        EnableItem(kTcpGroup, FALSE);
        EnableItem(kModuleButton, FALSE);
    } else if (ScanModulesShowingTheWait() < 0) {
        EnableItem(kModuleCombo, FALSE);
        EnableItem(kTcpGroup, FALSE);
        EnableItem(kModuleButton, FALSE);
        SetButtonText(NoModuleCaption());
    } else {
        // The module used last is selected again by its MAC text, when it was found.
        m_model.SelectModuleByMac(m_model.m_strLastModule);
        ListModules();
        ShowModuleCaption();
        EnableItem(kModuleCombo, TRUE);
        EnableLinkTypeRadios(TRUE);
    }

    // The link type and the layout follow the selected port (an open TCP/IP link keeps its own).
    if (!netOpen)
        m_nLinkType = m_model.IsTcpIpSelected() ? 1 : 0;
    if (m_model.IsTcpIpSelected() && !open) {
        // The module combo is enabled only when the scan listed at least one module.
        const BOOL any = !m_model.m_modules.empty();
        EnableItem(kModuleCombo, any);
        if (!any)
            EnableItem(kModuleButton, FALSE);
    }

    // With the link open only Close is offered; without it Close is disabled.
    if (open) {
        EnableItem(IDOK, FALSE);
        EnableItem(kPortCombo, FALSE);
    } else {
        EnableItem(kCloseLink, FALSE);
    }
    // Pushes m_nPort, the two radio choices and the range values to the controls after the link
    // type is final.
    UpdateData(FALSE);
    ApplyLayout(m_nLinkType == 1);
    platform::LinkTrace("link dialog: open, %zu module%s listed", m_model.m_modules.size(),
                        m_model.m_modules.size() == 1 ? "" : "s");
    return TRUE;
}

void CLinkComPortDlg::ApplyLayout(BOOL bTcpLayout) {
    m_bTcpLayout = bTcpLayout;
    CWnd* tcpTop = GetDlgItem(kTcpTop);
    CWnd* lowerTop = GetDlgItem(kLowerTop);
    CWnd* shortBottom = GetDlgItem(kShortBottom);
    // Without the three marker controls or the recorded places the dialog keeps its current
    // layout.
    if (!tcpTop || !lowerTop || !shortBottom || m_places.empty())
        return;
    auto placeOf = [&](HWND h) -> const RECT* {
        for (const ChildPlace& p : m_places)
            if (p.hwnd == h)
                return &p.rect;
        return nullptr;
    };
    const RECT* tcp = placeOf(tcpTop->m_hWnd);
    const RECT* lower = placeOf(lowerTop->m_hWnd);
    const RECT* bottom = placeOf(shortBottom->m_hWnd);
    if (!tcp || !lower || !bottom)
        return;
    // Hiding the TCP/IP part moves the lower block up by the distance between the two separators:
    // with kTcpTop at 100 and kLowerTop at 180 the shift is 80; the TCP/IP layout uses 0, the
    // template's places.
    const int shift = bTcpLayout ? 0 : lower->top - tcp->top;
    for (const ChildPlace& p : m_places) {
        const int id = ::GetDlgCtrlID(p.hwnd);
        // The two hidden markers stay where the template put them, so their rectangles keep their
        // meaning.
        if (id == kFullFrame || id == kShortBottom)
            continue;
        // Controls at or below the lower separator move; those strictly between the two separators
        // are shown or hidden; the kTcpTop separator and everything above it stay.
        if (p.rect.top >= lower->top)
            ::MoveWindow(p.hwnd, p.rect.left, p.rect.top - shift, p.rect.right - p.rect.left,
                         p.rect.bottom - p.rect.top, TRUE);
        else if (p.rect.top > tcp->top)
            ::ShowWindow(p.hwnd, bTcpLayout ? SW_SHOW : SW_HIDE);
    }
    // The dialog keeps its full size, or ends at the bottom of 1407.
    const int clientHeight = bTcpLayout ? m_rcFull.bottom : bottom->bottom;
    // A zero height means the full frame was not found; the size is then left alone.
    if (clientHeight <= 0)
        return;
    RECT window{}, client{};
    GetWindowRect(&window);
    GetClientRect(&client);
    // The frame is the window height minus the client height: a 300-high window with a 270-high
    // client gives 30, so a short bottom at 200 makes the window 230 high.
    const int frame = (window.bottom - window.top) - (client.bottom - client.top);
    SetWindowPos(nullptr, 0, 0, window.right - window.left, clientHeight + frame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

void CLinkComPortDlg::OnPortChange() {
    if (m_model.Link().IsOpen())
        return;
    CComboBox* combo = m_comboPorts.m_hWnd ? &m_comboPorts : nullptr;
    // The model's selection follows the combo; without the combo it becomes -1.
    m_nPort = combo ? combo->GetCurSel() : -1;
    m_model.m_ports.selected = m_nPort;
    if (!m_model.IsTcpIpSelected()) {
        m_nLastSerialPort = m_nPort;
        m_nLinkType = 0;
        CheckLinkType();
        // The layout changes only when it differs, so a serial-to-serial change does not relayout.
        if (m_bTcpLayout)
            ApplyLayout(FALSE);
        EnableItem(kModuleCombo, FALSE);
        return;
    }
    m_nLinkType = 1;
    CheckLinkType();
    if (!m_bTcpLayout)
        ApplyLayout(TRUE);
    // The module button is enabled before the scan; it is disabled again below when no module
    // shows up.
    EnableItem(kModuleButton, TRUE);
    const int found = ScanModulesShowingTheWait();
    if (found > 0) {
        m_model.SelectModuleByMac(m_model.m_strLastModule);
        ListModules();
        ShowModuleCaption();
        EnableLinkTypeRadios(TRUE);
    } else {
        SetButtonText(NoModuleCaption());
    }
    CComboBox* modules = m_comboModules.m_hWnd ? &m_comboModules : nullptr;
    // The combo is enabled when it holds entries or the scan found modules; otherwise the module
    // button goes off too.
    const BOOL any = (modules && modules->GetCount() > 0) || found > 0;
    EnableItem(kModuleCombo, any);
    if (!any)
        EnableItem(kModuleButton, FALSE);
}

void CLinkComPortDlg::OnModuleChange() {
    CComboBox* combo = m_comboModules.m_hWnd ? &m_comboModules : nullptr;
    const int sel = combo ? combo->GetCurSel() : -1;
    // A selection outside the model's list becomes -1, and the caption shows the no-module text.
    m_model.m_nModule = sel >= 0 && sel < int(m_model.m_modules.size()) ? sel : -1;
    ShowModuleCaption();
}

void CLinkComPortDlg::OnStationOwn() {
    EnableItem(kSearchFrom, FALSE);
    EnableItem(kSearchTo, FALSE);
}

void CLinkComPortDlg::OnStationSearch() {
    EnableItem(kSearchFrom, TRUE);
    EnableItem(kSearchTo, TRUE);
}

void CLinkComPortDlg::ClampRangeEdit(int nID, int& nValue, bool bTo) {
    // SetDlgItemText below fires this change handler again; the flag makes that nested call return
    // at once.
    if (m_bAdjusting)
        return;
    CString text;
    GetDlgItemText(nID, text);
    text.Trim();
    // A field being typed into ("", "-") waits for its digits.
    if (text.IsEmpty() || text == "-" || text == "+")
        return;
    int typed = 0;
    const bool number = ParseRangeText(text, typed);
    // Not a number: the previous value comes back; out of range: the rule's value.
    const int value = !number ? nValue : bTo ? ClampSearchTo(typed, nValue) : ClampSearchFrom(typed, nValue);
    nValue = value;
    // The text is rewritten only when it differs in value, so "07" stays as typed, since it reads
    // as 7.
    if (!number || typed != value) {
        m_bAdjusting = true;
        SetDlgItemText(nID, std::to_string(value).c_str());
        m_bAdjusting = false;
    }
}

void CLinkComPortDlg::OnSearchFromChange() {
    ClampRangeEdit(kSearchFrom, m_nSearchFrom, false);
}

void CLinkComPortDlg::OnSearchToChange() {
    ClampRangeEdit(kSearchTo, m_nSearchTo, true);
}

void CLinkComPortDlg::OnOK() {
    // Out-of-range search values keep the dialog open with nothing opened.
    if (!UpdateData(TRUE))
        return;
    // The model takes the dialog's port, link type and module choice before it opens the link.
    m_model.m_ports.selected = m_nPort;
    m_model.m_nLinkType = m_nLinkType;
    if (CComboBox* modules = m_comboModules.m_hWnd ? &m_comboModules : nullptr) {
        const int sel = modules->GetCurSel();
        m_model.m_nModule = sel >= 0 && sel < int(m_model.m_modules.size()) ? sel : -1;
    }
    BeginWaitCursor();
    // The flag passed is FALSE for a LAD program and TRUE for the other editor.
    const CLinkSettingsModel::OpenResult result = m_model.OpenLink(IsLad() ? FALSE : TRUE);
    EndWaitCursor();
    platform::LinkTrace(
        "link dialog: OK opened the link with result %d (0 opened, 1 open already, 2 no module, "
        "3 no port, 4 failed)",
        int(result));
    // Every result ends the dialog with IDOK; only Opened sets m_bPortOpened, which is how the
    // caller tells them apart.
    switch (result) {
        case CLinkSettingsModel::OpenResult::Opened:
            m_bPortOpened = TRUE;
            UpdateData(TRUE);
            // The module text shown in the combo is kept, so the next scan can select that module
            // again.
            GetDlgItemText(kModuleCombo, m_model.m_strLastModule);
            break;
        case CLinkSettingsModel::OpenResult::AlreadyOpen:
            ShowText(IsLad() ? LoadText(kLadOpenedAlready, "the port opened already!")
                             : LoadText(kFbdOpenedAlready, "the port opened already!"));
            break;
        case CLinkSettingsModel::OpenResult::NoModule:
            // No module to reach: said so, and nothing is opened.
            AfxMessageBox("no en01!");
            break;
        case CLinkSettingsModel::OpenResult::NoPort:
        // These two results show nothing here and leave m_bPortOpened FALSE.
        case CLinkSettingsModel::OpenResult::Failed:
            break;
    }
    EndDialog(IDOK);
}

void CLinkComPortDlg::OnCloseLink() {
    ILinkOwner* owner = GetLinkOwner();
    // The flags and the owner change only when the model actually closed a link.
    if (m_model.CloseLink()) {
        m_bPortOpened = FALSE;
        if (owner) {
            owner->SetLinked(FALSE);
            if (IsLad()) {
                owner->SetNetLink(FALSE);
                owner->SetPollEnabled(TRUE);
            }
        }
    }
    // For a LAD program the status panes show the closed state even when nothing was closed.
    if (IsLad() && owner) {
        owner->SetStatusPane(1, kLadLinkClosedFirmwareText);
        owner->SetStatusPane(3, LoadText(kLadLinkOff, "OFFLINE"));
    }
    OnCancel();
}

void CLinkComPortDlg::OnModuleButton() {
    const int index = m_model.m_nModule;
    if (index < 0 || index >= int(m_model.m_modules.size()))
        return;
    // The entry is copied, so the address it had before is still at hand after the readdress.
    const ModuleEntry module = m_model.m_modules[size_t(index)];
    CIpAddressDlg dlg(this);
    dlg.m_strAddress = module.m_strIp;
    dlg.m_strName = module.m_strName;
    if (dlg.DoModal() != IDOK)
        return;
    // Only a changed address is sent to the module; an unchanged one sends nothing.
    if (dlg.m_strAddress != module.m_strIp) {
        BeginWaitCursor();
        const BOOL done = m_model.ReaddressSelected(dlg.m_strAddress);
        if (done)
            ListModules();
        EndWaitCursor();
        if (!done)
            ShowText("set IP address failed!");
    }
    // The module keeps the name typed, whether or not it took the address.
    if (m_model.m_nModule >= 0 && m_model.m_nModule < int(m_model.m_modules.size()))
        m_model.m_modules[size_t(m_model.m_nModule)].m_strName = dlg.m_strName;
    ShowModuleCaption();
}

void CLinkComPortDlg::OnAddressByMac() {
    CTextEntryDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    BeginWaitCursor();
    const BOOL done = m_model.ReaddressByMac(dlg.m_strAddress, dlg.m_strModule);
    // After a successful readdress the list and caption are redrawn and the link type radios
    // enabled.
    if (done) {
        ListModules();
        ShowModuleCaption();
        // The module list and the module button keep the state the start or the port change gave them.
        EnableLinkTypeRadios(TRUE);
    }
    EndWaitCursor();
    if (!done)
        ShowText("set IP address failed!");
}

BOOL CLinkComPortDlg::PreTranslateMessage(MSG* pMsg) {
    // Mouse messages go to the tool tip, whose text is refreshed from the kept caption each time.
    if (m_toolTip.m_hWnd && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
        m_toolTip.UpdateTipText(m_strButtonText, GetDlgItem(kModuleButton));
        m_toolTip.RelayEvent(pMsg);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

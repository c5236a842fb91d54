// The print and print set-up dialogs as windows of the layer. Both choose the printer (the PDF printer
// first, then the print server's destinations); set-up chooses paper, orientation and the PDF file; print
// chooses the PDF file, the page range and the copies. They write into the CPrintDialog's data (the DEVMODE,
// the flags and pages, m_strOutputPath); CPrintDialog::DoModal applies it as it does a hook's answer.
#include "platform/core/File.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/Spooler.h"
#include "platform/os/MemoryMap.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <cstdlib>

namespace {

struct PaperChoice {
    short code;
    const char* name;
};
constexpr PaperChoice kPapers[] = {{DMPAPER_A4, "A4"}, {DMPAPER_LETTER, "Letter"}, {DMPAPER_A3, "A3"}};

// The PDF of the document being printed: beside it, under its name with ".pdf", as a print to a file is named
// after its document; empty without an active document that has a full path.
CString DocumentPdfPath() {
    auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* pFrame = pMain ? pMain->GetActiveFrame() : nullptr;
    CDocument* pDoc = pFrame ? pFrame->GetActiveDocument() : nullptr;
    const CString path = pDoc ? pDoc->GetPathName() : CString();
    if (path.IsEmpty() || path[0] != '/')
        return CString();
    CString name = platform::PathFileName(path);
    const int dot = name.ReverseFind('.');
    if (dot > 0)
        name = name.Left(dot);
    if (name.IsEmpty())
        return CString();
    CString folder = platform::PathFolder(path);
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '/')
        folder += "/";
    return folder + name + ".pdf";
}

void AddControl(platform::DialogTemplate& t, const char* cls, int id, const std::string& text, int x, int y,
                int cx, int cy, DWORD style) {
    platform::DialogControl c;
    c.className = cls;
    c.id = id;
    c.text = text;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.style = WS_CHILD | WS_VISIBLE | style;
    t.controls.push_back(c);
}

platform::DialogTemplate MakeTemplate(bool setup) {
    platform::DialogTemplate t;
    t.caption = setup ? "Print Setup" : "Print";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 360;
    t.cy = setup ? 210 : 200;
    AddControl(t, "Static", -1, "Printer:", 10, 12, 70, 14, SS_LEFT);
    AddControl(t, "ComboBox", platform::kPrintPrinterName, "", 85, 9, 265, 120,
               CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP);
    int y = 40;
    if (setup) {
        AddControl(t, "Static", -1, "Paper size:", 10, y + 3, 70, 14, SS_LEFT);
        AddControl(t, "ComboBox", platform::kPrintPaperSize, "", 85, y, 160, 120,
                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP);
        AddControl(t, "Button", -1, "Orientation", 10, 68, 340, 48, BS_GROUPBOX);
        AddControl(t, "Button", platform::kPrintPortrait, "P&ortrait", 25, 88, 100, 16,
                   BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP);
        AddControl(t, "Button", platform::kPrintLandscape, "&Landscape", 140, 88, 100, 16,
                   BS_AUTORADIOBUTTON);
        y = 125;
    }
    AddControl(t, "Static", -1, "Output file:", 10, y + 3, 70, 14, SS_LEFT);
    AddControl(t, "Edit", platform::kPrintOutputFile, "", 85, y, 265, 20,
               WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP);
    if (!setup) {
        AddControl(t, "Button", -1, "Print range", 10, 68, 340, 70, BS_GROUPBOX);
        AddControl(t, "Button", platform::kPrintRangeAll, "&All", 25, 88, 100, 16,
                   BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP);
        AddControl(t, "Button", platform::kPrintRangePages, "Pa&ges", 25, 110, 60, 16, BS_AUTORADIOBUTTON);
        AddControl(t, "Static", -1, "&from:", 90, 112, 36, 14, SS_LEFT);
        AddControl(t, "Edit", platform::kPrintFromPage, "", 128, 108, 45, 20,
                   WS_BORDER | WS_TABSTOP | ES_NUMBER | WS_GROUP);
        AddControl(t, "Static", -1, "&to:", 180, 112, 20, 14, SS_LEFT);
        AddControl(t, "Edit", platform::kPrintToPage, "", 203, 108, 45, 20,
                   WS_BORDER | WS_TABSTOP | ES_NUMBER);
        AddControl(t, "Static", -1, "&Copies:", 256, 112, 50, 14, SS_LEFT);
        AddControl(t, "Edit", platform::kPrintCopies, "", 308, 108, 37, 20,
                   WS_BORDER | WS_TABSTOP | ES_NUMBER | WS_GROUP);
    }
    int by = t.cy - 40;
    AddControl(t, "Button", IDOK, "OK", 190, by, 75, 23, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP);
    AddControl(t, "Button", IDCANCEL, "Cancel", 275, by, 75, 23, BS_PUSHBUTTON | WS_TABSTOP);
    return t;
}

// Reads a page number: digits only, at most five of them.
bool ParsePage(const CString& text, unsigned& page) {
    CString s = text;
    s.Trim();
    if (s.IsEmpty() || s.GetLength() > 5)
        return false;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    page = static_cast<unsigned>(std::atoi(s));
    return true;
}

class CPrintWindowDialog : public CDialog {
public:
    explicit CPrintWindowDialog(CPrintDialog& target) : m_target(target) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        PRINTDLG& pd = m_target.m_pd;
        platform::PrinterSettings s = platform::GetPrinterSettings();
        if (pd.hDevMode)
            if (auto* dm = (DEVMODE*)GlobalLock(pd.hDevMode)) {
                s = platform::ApplyDevMode(s, dm);
                GlobalUnlock(pd.hDevMode);
            }
        // The printers: the one chosen before, else the server's default.
        m_printers = platform::ListPrinters();
        const std::string current =
            m_target.m_strPrinter.IsEmpty() ? s.printer : (const char*)m_target.m_strPrinter;
        CWnd* printers = GetDlgItem(platform::kPrintPrinterName);
        int chosen = -1, byDefault = 0;
        for (size_t i = 0; i < m_printers.size(); ++i) {
            printers->SendMessage(CB_ADDSTRING, 0, (LPARAM)m_printers[i].name.c_str());
            if (m_printers[i].name == current)
                chosen = static_cast<int>(i);
            if (m_printers[i].isDefault)
                byDefault = static_cast<int>(i);
        }
        printers->SendMessage(CB_SETCURSEL, chosen >= 0 ? chosen : byDefault);
        CString output =
            m_target.m_strOutputPath.IsEmpty() ? CString(s.outputPath.c_str()) : m_target.m_strOutputPath;
        // The box says where the PDF goes, also when nobody chose a file yet: beside the document printed,
        // under its name.
        if (output.IsEmpty())
            output = DocumentPdfPath();
        if (output.IsEmpty())
            output = platform::DefaultPrintOutputPath().c_str();
        SetDlgItemText(platform::kPrintOutputFile, output);
        if (m_target.m_bPrintSetupOnly) {
            CWnd* combo = GetDlgItem(platform::kPrintPaperSize);
            int select = 0;
            for (size_t i = 0; i < std::size(kPapers); ++i) {
                combo->SendMessage(CB_ADDSTRING, 0, (LPARAM)kPapers[i].name);
                if (kPapers[i].code == s.paperSize)
                    select = static_cast<int>(i);
            }
            combo->SendMessage(CB_SETCURSEL, select);
            CheckRadioButton(platform::kPrintPortrait, platform::kPrintLandscape,
                             s.orientation == DMORIENT_LANDSCAPE ? platform::kPrintLandscape
                                                                 : platform::kPrintPortrait);
        } else {
            bool pages = (pd.Flags & PD_PAGENUMS) != 0;
            CheckRadioButton(platform::kPrintRangeAll, platform::kPrintRangePages,
                             pages ? platform::kPrintRangePages : platform::kPrintRangeAll);
            CString from, to;
            from.Format("%u", (unsigned)std::max<WORD>(pd.nFromPage, pd.nMinPage));
            to.Format("%u", (unsigned)(pd.nToPage ? pd.nToPage : pd.nMaxPage));
            SetDlgItemText(platform::kPrintFromPage, from);
            SetDlgItemText(platform::kPrintToPage, to);
            CString copies;
            copies.Format("%d", pd.nCopies > 0 ? (int)pd.nCopies : s.copies);
            SetDlgItemText(platform::kPrintCopies, copies);
            if (pd.Flags & PD_NOPAGENUMS)
                for (int id : {platform::kPrintRangePages, platform::kPrintFromPage, platform::kPrintToPage})
                    GetDlgItem(id)->EnableWindow(FALSE);
        }
        return TRUE;
    }

    void OnOK() override {
        PRINTDLG& pd = m_target.m_pd;
        if (!m_target.m_bPrintSetupOnly) {
            CString copiesText;
            GetDlgItemText(platform::kPrintCopies, copiesText);
            unsigned copies = 0;
            if (!ParsePage(copiesText, copies) || copies < 1 || copies > 999) {
                AfxMessageBox("Enter a number of copies between 1 and 999.", MB_ICONEXCLAMATION);
                GotoDlgCtrl(GetDlgItem(platform::kPrintCopies));
                return;
            }
            pd.nCopies = (WORD)copies;
        }
        const int printer = (int)GetDlgItem(platform::kPrintPrinterName)->SendMessage(CB_GETCURSEL);
        CString output;
        GetDlgItemText(platform::kPrintOutputFile, output);
        output.Trim();
        // The PDF printer writes a file: without one named it would go somewhere the user was not told of.
        const bool pdf = printer < 0 || printer >= (int)m_printers.size() ||
                         m_printers[printer].name == platform::kPdfPrinterDevice;
        if (pdf && output.IsEmpty()) {
            AfxMessageBox("Enter the file the PDF is written to.", MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(platform::kPrintOutputFile));
            return;
        }
        // Printing replaces a file of that name: only when the user says so, as a file dialog asks (No keeps
        // the dialog open on the name). The set-up only chooses the name; the print that writes it asks.
        if (pdf && !m_target.m_bPrintSetupOnly && platform::FileExists(output)) {
            if (AfxMessageBox(output + " already exists.\nDo you want to replace it?",
                              MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) {
                GotoDlgCtrl(GetDlgItem(platform::kPrintOutputFile));
                return;
            }
        }
        if (printer >= 0 && printer < (int)m_printers.size())
            m_target.m_strPrinter = m_printers[printer].name.c_str();
        if (m_target.m_bPrintSetupOnly) {
            int sel = (int)GetDlgItem(platform::kPrintPaperSize)->SendMessage(CB_GETCURSEL);
            short paper = (sel >= 0 && sel < (int)std::size(kPapers)) ? kPapers[sel].code : DMPAPER_A4;
            short orient =
                IsDlgButtonChecked(platform::kPrintLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            if (pd.hDevMode)
                if (auto* dm = (DEVMODE*)GlobalLock(pd.hDevMode)) {
                    dm->dmPaperSize = paper;
                    dm->dmOrientation = orient;
                    GlobalUnlock(pd.hDevMode);
                }
        } else if (IsDlgButtonChecked(platform::kPrintRangePages)) {
            CString fromText, toText;
            GetDlgItemText(platform::kPrintFromPage, fromText);
            GetDlgItemText(platform::kPrintToPage, toText);
            unsigned from = 0, to = 0;
            unsigned lo = std::max<unsigned>(1, pd.nMinPage), hi = pd.nMaxPage ? pd.nMaxPage : 0xFFFF;
            if (!ParsePage(fromText, from) || !ParsePage(toText, to) || from < lo || to > hi || from > to) {
                CString why;
                why.Format("Enter a page range between %u and %u.", lo, hi);
                AfxMessageBox(why, MB_ICONEXCLAMATION);
                GotoDlgCtrl(GetDlgItem(platform::kPrintFromPage));
                return;
            }
            pd.Flags = (pd.Flags & ~(PD_SELECTION)) | PD_PAGENUMS;
            pd.nFromPage = (WORD)from;
            pd.nToPage = (WORD)to;
        } else {
            pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
        }
        m_target.m_strOutputPath = output;
        EndDialog(IDOK);
    }

private:
    CPrintDialog& m_target;
    std::vector<platform::PrinterDestination> m_printers;
};

} // namespace

INT_PTR platform::RunPrintDialogWindow(CPrintDialog& dialog) {
    if (!dialog.m_pd.hDevMode)
        if (CWinApp* app = AfxGetApp())
            app->GetPrinterDeviceDefaults(&dialog.m_pd);
    CPrintWindowDialog dlg(dialog);
    dlg.InitModalIndirect(MakeTemplate(dialog.m_bPrintSetupOnly), dialog.m_pParentWnd);
    dlg.SetHelpID(dialog.m_bPrintSetupOnly ? kPrintSetupDialogTemplateId : kPrintDialogTemplateId);
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
}

// The editable list's table without its window: 250 records of 10 bytes (the LAD view's data-register
// entries), edited cell by cell. Bytes 2-4 of a record hold the value in packed form: the high nibble of byte
// 2 is the type (0/1 a decimal constant, positive or negative, in BCD digits; 2-15 a ranged reference whose
// value is byte 3). The core checks each typed character against the row's type, stores an edited text in
// packed form and shows a record as its cell texts. CEditListCtrl with CCellEdit and CCellCombo is this plus
// the list and its editors.
#pragma once

#include "common/controls/EditorBuild.h"

#include "platform/core/String.h"
#include "platform/ui/Messages.h"

#include <optional>

constexpr int kEditListRows = 250;
constexpr int kEditListRecordBytes = 10;

// Control ids and private message of the list and its in-place editors.
constexpr UINT kCellEditId = 1008;
constexpr UINT kCellComboId = 1000;
constexpr UINT kEditListEmptyCellMessage = WM_USER + 60; // WM_USER+60: wParam row, lParam column
constexpr int kCellComboDropHeight = 150;
constexpr int kMinEditableColumnWidth = 5;

// What the edit of a cell of one type accepts.
struct CellTypeRule {
    const char* pszChars; // the characters that may be typed
    int nPadTo;           // length the text is padded to with '0' (after a sign)
    bool bHex;            // value read as hex digits (else decimal)
    int nMin, nMax;       // allowed values
};

class CEditListCore {
public:
    explicit CEditListCore(EditorBuild build);
    virtual ~CEditListCore() = default;

    // The row type: the high nibble of byte 2 (0 and 1 decimal, 2-15 ranged).
    static int RowType(const BYTE* pRecord) { return pRecord[2] >> 4; }
    static CellTypeRule RuleFor(int nType, BOOL bSignedValues);

    // Whether a character typed into the open cell edit of row m_nCurRow may reach the control, given the
    // edit's text and selection. The FBD build's edit takes no characters at all.
    BOOL AcceptChar(const CString& strText, int nSelStart, int nSelEnd, char c) const;
    // Stores an edited text into record m_nCurRow when the edit closes. Returns the text the cell shows, or
    // nothing when the text is no value of the row's type or the edit was cancelled with Esc (the record is
    // left as it was). A ranged value 0 is stored as 1 and shown "01".
    std::optional<CString> StoreText(const CString& strText, BOOL bCancelled = FALSE);
    // A choice of the type combo (entry 0 decimal, 1-12 the ranged types): resets record m_nCurRow and gives
    // the texts of column 3 (value) and column 4 (range; empty optional for entries above 12: column
    // unchanged).
    struct ComboTexts {
        CString strValue;
        std::optional<CString> strRange;
    };
    ComboTexts SelectType(int nEntry);
    // The range text of a combo entry.
    static std::optional<CString> RangeText(int nEntry, BOOL bSignedValues);
    // The value a record shows: five decimal digits ("-" in front when negative) or the byte as two hex
    // digits.
    static CString ValueText(const BYTE* pRecord);

    BYTE* Record(int nRow) { return (nRow >= 0 && nRow < kEditListRows) ? m_rows[nRow] : nullptr; }

    int m_bForwardingClick = 0;
    int m_nCurRow = 0;
    BYTE m_rows[kEditListRows][kEditListRecordBytes] = {};
    // The active LAD view's setting: decimal values are signed (-32768..32767) or not (0..65535).
    BOOL m_bSignedValues = FALSE;

    EditorBuild GetBuild() const { return m_build; }

private:
    EditorBuild m_build;
};

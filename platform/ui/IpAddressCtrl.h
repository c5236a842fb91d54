// The "SysIPAddress32" window class (four number fields 0-255 separated by dots, typed into like one edit
// field) and its MFC wrapper CIPAddressCtrl. A field may be blank; typed values are held at the field's range
// and every change of the address, typed or set by code, sends EN_CHANGE to the parent.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Wnd.h"

constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
constexpr UINT IPM_SETADDRESS = WM_USER + 101;
constexpr UINT IPM_GETADDRESS = WM_USER + 102;
constexpr UINT IPM_SETRANGE = WM_USER + 103;
constexpr UINT IPM_SETFOCUS = WM_USER + 104;
constexpr UINT IPM_ISBLANK = WM_USER + 105;

namespace platform {
// Our own addition: sets one field (wParam 0-3) to lParam 0-255, or blanks it for any other value.
constexpr UINT IPM_SETFIELD = WM_USER + 106;
} // namespace platform

constexpr UINT IPN_FIRST = 0u - 860u;
constexpr UINT IPN_FIELDCHANGED = IPN_FIRST - 0;

// Sent with IPN_FIELDCHANGED when the user leaves a field he changed; iValue is -1 for a blank field and the
// parent may change it (0-255, or -1) before the control stores it.
struct NMIPADDRESS {
    NMHDR hdr;
    int iField;
    int iValue;
};
typedef NMIPADDRESS* LPNMIPADDRESS;

constexpr DWORD MAKEIPADDRESS(DWORD b1, DWORD b2, DWORD b3, DWORD b4) {
    return ((b1 & 0xFF) << 24) | ((b2 & 0xFF) << 16) | ((b3 & 0xFF) << 8) | (b4 & 0xFF);
}
constexpr LPARAM MAKEIPRANGE(BYTE low, BYTE high) {
    return (LPARAM)(((WORD)high << 8) | low);
}
constexpr BYTE FIRST_IPADDRESS(DWORD x) {
    return (BYTE)((x >> 24) & 0xFF);
}
constexpr BYTE SECOND_IPADDRESS(DWORD x) {
    return (BYTE)((x >> 16) & 0xFF);
}
constexpr BYTE THIRD_IPADDRESS(DWORD x) {
    return (BYTE)((x >> 8) & 0xFF);
}
constexpr BYTE FOURTH_IPADDRESS(DWORD x) {
    return (BYTE)(x & 0xFF);
}

class CIPAddressCtrl : public CWnd {
    DECLARE_DYNAMIC(CIPAddressCtrl)
public:
    CIPAddressCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL IsBlank() const;
    void ClearAddress();
    // The number of fields that are not blank; blank fields read as 0.
    int GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const;
    int GetAddress(DWORD& dwAddress) const;
    void SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3);
    void SetAddress(DWORD dwAddress);
    void SetFieldFocus(WORD nField);
    void SetFieldRange(int nField, BYTE nLower, BYTE nUpper);
};

namespace platform::ui {
void RegisterIpAddressClass();
} // namespace platform::ui

// The IP address control as a user and as code drive it: typing moves through the fields, values are held at
// 255 (or the field's range), the address reads back as a DWORD and as "a.b.c.d", and the parent hears
// EN_CHANGE for every change and IPN_FIELDCHANGED when a changed field is left.
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace controls_test;
using namespace platform::test;

constexpr int kIp = 120;

// Records the field and value of each IPN_FIELDCHANGED; may replace the value.
class CIpHost : public CHost {
public:
    std::vector<std::pair<int, int>> fieldChanges;
    int replaceWith = -2; // -2 leaves the value alone

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* hdr = (NMHDR*)lParam;
        if (hdr->code == IPN_FIELDCHANGED) {
            auto* nm = (NMIPADDRESS*)lParam;
            fieldChanges.emplace_back(nm->iField, nm->iValue);
            if (replaceWith != -2)
                nm->iValue = replaceWith;
        }
        return CHost::OnNotify(wParam, lParam, pResult);
    }
};

class IpAddressCtrlTest : public ::testing::Test {
protected:
    UiEnvironment env;
    CIpHost host;
    CIPAddressCtrl ip;

    void SetUp() override {
        MakeHost(host);
        ASSERT_TRUE(ip.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 160, 32), &host, kIp));
        ip.SetFocus();
        Pump();
        host.heard.clear();
        host.fieldChanges.clear();
    }
    void TearDown() override {
        if (host.m_hWnd)
            host.DestroyWindow();
    }
    CString Text() const {
        CString s;
        ip.GetWindowText(s);
        return s;
    }
    int Count(UINT message, UINT code) const {
        int n = 0;
        for (const auto& h : host.heard)
            if (h.message == message && h.code == code && h.id == kIp)
                ++n;
        return n;
    }
};

TEST_F(IpAddressCtrlTest, TypingFillsTheFieldsInTurn) {
    struct Case {
        const char* typed;
        const char* text;
        int nonBlank;
    };
    const Case cases[] = {
        {"192168001010", "192.168.1.10", 4},   // three digits move on
        {"10.0.0.1", "10.0.0.1", 4},           // '.' moves on
        {"1.2", "1.2..", 2},                   // the rest stays blank
        {"999.300.256.7", "255.255.255.7", 4}, // held at 255
        {"..5", "5...", 1},                    // '.' in a blank field stays put
        {"0012", "1.2..", 2},                  // leading zeros count as digits and vanish on leaving
        {"1234", "123.4..", 2},                // the fourth digit goes to the next field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ip.ClearAddress();
        ip.SetFieldFocus(0);
        Type(c.typed);
        EXPECT_STREQ((LPCTSTR)Text(), c.text);
        DWORD a = 0;
        EXPECT_EQ(ip.GetAddress(a), c.nonBlank);
    }
}

TEST_F(IpAddressCtrlTest, BackspaceErasesThenMovesBack) {
    Type("10.20");
    PressKey(VK_BACK);
    EXPECT_STREQ((LPCTSTR)Text(), "10.2..");
    PressKey(VK_BACK);
    PressKey(VK_BACK); // the second field is empty: back to the first
    PressKey(VK_BACK);
    EXPECT_STREQ((LPCTSTR)Text(), "1...");
    Type("7.3");
    EXPECT_STREQ((LPCTSTR)Text(), "17.3..");
}

TEST_F(IpAddressCtrlTest, AddressesSetByCodeReadBack) {
    ip.SetAddress(192, 168, 0, 254);
    BYTE a, b, c, d;
    EXPECT_EQ(ip.GetAddress(a, b, c, d), 4);
    EXPECT_EQ(a, 192);
    EXPECT_EQ(b, 168);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 254);
    EXPECT_STREQ((LPCTSTR)Text(), "192.168.0.254");
    EXPECT_FALSE(ip.IsBlank());

    DWORD v = 0;
    ip.SetWindowText("10.1.300.x");
    EXPECT_EQ(ip.GetAddress(v), 3);
    EXPECT_EQ(v, MAKEIPADDRESS(10, 1, 255, 0));
    EXPECT_EQ(FIRST_IPADDRESS(v), 10);
    EXPECT_EQ(THIRD_IPADDRESS(v), 255);
    EXPECT_STREQ((LPCTSTR)Text(), "10.1.255.");

    ip.SetAddress(MAKEIPADDRESS(1, 2, 3, 4));
    EXPECT_STREQ((LPCTSTR)Text(), "1.2.3.4");
    ip.ClearAddress();
    EXPECT_TRUE(ip.IsBlank());
    EXPECT_EQ(ip.GetAddress(v), 0);
    EXPECT_EQ(v, 0u);
    // A value outside a new range is pulled in; a field out of 0-3 is refused.
    ip.SetAddress(1, 2, 3, 200);
    ip.SetFieldRange(3, 10, 100);
    EXPECT_STREQ((LPCTSTR)Text(), "1.2.3.100");
    EXPECT_EQ(::SendMessage(ip.m_hWnd, IPM_SETRANGE, 4, MAKEIPRANGE(0, 1)), FALSE);

    // One field at a time: 0-255 sets it, anything else blanks it.
    EXPECT_EQ(::SendMessage(ip.m_hWnd, platform::IPM_SETFIELD, 1, 77), TRUE);
    EXPECT_EQ(::SendMessage(ip.m_hWnd, platform::IPM_SETFIELD, 2, 256), TRUE);
    EXPECT_EQ(::SendMessage(ip.m_hWnd, platform::IPM_SETFIELD, 4, 1), FALSE);
    EXPECT_STREQ((LPCTSTR)Text(), "1.77..100");
}

TEST_F(IpAddressCtrlTest, RangesHoldTypedValues) {
    ip.SetFieldRange(0, 10, 99);
    Type("500");
    EXPECT_STREQ((LPCTSTR)Text(), "99...");
    ip.ClearAddress();
    ip.SetFieldFocus(0);
    Type("3."); // below the range: raised when the field is left
    EXPECT_STREQ((LPCTSTR)Text(), "10...");
}

TEST_F(IpAddressCtrlTest, ParentHearsChangesAndFieldChanges) {
    ip.SetAddress(1, 2, 3, 4);
    EXPECT_EQ(Count(WM_COMMAND, EN_CHANGE), 1);
    host.heard.clear();

    ip.ClearAddress();
    ip.SetFieldFocus(0);
    host.heard.clear();
    Type("12.34");
    EXPECT_EQ(Count(WM_COMMAND, EN_CHANGE), 4);
    ASSERT_EQ(host.fieldChanges.size(), 1u);
    EXPECT_EQ(host.fieldChanges[0], std::make_pair(0, 12));

    // Moving through a field without changing it tells nothing; leaving the control reports the last field.
    PressKey(VK_LEFT);
    ASSERT_EQ(host.fieldChanges.size(), 2u);
    EXPECT_EQ(host.fieldChanges[1], std::make_pair(1, 34));
    PressKey(VK_RIGHT);
    EXPECT_EQ(host.fieldChanges.size(), 2u);

    // The parent may change the value it is told about.
    host.replaceWith = 7;
    ip.SetFieldFocus(1); // selects the field: typing replaces it
    Type("99");
    ::SetFocus(host.m_hWnd);
    Pump();
    ASSERT_EQ(host.fieldChanges.size(), 3u);
    EXPECT_EQ(host.fieldChanges[2], std::make_pair(1, 99));
    EXPECT_STREQ((LPCTSTR)Text(), "12.7..");
}

TEST_F(IpAddressCtrlTest, DialogsFindTheClassAndTheWrapper) {
    EXPECT_TRUE(platform::IsWindowClassRegistered("SysIPAddress32"));
    CWnd* item = host.GetDlgItem(kIp);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(dynamic_cast<CIPAddressCtrl*>(item), nullptr);
    EXPECT_EQ(::SendMessage(ip.m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, (LRESULT)DLGC_WANTCHARS);
}

} // namespace

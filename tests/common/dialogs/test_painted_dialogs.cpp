// The painted message, question and save-prompt dialogs: their sizing rules as functions, then the dialogs
// on their templates, answered by the responder as a user would.
#include "DialogTestSupport.h"

#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/PaintedText.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/dialogs/TextDialogLayout.h"

#include "platform/testing/Responder.h"

#include <cstdlib>
#include <functional>

using platform::test::DialogDriver;

namespace {

CRect WindowRectOf(HWND h) {
    CRect rc;
    ::GetWindowRect(h, &rc);
    return rc;
}

CRect ClientRectOfChild(HWND hDlg, int id) {
    CRect rc;
    HWND hChild = ::GetDlgItem(hDlg, id);
    ::GetWindowRect(hChild, &rc);
    CWnd::FromHandle(hDlg)->ScreenToClient(&rc);
    return rc;
}

// The size DrawText with DT_CALCRECT gives the text in the dialog's own font, or in a 9-point font of a face.
CSize MeasureInDialogFont(CWnd* pDlg, const CString& strText, const char* pszFace = nullptr) {
    CClientDC dc(pDlg);
    CFont font;
    if (pszFace)
        font.CreatePointFont(90, pszFace);
    CFont* pOld = dc.SelectObject(pszFace ? &font : pDlg->GetFont());
    CRect rc(0, 0, 10, 10);
    dc.DrawText(strText, &rc, DT_CALCRECT);
    dc.SelectObject(pOld);
    return CSize(rc.Width(), rc.Height());
}

// QuarnFBD's message box measures and paints its text in 9-point "Courier New".
CSize MeasureInCourier(CWnd* pDlg, const CString& strText) {
    return MeasureInDialogFont(pDlg, strText, "Courier New");
}

} // namespace

TEST(TextDialogLayout, MessageDialogGrowsOnlyWhereTheTextNeedsIt) {
    // Window 300 x 120 with a client of 294 x 96 (frames of 3, a caption of 18); the button 75 x 23 at
    // (100, 60): room above it 60 - 3 - 20 = 37 (the button's top over the window less caption and both
    // frames, less 20), 13 below.
    const CSize window(300, 120), client(294, 96);
    const CRect button(100, 60, 175, 83);
    struct Case {
        CSize text;
        CSize growth;
        CRect button;
    };
    const Case cases[] = {
        // Fits: the size stays, the button is centred at its distance from the bottom.
        {{200, 30}, {0, 0}, {147 - 37, 60, 147 - 37 + 75, 83}},
        // One long line: as wide as the text + 40.
        {{500, 13}, {240, 0}, {267 - 37, 60, 267 - 37 + 75, 83}},
        // Many lines: taller by what the text exceeds the room above the button: 130 - 37.
        {{100, 130}, {0, 93}, {147 - 37, 153, 147 - 37 + 75, 176}},
        // Taller than the room by the bottom frame's height alone: 3 taller.
        {{100, 40}, {0, 3}, {147 - 37, 63, 147 - 37 + 75, 86}},
    };
    for (const Case& c : cases) {
        TextDialogLayout l = LayOutMessageDialog(window, client, button, c.text, 3);
        EXPECT_EQ(l.growth, c.growth);
        ASSERT_EQ(l.buttons.size(), 1u);
        EXPECT_EQ(l.buttons[0], c.button);
        EXPECT_EQ(l.text, CRect(20, 10, 20 + c.text.cx, 10 + c.text.cy));
    }
}

TEST(TextDialogLayout, QuestionButtonsMoveByHalfTheGrowthAndKeepTheirDistanceFromTheBottom) {
    // Window 266 x 114 with a client of 260 x 90 (frames of 3, a caption of 18); buttons at y 60: room above
    // them 60 - 3 - 20 = 37, measured over the window rectangle as for the message dialog.
    const CSize window(266, 114), client(260, 90);
    const std::vector<CRect> buttons = {{52, 60, 127, 83}, {133, 60, 208, 83}};
    // Short: nothing moves.
    TextDialogLayout l = LayOutQuestionDialog(window, client, buttons, 0, 1, CSize(120, 26), 3);
    EXPECT_EQ(l.growth, CSize(0, 0));
    EXPECT_EQ(l.buttons, buttons);
    EXPECT_EQ(l.text, CRect(10, 10, 130, 36));
    // Taller than the room above by 2, less than the bottom frame: it grows by those 2.
    EXPECT_EQ(LayOutQuestionDialog(window, client, buttons, 0, 1, CSize(120, 39), 3).growth, CSize(0, 2));
    // Wider and taller: 301 - 266 = 35 wider (buttons 17 right), 65 - 37 = 28 taller.
    l = LayOutQuestionDialog(window, client, buttons, 0, 1, CSize(281, 65), 3);
    EXPECT_EQ(l.growth, CSize(35, 28));
    EXPECT_EQ(l.buttons[0], CRect(69, 88, 144, 111));
    EXPECT_EQ(l.buttons[1], CRect(150, 88, 225, 111));
    // QuarnLAD takes the room from Yes and the bottom distance from No: a No lower than Yes moves the row.
    const std::vector<CRect> uneven = {{52, 50, 127, 73}, {133, 60, 208, 83}};
    TextDialogLayout fbd = LayOutQuestionDialog(window, client, uneven, 0, 1, CSize(100, 35), 3);
    TextDialogLayout lad = LayOutQuestionDialog(window, client, uneven, 1, 0, CSize(100, 35), 3);
    EXPECT_EQ(fbd.growth.cy, 0);          // room above No: 60 - 3 - 20 = 37
    EXPECT_EQ(lad.growth.cy, 8);          // room above Yes: 50 - 3 - 20 = 27
    EXPECT_EQ(fbd.buttons[1].bottom, 73); // distance from the bottom of Yes (17) for both buttons
    EXPECT_EQ(lad.buttons[0].bottom, 91); // distance from the bottom of No (7), client 8 taller
}

class PaintedDialogTest : public DialogTest {};

TEST_F(PaintedDialogTest, MessageDialogFitsItsTextAndEndsByItsOneButton) {
    const CString strLong =
        "Can not  find the relative files,You should reinstall Zeph! Can not  find the relative files!";
    CRect rcShort, rcLong, rcButton, rcClient;
    CString strCaption;
    CSize measured;
    env.Respond().Expect(776, [&](DialogDriver& d) {
        rcShort = WindowRectOf(d.Window());
        strCaption = d.Caption();
        d.Press(VK_RETURN);
    });
    env.Respond().Expect(776, [&](DialogDriver& d) {
        rcLong = WindowRectOf(d.Window());
        rcButton = ClientRectOfChild(d.Window(), IDCANCEL);
        ::GetClientRect(d.Window(), &rcClient);
        measured = MeasureInCourier(d.Dialog(), strLong);
        EXPECT_EQ(d.Caption(), "Communication");
        d.Press(VK_ESCAPE);
    });
    CMessageDlg dlgShort;
    dlgShort.m_strText = "Stop";
    EXPECT_EQ(dlgShort.DoModal(), IDCANCEL);
    CMessageDlg dlgLong;
    dlgLong.m_strText = strLong;
    dlgLong.m_strCaption = "Communication";
    EXPECT_EQ(dlgLong.DoModal(), IDCANCEL);

    EXPECT_EQ(strCaption, "Message") << "an empty caption keeps the template's";
    EXPECT_GT(measured.cx + 40, rcShort.Width()) << "the text really is wider than the template";
    EXPECT_EQ(rcLong.Width(), measured.cx + 40);
    EXPECT_EQ(rcLong.Height(), rcShort.Height()) << "one line fits the room above the button";
    EXPECT_LE(std::abs(rcButton.CenterPoint().x - rcClient.Width() / 2), 1) << "the button is centred";
    EXPECT_EQ(dlgLong.m_rcText, CRect(20, 10, 20 + measured.cx, 10 + measured.cy));
}

TEST_F(PaintedDialogTest, MessageDialogGrowsDownForManyLines) {
    CString strLines;
    for (int i = 0; i < 12; ++i)
        strLines += "line\n";
    CRect rcWindow, rcButtonBefore, rcButton, rcClient;
    CSize measured;
    env.Respond().Expect(776, [&](DialogDriver& d) {
        rcWindow = WindowRectOf(d.Window());
        rcButton = ClientRectOfChild(d.Window(), IDCANCEL);
        ::GetClientRect(d.Window(), &rcClient);
        measured = MeasureInCourier(d.Dialog(), strLines);
        d.Click(IDCANCEL);
    });
    CMessageDlg dlg;
    dlg.m_strText = strLines;
    dlg.DoModal();
    auto tmpl = platform::LoadDialogTemplate(776);
    ASSERT_TRUE(tmpl);
    // The template's button sits at y 60 with its bottom 7 above the client's: room above it 37, its top over
    // the window less the caption and both dialog frames of 3, less 20 (60 - 3 - 20).
    EXPECT_EQ(rcClient.Height(), 90 + (measured.cy - 37));
    EXPECT_EQ(rcClient.Height() - rcButton.bottom, 7);
}

// The question dialogs measure the room above their buttons as the message box does: over the window
// rectangle, the button's top less the window's top, less the caption and both frames, less 20. On templates
// 775 and 778 (buttons at y 60, dialog frames of 3) that is 37, so twelve lines grow each dialog by their
// height less 37, the buttons keeping their distance of 7 from the client's bottom.
TEST_F(PaintedDialogTest, QuestionDialogsGrowByWhatTheTextExceedsTheRoomAboveTheButtons) {
    CString strLines;
    for (int i = 0; i < 12; ++i)
        strLines += "line\n";
    struct Case {
        const char* what;
        UINT nTemplate;
        const char* face;
        std::function<void()> run;
    };
    CRect rcClient, rcLastButton;
    CSize measured;
    // The last button of each (No, or Cancel in the save prompt) is control 2.
    auto capture = [&](const char* face) {
        return [&, face](DialogDriver& d) {
            ::GetClientRect(d.Window(), &rcClient);
            rcLastButton = ClientRectOfChild(d.Window(), IDCANCEL);
            measured = MeasureInDialogFont(d.Dialog(), strLines, face);
            d.Press(VK_ESCAPE);
        };
    };
    const Case cases[] = {
        {"QuarnFBD yes/no", 775, "Syetem",
         [&] {
             CQuestionDlg dlg;
             dlg.m_strText = strLines;
             dlg.DoModal();
         }},
        {"QuarnLAD yes/no", 775, "System",
         [&] {
             CQuestionDlg dlg(nullptr, EditorBuild::Lad);
             dlg.m_strText = strLines;
             dlg.DoModal();
         }},
        {"save prompt", 778, "Syetem",
         [&] {
             CYesNoCancelDlg dlg;
             dlg.m_strText = strLines;
             dlg.DoModal();
         }},
    };
    for (const Case& c : cases) {
        env.Respond().Expect(c.nTemplate, capture(c.face));
        c.run();
        ASSERT_GT(measured.cy, 37) << c.what;
        EXPECT_EQ(rcClient.Height(), 90 + (measured.cy - 37)) << c.what;
        EXPECT_EQ(rcClient.Height() - rcLastButton.bottom, 7) << c.what;
    }
}

TEST_F(PaintedDialogTest, QuestionDialogAnswers) {
    struct Case {
        std::function<void(DialogDriver&)> answer;
        INT_PTR result;
    };
    const Case cases[] = {
        {[](DialogDriver& d) { d.Click(IDOK); }, IDOK},
        {[](DialogDriver& d) { d.Click(IDCANCEL); }, IDCANCEL},
        {[](DialogDriver& d) { d.Press(VK_ESCAPE); }, IDCANCEL},
        {[](DialogDriver& d) { d.Press(VK_RETURN); }, IDOK},
        {[](DialogDriver& d) { ::SendMessage(d.Window(), WM_CLOSE, 0, 0); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        env.Respond().Expect(775, c.answer);
        CQuestionDlg dlg;
        dlg.m_strText = "This will stop simulation!\nDo you want to continue?";
        EXPECT_EQ(dlg.DoModal(), c.result);
    }
}

TEST_F(PaintedDialogTest, QuestionDialogKeepsItsButtonRowCentredWhenItGrows) {
    CRect rcShortYes, rcShortNo, rcLongYes, rcLongNo, rcShort, rcLong;
    env.Respond().Expect(775, [&](DialogDriver& d) {
        rcShort = WindowRectOf(d.Window());
        rcShortYes = ClientRectOfChild(d.Window(), IDOK);
        rcShortNo = ClientRectOfChild(d.Window(), IDCANCEL);
        d.Click(IDCANCEL);
    });
    env.Respond().Expect(775, [&](DialogDriver& d) {
        rcLong = WindowRectOf(d.Window());
        rcLongYes = ClientRectOfChild(d.Window(), IDOK);
        rcLongNo = ClientRectOfChild(d.Window(), IDCANCEL);
        d.Click(IDCANCEL);
    });
    CQuestionDlg shortQuestion;
    shortQuestion.m_strText = "Save?";
    shortQuestion.DoModal();
    CQuestionDlg longQuestion;
    longQuestion.m_strText =
        "You should exit the application first to let the new language selection take effect.";
    longQuestion.DoModal();

    auto tmpl = platform::LoadDialogTemplate(775);
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(rcShortYes.left, tmpl->controls[0].x) << "a short question moves no button sideways";
    EXPECT_EQ(rcShortNo.left, tmpl->controls[1].x);
    const int nGrowth = rcLong.Width() - rcShort.Width();
    EXPECT_GT(nGrowth, 0);
    EXPECT_EQ(rcLongYes.left - rcShortYes.left, nGrowth / 2);
    EXPECT_EQ(rcLongNo.left - rcShortNo.left, nGrowth / 2);
    EXPECT_EQ(rcLongYes.top, rcShortYes.top);
}

TEST_F(PaintedDialogTest, SavePromptTellsYesNoAndCancelApart) {
    struct Case {
        const char* what;
        std::function<void(DialogDriver&)> answer;
        int choice;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Yes", [](DialogDriver& d) { d.Click(IDOK); }, 2, IDOK},
        {"Enter", [](DialogDriver& d) { d.Press(VK_RETURN); }, 2, IDOK},
        {"No", [](DialogDriver& d) { d.Click(CYesNoCancelDlg::kNoButton); }, 1, IDCANCEL},
        {"Cancel", [](DialogDriver& d) { d.Click(IDCANCEL); }, 0, IDCANCEL},
        {"Esc", [](DialogDriver& d) { d.Press(VK_ESCAPE); }, 0, IDCANCEL},
        {"close box", [](DialogDriver& d) { ::SendMessage(d.Window(), WM_CLOSE, 0, 0); }, 0, IDCANCEL},
    };
    for (const Case& c : cases) {
        env.Respond().Expect(778, c.answer);
        CYesNoCancelDlg dlg;
        dlg.m_nChoice = -1;
        dlg.m_strText = "The file Modified!\nDo you want to save it?";
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        EXPECT_EQ(dlg.m_nChoice, c.choice) << c.what;
    }
}

// The text is painted where the layout puts it, in the fixed-pitch face it was measured in.
TEST_F(PaintedDialogTest, TheTextIsPaintedWhereTheLayoutPutsIt) {
    platform::Surface shot;
    CPoint origin;
    env.Respond().Expect(776, [&](DialogDriver& d) {
        shot = d.Snapshot();
        CRect rcWindow = WindowRectOf(d.Window());
        origin = CPoint(0, 0);
        ::ClientToScreen(d.Window(), &origin);
        origin -= rcWindow.TopLeft();
        d.Click(IDCANCEL);
    });
    CMessageDlg dlg;
    // A fixed-pitch face gives ten i as wide a line as ten W; a proportional one a third of it.
    dlg.m_strText = "iiiiiiiiii\nWWWWWWWWWW";
    dlg.DoModal();
    ASSERT_GT(shot.Width(), 0);
    auto darkIn = [&](const CRect& rc) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                const COLORREF c = shot.GetColor(origin.x + x, origin.y + y);
                n += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
            }
        return n;
    };
    EXPECT_GT(darkIn(dlg.m_rcText), 10) << "the text is drawn in its rectangle";
    EXPECT_EQ(darkIn(CRect(0, dlg.m_rcText.top, dlg.m_rcText.left - 1, dlg.m_rcText.bottom)), 0);
    // The right end of each line's ink, counted from the text's left edge.
    const int mid = dlg.m_rcText.top + dlg.m_rcText.Height() / 2;
    auto inkEnd = [&](int top, int bottom) {
        for (int x = dlg.m_rcText.right - 1; x >= dlg.m_rcText.left; --x)
            if (darkIn(CRect(x, top, x + 1, bottom)) > 0)
                return x + 1 - dlg.m_rcText.left;
        return 0;
    };
    const int narrow = inkEnd(dlg.m_rcText.top, mid), wide = inkEnd(mid, dlg.m_rcText.bottom);
    ASSERT_GT(wide, 0);
    EXPECT_GT(narrow * 10, wide * 8) << "ten i end at " << narrow << ", ten W at " << wide;
}

// QuarnFBD's painted message box stands centred over its owner at its template's size and grows from that
// corner, to the right and down; it measures its text in 9-point "Courier New" (the platform's monospace face),
// not in the dialog's proportional face.
TEST_F(PaintedDialogTest, MessageDialogGrowsFromItsCornerCentredOverItsOwnerInAFixedPitchFace) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80,
                               700, 500, nullptr, nullptr));
    CRect rcOwner;
    owner.GetWindowRect(&rcOwner);
    const CString texts[] = {"Stop",
                             "Can not  find the relative files,You should reinstall Zeph! Can not  find "
                             "the relative files!\nline 2\nline 3\nline 4\nline 5"};
    CRect rcBoxes[2];
    for (int i = 0; i < 2; ++i) {
        const CString& text = texts[i];
        CSize inDialogFont, inCourier;
        env.Respond().Expect(776, [&](DialogDriver& d) {
            rcBoxes[i] = WindowRectOf(d.Window());
            inDialogFont = MeasureInDialogFont(d.Dialog(), text);
            inCourier = MeasureInCourier(d.Dialog(), text);
            d.Click(IDCANCEL);
        });
        CMessageDlg dlg(&owner);
        dlg.m_strText = text;
        dlg.DoModal();
        EXPECT_EQ(dlg.m_rcText.Size(), inCourier) << text;
        EXPECT_NE(inDialogFont, inCourier) << "the faces should tell apart on this text";
    }
    // The short text leaves the template's size: that box stands centred over the owner.
    const CRect& plain = rcBoxes[0];
    EXPECT_LE(std::abs(plain.CenterPoint().x - rcOwner.CenterPoint().x), 1);
    EXPECT_LE(std::abs(plain.CenterPoint().y - rcOwner.CenterPoint().y), 1);
    // The long one grew wider and taller from the same corner.
    const CRect& grown = rcBoxes[1];
    EXPECT_GT(grown.Width(), plain.Width());
    EXPECT_GT(grown.Height(), plain.Height());
    EXPECT_EQ(grown.TopLeft(), plain.TopLeft()) << "the grown box keeps the corner of the centred template";
    owner.DestroyWindow();
}

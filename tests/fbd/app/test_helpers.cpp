// The text helpers, the name widening of old projects, the status pane forms, the model list file name rule
// and the document commands.
#include "AppTestSupport.h"

#include "fbd/app/AppShell.h"
#include "fbd/app/DocData.h"
#include "fbd/app/Globals.h"
#include "fbd/program/TextHelpers.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace fbd;

// FormatHex2 pads to at least two upper-case digits and adds more when needed (300 gives 12C).
// ParseHexText skips leading spaces and stops at the first non-hex character: "  1f zz" reads 0x1F
// = 31, "B0A" reads 11*256+10 = 2826, and "G1" and "" give 0.
TEST(TextHelpers, HexTexts) {
    EXPECT_EQ(FormatHex2(10), CString("0A"));
    EXPECT_EQ(FormatHex2(300), CString("12C"));
    EXPECT_EQ(FormatHex2(0), CString("00"));
    EXPECT_EQ(ParseHexText("B0A"), 2826u);
    EXPECT_EQ(ParseHexText(""), 0u);
    EXPECT_EQ(ParseHexText("  1f zz"), 31u);
    EXPECT_EQ(ParseHexText("0A"), 10u);
    EXPECT_EQ(ParseHexText("G1"), 0u);
}

TEST(TextHelpers, GlyphFromChar) {
    struct Case {
        char c;
        int glyph;
    };
    // Letters map to consecutive glyphs ('A' 312 to 'Z' 337, 'a' 344 to 'z' 369), and digits
    // likewise ('0' 295 to '9' 304, with ':' at 305). Unmapped characters, including bytes at or
    // above 0x80, fall back to 279, the same glyph as a space.
    const Case cases[] = {{' ', 279}, {'#', 279}, {'Z', 337}, {'A', 312},        {'-', 292},
                          {'.', 293}, {'0', 295}, {'9', 304}, {':', 305},        {'a', 344},
                          {'z', 369}, {'/', 279}, {'[', 279}, {(char)0xB0, 279}, {(char)0x80, 279}};
    for (const Case& c : cases)
        EXPECT_EQ(GlyphFromChar(c.c), c.glyph) << (int)(unsigned char)c.c;
}

TEST(OldProjects, WidenName) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A zero goes in after an upper-case B only when at least two characters follow it: "B01"
    // becomes "B001" and "B001" becomes "B0001". "B1", lower-case "b01" and the other letters stay
    // as they are.
    const Case cases[] = {{"B01", "B001"}, {"B1F", "B01F"}, {"B1", "B1"},      {"I01", "I01"}, {"Q0A", "Q0A"},
                          {"1", "1"},      {"", ""},        {"B001", "B0001"}, {"b01", "b01"}};
    for (const Case& c : cases)
        EXPECT_EQ(CFbdDocData::WidenName(c.in), CString(c.out)) << c.in;
}

TEST(StatusPanes, TextOfEachPane) {
    // Panes 1 to 5 keep the template's label up to its colon, with one leading space, and append
    // the value. Pane 6 shows the value alone, and indices outside 1 to 6 give an empty text.
    EXPECT_EQ(StatusPaneText(kFbdStatusPanes, 1, "Ver: *.*", "2.1"), CString(" Ver:2.1"));
    EXPECT_EQ(StatusPaneText(kFbdStatusPanes, 2, "Status: Stop", "Run"), CString(" Status:Run"));
    EXPECT_EQ(StatusPaneText(kFbdStatusPanes, 3, "OFFLINE", " ONLINE"), CString("  ONLINE"));
    EXPECT_EQ(StatusPaneText(kFbdStatusPanes, 4, "Model: Zeph-10HR-A", "Zeph-12HR-D"),
              CString(" Model:Zeph-12HR-D"));
    EXPECT_EQ(StatusPaneText(kFbdStatusPanes, 5, " Page:1", "1-B"), CString(" Page:1-B"));
    EXPECT_EQ(StatusPaneText(kFbdStatusPanes, 6, "", "17"), CString("17"));
    EXPECT_EQ(StatusPaneText(kFbdStatusPanes, 0, "x:", "y"), CString(""));
    EXPECT_EQ(StatusPaneText(kFbdStatusPanes, 7, "x:", "y"), CString(""));
}

TEST(ModelFiles, ListFileNameByLibrary) {
    // The file name comes from the loaded resources, so loading must succeed first. The library
    // name matches case-sensitively, and an unknown one gives an empty name.
    ASSERT_TRUE(test::UseFbdResources());
    EXPECT_EQ(ModelListFileName("VEVuvu.dll"), CString("LORVO.spe"));
    EXPECT_EQ(ModelListFileName("VEVuvu_Simplified.dll"), CString("LORVO_Symplified.spe"));
    EXPECT_EQ(ModelListFileName("VEVuvu_Traditional.dll"), CString(""));
    EXPECT_EQ(ModelListFileName("vevuvu.dll"), CString(""));
}

TEST(Brand, TextAndWordFromTheLibrary) {
    ASSERT_TRUE(test::UseFbdResources());
    EXPECT_EQ(BuildBrandWord(), CString("DRAVIK"));
    CString s = LoadBrandText();
    ASSERT_FALSE(s.IsEmpty());
    EXPECT_EQ(BuildModelCode(3), 0x04);
}

TEST(DocumentCommands, CloseAfterSavePrompt) {
    int nSaves = 0;
    auto saved = [&] {
        ++nSaves;
        return true;
    };
    auto cancelled = [&] {
        ++nSaves;
        return false;
    };
    // Yes calls the save callback and closes only if it returns true. No and Cancel never call it,
    // so the count stays at 2.
    EXPECT_TRUE(CloseAfterSavePrompt(kChoiceYes, saved));
    // Yes, then Cancel in the save dialog: the project stays open with its changes.
    EXPECT_FALSE(CloseAfterSavePrompt(kChoiceYes, cancelled));
    EXPECT_EQ(nSaves, 2);
    EXPECT_TRUE(CloseAfterSavePrompt(kChoiceNo, cancelled));
    EXPECT_FALSE(CloseAfterSavePrompt(kChoiceCancel, saved));
    EXPECT_EQ(nSaves, 2);
    EXPECT_TRUE(SaveCommandEnabled(false, false));
    EXPECT_FALSE(SaveCommandEnabled(true, false));
    EXPECT_FALSE(SaveCommandEnabled(false, true));
}

TEST(DocumentCommands, DesktopRegistrationQuotesProgramAndFile) {
    platform::DocumentTypeRegistration r =
        EditorDocumentRegistration(kFbdDocumentType, "/opt/Quarn Tools/QuarnFBD");
    std::string text = platform::DesktopEntryText(r);
    // The program path holds a space, so it must stay quoted for the launcher to keep it as one
    // argument.
    EXPECT_NE(text.find("Exec=\"/opt/Quarn Tools/QuarnFBD\" /dde %f\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MimeType=application/x-quarn-fbd;"), std::string::npos);
    EXPECT_NE(platform::MimePackageText(r).find("*.gfb"), std::string::npos);
}

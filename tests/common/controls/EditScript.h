// Keystroke scripts for the validating edits: an edit of a given class and build on the in-memory edit
// control, driven by a script of typed characters and {KEY} tokens, so each behaviour's cases read as a
// table.
#pragma once

#include "common/controls/EditModel.h"
#include "common/controls/ValidatedEdits.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// Picks both the behaviour object TestEdit attaches and the build it runs under. The numeric kinds
// and LadInteger fill m_numeric, Multi fills m_multi, and every other kind fills m_masked.
enum class Kind {
    LadMasked,
    LadDecimal,
    FbdMasked,
    LadHex,
    FbdHex,
    LadNumeric,
    FbdNumeric,
    LadInteger,
    Multi
};

// mask applies to the masked kinds and Multi, and to the numeric kinds only when it is non-empty.
// nWhole is read by the numeric kinds and LadInteger, and nDecimals only by LadNumeric and
// FbdNumeric.
struct EditSetup {
    Kind kind;
    const char* mask = "";
    int nWhole = 9;
    int nDecimals = 4;
};

// Exactly one of the three behaviour pointers is set, and each behaviour is handed &edit. edit is
// declared before the pointers, so it is destroyed after them and outlives every behaviour that
// refers to it.
class TestEdit {
public:
    explicit TestEdit(const EditSetup& setup) {
        switch (setup.kind) {
            case Kind::LadMasked:
                m_masked = Masked(EditClass::Masked, EditorBuild::Lad, setup.mask);
                break;
            case Kind::LadDecimal:
                m_masked = Masked(EditClass::DecimalMasked, EditorBuild::Lad, setup.mask);
                break;
            case Kind::FbdMasked:
                m_masked = Masked(EditClass::Masked, EditorBuild::Fbd, setup.mask);
                break;
            case Kind::LadHex:
                m_masked = Masked(EditClass::HexMasked, EditorBuild::Lad, setup.mask);
                break;
            case Kind::FbdHex:
                m_masked = Masked(EditClass::HexMasked, EditorBuild::Fbd, setup.mask);
                break;
            case Kind::LadNumeric:
            case Kind::FbdNumeric:
                m_numeric = std::make_unique<CNumericEditBehaviors>(
                    &edit, EditClass::Numeric,
                    setup.kind == Kind::FbdNumeric ? EditorBuild::Fbd : EditorBuild::Lad, setup.nWhole,
                    setup.nDecimals);
                // SetMask is called only for a non-empty mask, so a numeric edit built with the
                // default "" never gets a mask.
                if (*setup.mask)
                    m_numeric->m_behavior.SetMask(setup.mask);
                break;
            case Kind::LadInteger:
                m_numeric = std::make_unique<CNumericEditBehaviors>(&edit, EditClass::Integer,
                                                                    EditorBuild::Lad, setup.nWhole);
                break;
            case Kind::Multi:
                m_multi = std::make_unique<CMultiMaskBehaviors>(&edit, EditorBuild::Lad);
                m_multi->SetMask(setup.mask);
                break;
        }
    }

    // Sets the text as it stands, without validation, and the selection.
    void Start(const char* pszText, int nStart, int nEnd) {
        edit.DefaultSetText(pszText);
        edit.Select(nStart, nEnd);
    }

    // Plain characters are typed; {DEL} {BS} {LEFT} {RIGHT} {HOME} {END} {UP} {DOWN} are keys; {SEL a b}
    // selects; {PASTE text}, {CUT}, {CLEAR}; {SET text} sends WM_SETTEXT; {TEXT text} is
    // CValidatedEdit::SetText.
    void Run(const std::string& script) {
        // A character outside braces is sent as a typed character. The cast to unsigned char keeps
        // bytes above 0x7F from turning into negative values.
        for (size_t i = 0; i < script.size(); i++) {
            if (script[i] != '{') {
                edit.Char((unsigned char)script[i]);
                continue;
            }
            // A token ends at the first '}', so a token's argument cannot itself contain '}'.
            // Setting i to close lets the loop's increment step past the brace.
            size_t close = script.find('}', i);
            std::string token = script.substr(i + 1, close - i - 1);
            i = close;
            // name is the text before the first space, and arg is everything after it, so an
            // argument may hold spaces. For example, {SEL 1 4} gives arg "1 4": stoi reads 1, and
            // the substring after the space gives 4, so Select(1, 4) is called.
            std::string name = token.substr(0, token.find(' '));
            std::string arg = token.find(' ') == std::string::npos ? "" : token.substr(token.find(' ') + 1);
            // Backspace goes through Char as a typed character, while Delete and the arrow and
            // Home/End keys go through KeyDown.
            if (name == "DEL")
                edit.KeyDown(VK_DELETE);
            else if (name == "BS")
                edit.Char(VK_BACK);
            else if (name == "LEFT")
                edit.KeyDown(VK_LEFT);
            else if (name == "RIGHT")
                edit.KeyDown(VK_RIGHT);
            else if (name == "HOME")
                edit.KeyDown(VK_HOME);
            else if (name == "END")
                edit.KeyDown(VK_END);
            else if (name == "UP")
                edit.KeyDown(VK_UP);
            else if (name == "DOWN")
                edit.KeyDown(VK_DOWN);
            else if (name == "SEL")
                edit.Select(std::stoi(arg), std::stoi(arg.substr(arg.find(' ') + 1)));
            else if (name == "PASTE")
                edit.Paste(arg.c_str());
            else if (name == "CUT")
                edit.Cut();
            else if (name == "CLEAR")
                edit.Clear();
            else if (name == "SET")
                edit.SetWindowText(arg.c_str());
            else if (name == "TEXT")
                edit.SetText(arg.c_str());
            else
                ADD_FAILURE() << "unknown script token " << token;
        }
    }

    // Public so that tests can read the text, caret, beep count and clipboard directly after a
    // script runs.
    CEditModel edit;
    std::unique_ptr<CMaskedEditBehaviors> m_masked;
    std::unique_ptr<CNumericEditBehaviors> m_numeric;
    std::unique_ptr<CMultiMaskBehaviors> m_multi;

private:
    std::unique_ptr<CMaskedEditBehaviors> Masked(EditClass nClass, EditorBuild build, const char* pszMask) {
        return std::make_unique<CMaskedEditBehaviors>(&edit, nClass, build, pszMask);
    }
};

// One script case: the edit, its starting text and selection, the keys, and what the user sees afterwards.
struct ScriptCase {
    const char* name;
    EditSetup setup;
    const char* text;
    int nStart;
    int nEnd;
    const char* script;
    const char* expected;
    int nCaret = -1; // -1: not checked
    int nBeeps = -1; // -1: not checked
};

// Each case builds a fresh TestEdit, so beep counts and clipboard never carry over between cases.
// SCOPED_TRACE names the failing case. The text is always compared; caret and beeps are compared
// only when their value is 0 or more. For example, a case with nCaret 4 and nBeeps -1 checks the
// caret but not the beeps.
inline void RunCases(const ScriptCase* cases, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const ScriptCase& c = cases[i];
        SCOPED_TRACE(c.name);
        TestEdit t(c.setup);
        t.Start(c.text, c.nStart, c.nEnd);
        t.Run(c.script);
        EXPECT_STREQ(t.edit.GetText(), c.expected);
        if (c.nCaret >= 0) {
            EXPECT_EQ(t.edit.GetCaret(), c.nCaret);
        }
        if (c.nBeeps >= 0) {
            EXPECT_EQ(t.edit.m_nBeeps, c.nBeeps);
        }
    }
}

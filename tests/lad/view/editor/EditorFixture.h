// A ladder editor on its own program with a host that records what the editor asks of the window and answers
// the dialogs as a user pressing OK on the preset would (unless a test sets another answer).
#pragma once

#include "lad/sim/LadScan.h"
#include "lad/view/editor/LadderEditor.h"

#include <functional>
#include <string>
#include <vector>

namespace ladtest {

class RecordingLadderHost : public lad::ILadderHost {
public:
    void InvalidateLadderArea() override { ++invalidations; }
    void SetModified() override { ++modified; }
    int DocModelCode() const override { return modelCode; }
    void SetEditorCursor(UINT nCursorId) override { cursor = nCursorId; }
    void ScrollViewToRow(int nRow) override { scrolledTo = nRow; }
    // The preset is copied as four raw bytes before any answer runs, so `chooserPreset` shows the
    // cell as the editor passed it; with no answer set, the cell is left as it is and TRUE is
    // returned.
    BOOL ChooseOperand(char cell[4], CString& strNote, int& nZOption) override {
        ++chooserCalls;
        chooserPreset = std::string(cell, 4);
        if (chooserAnswer)
            return chooserAnswer(cell, strNote, nZOption);
        return TRUE;
    }
    BOOL EditBlockTable(lad::BlockTablePreset& request) override {
        ++blockCalls;
        lastBlock = request;
        if (blockAnswer)
            return blockAnswer(request);
        return TRUE;
    }
    // Only non-empty entries of `commentTexts` overwrite the editor's texts, so empty ones keep
    // what the editor passed; `commentOk` is returned whatever was copied.
    BOOL EditCommentRow(CString texts[lad::kCommentsPerRow]) override {
        ++commentCalls;
        for (int k = 0; k < lad::kCommentsPerRow; ++k)
            if (!commentTexts[k].empty())
                texts[k] = commentTexts[k].c_str();
        return commentOk;
    }
    BOOL AskDeleteRow(int nRow) override {
        askedRow = nRow;
        return deleteYes;
    }
    void ShowEditorMessage(const CString& strText) override { messages.push_back(strText.GetString()); }
    // When `bRelayClock` is false, `c` is not touched and false is returned.
    bool RelayClock(lad::LadClockReading& c) override {
        if (!bRelayClock)
            return false;
        c = relayClock;
        return true;
    }
    int DocStationId() const override { return stationId; }
    void PlaceRowButtons(const lad::LadRowButtonPlace& place) override {
        rowButtons = place;
        ++rowPlacements;
    }

    // `scrolledTo` starts at -1, so a test can tell that no scroll was asked for; `DocModelCode`
    // returns `modelCode`.
    int invalidations = 0, modified = 0, modelCode = 0xFF, scrolledTo = -1;
    UINT cursor = 0;
    int chooserCalls = 0, blockCalls = 0, commentCalls = 0, askedRow = 0;
    std::string chooserPreset;
    lad::BlockTablePreset lastBlock;
    // When this is empty, `ChooseOperand` returns TRUE with the cell unchanged.
    std::function<BOOL(char*, CString&, int&)> chooserAnswer;
    std::function<BOOL(lad::BlockTablePreset&)> blockAnswer;
    std::string commentTexts[lad::kCommentsPerRow];
    bool commentOk = true;
    bool deleteYes = true;
    std::vector<std::string> messages;
    bool bRelayClock = false;
    lad::LadClockReading relayClock;
    int stationId = 1;
    lad::LadRowButtonPlace rowButtons;
    int rowPlacements = 0;
};

struct EditorFixture {
    EditorFixture() : editor(program, host) {
        // The editor gets the addresses of these ints, so a test switches a mode by assigning the
        // member later.
        editor.SetRunModes({&simulation, &monitor, &runScreen});
        editor.m_rcLadder = CRect(0, 0, 1200, 900);
        editor.TakeUndoSnapshot();
    }
    std::string Cell(int line, int cell) const {
        // Four raw bytes at the cell's offset, blanks and control bytes included.
        return std::string(program.m_cells + program.CellOffset(line, cell), 4);
    }
    // Any nonzero result of `OnKeyDown` counts as handled.
    bool Key(UINT ch, bool shift = false, bool ctrl = false) { return editor.OnKeyDown({ch, shift, ctrl}) != 0; }
    // The cursor cell (first mark row by row).
    std::pair<int, int> Cursor() const {
        // Both start at -1, and a test sees -1 for any value `FindCursorByRow` does not write.
        int c = -1, r = -1;
        editor.FindCursorByRow(c, r);
        return {c, r};
    }
    CPoint At(int column, int row) const { return editor.CellPoint(column, row); }

    // `program` and `host` are declared before `editor`, so they are built before `editor` is
    // given references to them.
    lad::CLadProgram program;
    RecordingLadderHost host;
    int simulation = 0, monitor = 0, runScreen = 0;
    lad::CLadderEditor editor;
};

} // namespace ladtest

// The HMI editor's model driven as its dialog drives it, without a window: a model opened on a program,
// characters typed at the cursor, items chosen from the insert lists by their text (the lists filled again
// before each choice, as the dialog fills its combo boxes), then written back into the program.
#pragma once

#include "lad/dialogs/HmiScreenModel.h"

#include <gtest/gtest.h>

namespace lad::test {

struct HmiEditorScript {
    explicit HmiEditorScript(const CLadProgram& program) { editor.Open(program, HmiEditorSettings{}); }
    // The item of the list whose text is item, chosen at the cursor.
    void Insert(HmiList list, const char* item) {
        editor.BuildLists(HmiListTexts{"pre", "cur", "val", "(l)", "set3", "set"});
        const auto& items = editor.m_lists[list];
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].text == item)
                return editor.ChooseListItem(list, (int)i);
        ADD_FAILURE() << "no item " << item;
    }
    void Type(const char* text) {
        for (int i = 0; text[i]; ++i)
            editor.TypeChar(text[i]);
    }
    CHmiScreenModel editor;
};

} // namespace lad::test

// Every model the shipped model files offer, with either capacity file, goes through File New, Save and Open:
// the project opens again on the same model and capacity file and saves to the same bytes.
#include "AppTestSupport.h"

#include "fbd/app/DocData.h"
#include "fbd/app/Globals.h"

#include <gtest/gtest.h>

using namespace fbd;
using test::ReadFromBytes;
using test::SaveToBytes;

TEST(EveryShippedModel, NewSaveAndOpenKeepTheModel) {
    ASSERT_TRUE(test::UseFbdResources());
    test::ProgramFolderScope folder;
    const ModelListResult list = ReadModelList(ProgramModelListPath());
    ASSERT_EQ(list.status, ModelFileStatus::Ok) << "the model files of " QUARN_BIN_DIR;
    ASSERT_GT(list.nModels, 0);
    int nWalked = 0;
    for (int nTypFile = 0; nTypFile <= 1; ++nTypFile) {
        // The records the model dialog hands to File New for this capacity file.
        const CapacityFileResult typ = ReadCapacityFile(ProgramCapacityFilePath(nTypFile), list.nModels,
                                                        nTypFile == 0 ? MuRule::FromL : MuRule::None);
        ASSERT_EQ(typ.status, ModelFileStatus::Ok) << "capacity file " << nTypFile;
        for (int nModel = 0; nModel < list.nModels; ++nModel) {
            SCOPED_TRACE(testing::Message() << "model " << nModel << ", capacity file " << nTypFile);
            CFbdDocData doc;
            ASSERT_TRUE(doc.ReadModelFiles());
            ASSERT_TRUE(doc.NewProjectFromChoice(typ.pModels.get(), typ.nModels, nModel, nTypFile));
            CFbdProgramData view;
            test::BuildEveryKindDiagram(view);
            const std::string saved = SaveToBytes(doc, view);

            CFbdDocData opened;
            CFbdProgramData openedView;
            ASSERT_EQ(ReadFromBytes(saved, opened, openedView), ProjectReadStatus::Ok);
            EXPECT_EQ(opened.m_nModelIndex, nModel);
            EXPECT_EQ(opened.m_bUseTyp2, nTypFile);
            EXPECT_EQ(opened.m_nModelCode, doc.m_nModelCode);
            EXPECT_EQ(opened.m_pModel->m_strName, typ.pModels[(size_t)nModel].m_strName);
            EXPECT_EQ(opened.BlockLimit(), doc.BlockLimit());
            EXPECT_EQ(openedView.m_blockList.Size(), view.m_blockList.Size());
            EXPECT_EQ(SaveToBytes(opened, openedView), saved);
            ++nWalked;
        }
    }
    EXPECT_EQ(nWalked, 2 * list.nModels);
}

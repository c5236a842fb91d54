// The model selection dialog's logic over fixture model files, in both builds: the entries offered (all
// models or the caller's filter), the initial selection, the capacity-file change, what OK hands back and
// what the FBD build's Cancel starts again.
#include "common/controls/ModelSelect.h"

#include "TestFolder.h"

namespace {

// Builds one capacity record as "key=value" lines. Only the name, Input, L and Timer vary and
// every other key is fixed, so the tests can tell records apart by their name and timer count.
std::string ModelRecord(const std::string& name, int nInput, int nL, int nTimer) {
    return "Mode=" + name + "\nInput=" + std::to_string(nInput) +
           "\nAnalog input=0\nOutput=4\nMarker=15\nN Marker=0\nX=0\nY=0\nL=" + std::to_string(nL) +
           "\nH=0\nPWM=0\nShift=0\nRTC=1\nTimer=" + std::to_string(nTimer) +
           "\nCounter=1\nComparator Analog=1\n1KHz "
           "Input=0\nAS=0\nMD=0\nPID=0\nMX=0\nAR=0\nZ=4\nAT=0\nAQ=0\nDR=0\n";
}

// Gives model n eleven numbered lines of text that differ from every other model's. The tests
// compare the dialog's description with this whole block, so a description is expected to be
// exactly its model's eleven lines.
std::string ModelDescription(int n) {
    std::string text;
    for (int i = 0; i < 11; i++)
        text += "model " + std::to_string(n) + " line " + std::to_string(i) + "\n";
    return text;
}

// Five models M0..M4 in the plain file, S0..S4 (timers 15, no data link) in the second.
struct ModelFolder {
    // Holds the files of the current test only, and the folder goes when the fixture goes.
    TestFolder folder;
    ModelFolder() {
        // The list file starts with "Total=5" and then has the five description blocks in model
        // order, the same order as the records of both capacity files.
        std::string list = "Total=5\n", plain, second;
        for (int i = 0; i < 5; i++) {
            list += ModelDescription(i);
            // In the plain file M1 has Input=7, L=1 and Timer=31, and M2 has Input=8, L=0 and
            // Timer=31. Over M0..M4, L runs 0, 1, 0, 1, 0.
            plain += ModelRecord("M" + std::to_string(i), 6 + i, i % 2, 31);
            // The second file has the same inputs, but every model has L=0 and Timer=15, so a
            // record read from it shows an S name and 15 timers.
            second += ModelRecord("S" + std::to_string(i), 6 + i, 0, 15);
        }
        folder.Write("LORVO.spe", list);
        folder.Write("LORVO.typ", plain);
        // Capacity choice 0 reads LORVO.typ and choice 1 reads LORVO2.typ, both found from the
        // "\\LORVO" base that Files() hands over, as OpeningWithTheSecondFile shows by getting S0.
        folder.Write("LORVO2.typ", second);
    }
    // Gives the folder, the list file name and the capacity base, in that order. The base carries
    // no extension.
    CModelFiles Files() const { return {folder.Path(), "LORVO.spe", "\\LORVO"}; }
};

// Makes caller-owned records R0..R(n-1), each with m_nIndex equal to its position. The filter
// tests hand these to the dialog before Open.
std::unique_ptr<CModelFileRec[]> Records(int n) {
    auto records = std::make_unique<CModelFileRec[]>((size_t)n);
    for (int i = 0; i < n; i++) {
        records[i].m_strName.Format("R%d", i);
        records[i].m_nIndex = i;
    }
    return records;
}

} // namespace

// The ids differ per build and are checked here only as numbers. The picture source also depends
// on the value given: FBD at 120 uses the id that LAD uses at 96.
TEST(ModelSelect, IdsPerBuild) {
    EXPECT_EQ(ModelSelectIdsFor(EditorBuild::Lad).nTemplate, 132u);
    EXPECT_EQ(ModelSelectIdsFor(EditorBuild::Lad).nModelCombo, 1001u);
    EXPECT_EQ(ModelSelectIdsFor(EditorBuild::Lad).nTypFileCombo, 1310u);
    EXPECT_EQ(ModelSelectIdsFor(EditorBuild::Fbd).nTemplate, 153u);
    EXPECT_EQ(ModelSelectIdsFor(EditorBuild::Fbd).nModelCombo, 1000u);
    EXPECT_EQ(ModelSelectIdsFor(EditorBuild::Fbd).nDescription, 1001u);
    EXPECT_EQ(ModelSelectIdsFor(EditorBuild::Fbd).nTypFileCombo, 1415u);
    EXPECT_EQ(ModelSelectIdsFor(EditorBuild::Fbd).nMissingMessage, 62104u);
    // A default CModelFiles is enough here, because only ids and picture sources are asked for.
    CModelFiles none;
    EXPECT_EQ(CModelSelectCore(EditorBuild::Lad, none).PictureSource(96), 1292u);
    EXPECT_EQ(CModelSelectCore(EditorBuild::Fbd, none).PictureSource(96), 1293u);
    EXPECT_EQ(CModelSelectCore(EditorBuild::Fbd, none).PictureSource(120), 1292u);
}

TEST(ModelSelect, OpensWithEveryModelAndTheInitialSelectionOfEachBuild) {
    ModelFolder files;
    struct Case {
        EditorBuild build;
        int nModel;
        int nSelected;
    } cases[] = {{EditorBuild::Lad, 3, 3}, {EditorBuild::Fbd, 3, 0}, {EditorBuild::Lad, 7, -1}};
    for (const Case& c : cases) {
        CModelSelectCore dlg(c.build, files.Files());
        dlg.m_nModel = c.nModel;
        ASSERT_EQ(dlg.Open(), CModelSelectCore::OpenResult::Ok);
        EXPECT_EQ(dlg.m_nModels, 5);
        ASSERT_EQ(dlg.m_entries.size(), 5u);
        // Without a filter, the entries are the plain file's names in file order.
        EXPECT_STREQ(dlg.m_entries[4], "M4");
        EXPECT_EQ(dlg.m_nSelEntry, c.nSelected);
        if (c.nSelected >= 0) {
            EXPECT_EQ(dlg.m_strDescription, CString(ModelDescription(c.nSelected).c_str()));
            EXPECT_EQ(dlg.m_strModelName, CString(("M" + std::to_string(c.nSelected)).c_str()));
        } else {
            // A current model outside the list: no selection and no description, and OK hands back nothing.
            EXPECT_TRUE(dlg.m_strDescription.IsEmpty());
            EXPECT_FALSE(dlg.Ok(dlg.m_nSelEntry, 0));
        }
    }
}

TEST(ModelSelect, OkReturnsTheChosenModel) {
    ModelFolder files;
    CModelSelectCore fbd(EditorBuild::Fbd, files.Files());
    ASSERT_EQ(fbd.Open(), CModelSelectCore::OpenResult::Ok);
    // SelectEntry updates m_strModelName at once, before OK.
    fbd.SelectEntry(2);
    EXPECT_STREQ(fbd.m_strModelName, "M2");
    // The second argument of Ok is the expansion count, which LAD stores in m_nExpansion.
    ASSERT_TRUE(fbd.Ok(2, 0));
    EXPECT_EQ(fbd.m_nModel, 2);
    // The FBD build keeps the records for its caller, with the MU rule of the plain file.
    ASSERT_NE(fbd.m_pSelModel, nullptr);
    EXPECT_STREQ(fbd.m_pSelModel->m_strName, "M2");
    // In FBD, M1 (L=1) gets 250 and M2 (L=0) gets 0. The LAD build below leaves M1 at 0.
    EXPECT_EQ(fbd.m_pModels[1].m_nMuCount, 250);
    EXPECT_EQ(fbd.m_pModels[2].m_nMuCount, 0);

    CModelSelectCore lad(EditorBuild::Lad, files.Files());
    ASSERT_EQ(lad.Open(), CModelSelectCore::OpenResult::Ok);
    EXPECT_EQ(lad.m_pModels[1].m_nMuCount, 0);
    lad.SelectEntry(4);
    ASSERT_TRUE(lad.Ok(4, 2));
    EXPECT_EQ(lad.m_nModel, 4);
    EXPECT_EQ(lad.m_nExpansion, 2);
    EXPECT_STREQ(lad.m_strModelName, "M4");
    // The LAD build releases the records at OK; no pointer into them is left behind.
    EXPECT_EQ(lad.m_pModels, nullptr);
    EXPECT_EQ(lad.m_pSelModel, nullptr);
}

TEST(ModelSelect, FilterOffersTheFittingModelsInQueueOrder) {
    ModelFolder files;
    struct Case {
        int nModel;
        int nSelected;
        int nChosen;
    } cases[] = {{2, 1, 2}, {4, 0, 4}, {3, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nModel);
        CModelSelectCore dlg(EditorBuild::Fbd, files.Files());
        dlg.m_pModels = Records(5);
        dlg.m_nRecords = 5;
        // m_pSelModel points into the caller's array at the current model. After OK it points at
        // the chosen record.
        dlg.m_pSelModel = &dlg.m_pModels[c.nModel];
        dlg.m_nModel = c.nModel;
        dlg.m_filter = {4, 2};
        dlg.m_bFilter = 1;
        ASSERT_EQ(dlg.Open(), CModelSelectCore::OpenResult::Ok);
        ASSERT_EQ(dlg.m_entries.size(), 2u);
        EXPECT_STREQ(dlg.m_entries[0], "R4");
        EXPECT_STREQ(dlg.m_entries[1], "R2");
        EXPECT_EQ(dlg.m_nSelEntry, c.nSelected);
        EXPECT_EQ(dlg.m_strDescription, CString(ModelDescription(c.nChosen).c_str()));
        ASSERT_TRUE(dlg.Ok(dlg.m_nSelEntry, 0));
        EXPECT_EQ(dlg.m_nModel, c.nChosen);
        EXPECT_STREQ(dlg.m_pSelModel->m_strName, ("R" + std::to_string(c.nChosen)).c_str());
    }
}

TEST(ModelSelect, FilterEntriesWithoutARecordAreNotOffered) {
    ModelFolder files;
    CModelSelectCore dlg(EditorBuild::Fbd, files.Files());
    dlg.m_pModels = Records(3);
    dlg.m_nRecords = 3;
    // Indices 7 and -1 have no record among the three, so only R1 is left.
    dlg.m_filter = {7, 1, -1};
    dlg.m_bFilter = 1;
    ASSERT_EQ(dlg.Open(), CModelSelectCore::OpenResult::Ok);
    ASSERT_EQ(dlg.m_entries.size(), 1u);
    EXPECT_STREQ(dlg.m_entries[0], "R1");
    // With a filter and no selection, the first entry is taken.
    dlg.SelectEntry(-1);
    EXPECT_EQ(dlg.m_nSelEntry, 0);
}

TEST(ModelSelect, ExpansionRanges) {
    // A count of 0 gives 00-00 rather than a range starting at 01. The upper bound is written as
    // two hex digits: 2 gives 08 and 3 gives 0C (12).
    EXPECT_STREQ(CModelSelectCore::ExpansionRangesText(0), "X:00-00\r\nY:00-00");
    EXPECT_STREQ(CModelSelectCore::ExpansionRangesText(2), "X:01-08\r\nY:01-08");
    EXPECT_STREQ(CModelSelectCore::ExpansionRangesText(3), "X:01-0C\r\nY:01-0C");
}

TEST(ModelSelect, CapacityFileChange) {
    ModelFolder files;
    CModelSelectCore fbd(EditorBuild::Fbd, files.Files());
    ASSERT_EQ(fbd.Open(), CModelSelectCore::OpenResult::Ok);
    // ChangeTypFile(1) reloads the records from LORVO2.typ but leaves the entries as they were.
    ASSERT_TRUE(fbd.ChangeTypFile(1));
    // The names of the first reading stay; the records are the second file's, without MU operands.
    EXPECT_STREQ(fbd.m_entries[1], "M1");
    EXPECT_STREQ(fbd.m_pModels[1].m_strName, "S1");
    EXPECT_EQ(fbd.m_pModels[1].m_nTimer, 15);
    EXPECT_EQ(fbd.m_pModels[1].m_nMuCount, 0);
    ASSERT_TRUE(fbd.ChangeTypFile(0));
    // Going back to the plain file gives M1 its 250 again.
    EXPECT_EQ(fbd.m_pModels[1].m_nMuCount, 250);

    // A file that cannot be read leaves the records as they were, without a message.
    std::filesystem::remove(std::string(files.folder.Path().View()) + "/LORVO2.typ");
    EXPECT_FALSE(fbd.ChangeTypFile(1));
    // The records are still those of the last successful change, the one back to file 0.
    EXPECT_STREQ(fbd.m_pModels[1].m_strName, "M1");
}

TEST(ModelSelect, OpeningWithTheSecondFile) {
    ModelFolder files;
    CModelSelectCore lad(EditorBuild::Lad, files.Files());
    // When the second file is chosen before Open, it also supplies the entry names. ChangeTypFile
    // after Open does not.
    lad.m_nTypFile = 1;
    ASSERT_EQ(lad.Open(), CModelSelectCore::OpenResult::Ok);
    EXPECT_STREQ(lad.m_entries[0], "S0");
    // The FBD build reads no capacity file for a choice other than 0 and 1.
    CModelSelectCore fbd(EditorBuild::Fbd, files.Files());
    fbd.m_nTypFile = 2;
    // Open still reports Ok even though no capacity file was read, and with no entries OK is
    // refused.
    ASSERT_EQ(fbd.Open(), CModelSelectCore::OpenResult::Ok);
    EXPECT_TRUE(fbd.m_entries.empty());
    EXPECT_FALSE(fbd.Ok(0, 0));
}

TEST(ModelSelect, MissingFilesLeaveAnEmptyListAndOkRefused) {
    ModelFolder files;
    // A missing list file gives ListMissing. Ok(-1, 0) is then refused and m_nModel keeps its
    // value of 2.
    CModelSelectCore noList(EditorBuild::Lad, CModelFiles{files.folder.Path(), "OTHER.spe", "\\LORVO"});
    noList.m_nModel = 2;
    EXPECT_EQ(noList.Open(), CModelSelectCore::OpenResult::ListMissing);
    EXPECT_TRUE(noList.m_entries.empty());
    EXPECT_FALSE(noList.Ok(-1, 0));
    EXPECT_EQ(noList.m_nModel, 2);

    CModelSelectCore noTyp(EditorBuild::Fbd, CModelFiles{files.folder.Path(), "LORVO.spe", "\\OTHER"});
    // A missing capacity file gives CapacityMissing. For this case Ids() provides the message id
    // nMissingMessage.
    EXPECT_EQ(noTyp.Open(), CModelSelectCore::OpenResult::CapacityMissing);
    EXPECT_EQ(noTyp.Ids().nMissingMessage, 62104u);
    EXPECT_TRUE(noTyp.m_entries.empty());
}

TEST(ModelSelect, CancelOfTheFbdBuildRestartsTheViewTimers) {
    ModelFolder files;
    CModelSelectCore fbd(EditorBuild::Fbd, files.Files());
    ASSERT_EQ(fbd.Open(), CModelSelectCore::OpenResult::Ok);
    using Timers = std::vector<std::pair<UINT, UINT>>;
    // Each flag adds its own pairs: the first adds (1, 400) and (2, 400), and the second adds (6,
    // 400). With neither flag set the list is empty, and FBD keeps its records after Cancel.
    EXPECT_EQ(fbd.Cancel(TRUE, FALSE), (Timers{{1, 400}, {2, 400}}));
    EXPECT_EQ(fbd.Cancel(FALSE, TRUE), (Timers{{6, 400}}));
    EXPECT_EQ(fbd.Cancel(FALSE, FALSE), Timers{});
    EXPECT_NE(fbd.m_pModels, nullptr);

    CModelSelectCore lad(EditorBuild::Lad, files.Files());
    ASSERT_EQ(lad.Open(), CModelSelectCore::OpenResult::Ok);
    // LAD returns no pairs whatever the flags, and it releases its records.
    EXPECT_EQ(lad.Cancel(TRUE, TRUE), Timers{});
    EXPECT_EQ(lad.m_pModels, nullptr);
}

TEST(ModelSelect, ShippedModelFiles) {
    CModelSelectCore fbd(EditorBuild::Fbd, CModelFiles{QUARN_BIN_DIR, "LORVO.spe", "\\LORVO"});
    ASSERT_EQ(fbd.Open(), CModelSelectCore::OpenResult::Ok);
    // Read from the shipped folder, the list holds 31 models, and FBD starts at entry 0 with that
    // entry's name.
    EXPECT_EQ(fbd.m_entries.size(), 31u);
    EXPECT_EQ(fbd.m_nSelEntry, 0);
    EXPECT_STREQ(fbd.m_strModelName, "Zeph-10HR-A");
}

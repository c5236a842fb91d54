// A seeded random mutator over valid project files, run as a bounded test: every mutant is read without a
// crash or a sanitizer report, a refused one leaves the open project as it was, and an accepted one can be
// saved and read back. The libFuzzer target (fuzz/FuzzProjectFile.cpp) runs the same reader without bounds.
#include "AppTestSupport.h"

#include "fbd/app/DocData.h"

#include <gtest/gtest.h>

#include <random>

using namespace fbd;
using test::FixtureModel;
using test::ModelFolder;
using test::ReadFromBytes;
using test::SaveToBytes;

namespace {

// One mutation of the bytes: a flipped bit, a byte or DWORD set to an edge value, a cut, an inserted or
// removed run, or a copied slice.
void Mutate(std::string& s, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? 0 : (size_t)(rng() % n); };
    static const int kEdges[] = {
        0, 1, -1, 2, 7, 8, 9, 36, 57, 58, 64, 255, 256, 0x7FFFFFFF, (int)0x80000000, 1000, 65535};
    switch (rng() % 7) {
        case 0:
            if (!s.empty())
                s[pick(s.size())] ^= (char)(1 << (rng() % 8));
            break;
        case 1:
            if (!s.empty())
                s[pick(s.size())] = (char)(rng() % 2 ? 0xFF : rng());
            break;
        case 2:
            if (s.size() >= 4) {
                int v = kEdges[rng() % std::size(kEdges)];
                s.replace(pick(s.size() - 3), 4, std::string((const char*)&v, 4));
            }
            break;
        case 3:
            s.resize(pick(s.size() + 1));
            break;
        case 4:
            s.insert(pick(s.size() + 1), std::string(1 + rng() % 16, (char)rng()));
            break;
        case 5:
            if (!s.empty()) {
                size_t at = pick(s.size());
                s.erase(at, 1 + rng() % 16);
            }
            break;
        case 6:
            if (s.size() > 8) {
                size_t from = pick(s.size()), len = 1 + rng() % 32;
                s.insert(pick(s.size()), s.substr(from, len));
            }
            break;
    }
}

} // namespace

TEST(ProjectFileFuzz, SeededMutantsNeverCrashAndNeverTouchTheOpenProject) {
    ASSERT_TRUE(test::UseFbdResources());
    ModelFolder folder({FixtureModel{}});
    CFbdDocData doc;
    ASSERT_TRUE(doc.ReadModelFiles());
    ASSERT_TRUE(doc.NewProjectFromChoice(nullptr, 0, 0, 0));
    CFbdProgramData view;
    test::BuildEveryKindDiagram(view);
    const std::string seed = SaveToBytes(doc, view);
    // An old-layout seed too: the same project written with an old header reads through the old reader, so
    // mutants of it reach that reader's records.
    std::string oldSeed = seed;
    oldSeed.replace(0, 15,
                    std::string("\x0E"
                                "DRAVIK Ver:2.5",
                                15));

    CFbdDocData openDoc;
    ASSERT_TRUE(openDoc.ReadModelFiles());
    ASSERT_TRUE(openDoc.NewProjectFromChoice(nullptr, 0, 0, 0));
    CFbdProgramData openView;
    test::BuildEveryKindDiagram(openView);
    openView.m_nPassword = 99;
    const std::string openBytes = SaveToBytes(openDoc, openView);

    std::mt19937 rng(20240611);
    int nAccepted = 0, nRefused = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string bytes = i % 3 == 0 ? oldSeed : seed;
        int nMutations = 1 + (int)(rng() % 4);
        for (int m = 0; m < nMutations; ++m)
            Mutate(bytes, rng);
        if (i % 50 == 0) {
            // Against the open project: a refusal must leave it as it was.
            ProjectReadStatus status = ReadFromBytes(bytes, openDoc, openView);
            if (status != ProjectReadStatus::Ok) {
                ASSERT_EQ(SaveToBytes(openDoc, openView), openBytes) << "mutant " << i;
            } else {
                CFbdDocData fresh;
                CFbdProgramData freshView;
                ASSERT_EQ(ReadFromBytes(openBytes, fresh, freshView), ProjectReadStatus::Ok);
                ASSERT_EQ(ReadFromBytes(openBytes, openDoc, openView), ProjectReadStatus::Ok);
            }
            continue;
        }
        CFbdDocData d;
        CFbdProgramData v;
        ProjectReadStatus status = ReadFromBytes(bytes, d, v);
        if (status != ProjectReadStatus::Ok) {
            ++nRefused;
            continue;
        }
        ++nAccepted;
        // What was accepted is a project: it saves, the save reads back, and that saves to the same bytes
        // (every value the reader corrects is corrected on every path).
        std::string again = SaveToBytes(d, v);
        CFbdDocData d2;
        CFbdProgramData v2;
        ASSERT_EQ(ReadFromBytes(again, d2, v2), ProjectReadStatus::Ok) << "mutant " << i;
        ASSERT_EQ(SaveToBytes(d2, v2), again) << "mutant " << i;
    }
    EXPECT_GT(nAccepted, 0);
    EXPECT_GT(nRefused, 0);
}

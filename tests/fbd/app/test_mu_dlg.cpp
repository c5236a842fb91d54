// The MODBUS dialog through its run function, driven by the test driver's responder: the address constant or
// register, the station ID kept within 00-7F, the function caption and the hint lines, the type-ahead of the
// register lists, the number field and its OK check, and what goes back into the block.
#include "ShellTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/MxMu.h"
#include "fbd/dialogs/MuDlg.h"
#include "platform/os/Resource.h"
#include "platform/os/ResourceFormat.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>
#include <type_traits>

namespace fbd::test {
namespace {

using MuDlg = CMUDlg;
using Driver = platform::test::DialogDriver;

// The dispatcher takes the run function as a row of its table.
static_assert(std::is_same_v<decltype(&RunMuDialog), BlockDialogRunFn>);

class MuDlgTexts : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
    }
};

// The hint lines by address mode and function (texts of the resource library), and the brand rule.
TEST_F(MuDlgTexts, HintLines) {
    const struct {
        int mode, function;
        const char* address;
        const char* data;
    } rows[] = {
        {1, 1, "Address taken from DR05", "Data register: DR09"},
        {1, 2, "Input bit address taken from DR05", "Values stored from DR09 on"},
        {1, 3, "Address taken from DR05", "Register values stored from DR09 on"},
        {1, 4, "Input register address taken from DR05", "Input registers stored from DR09 on"},
        {1, 5, "Coil address taken from DR05", "Coil state taken from DR09"},
        {1, 6, "Address taken from DR05", "Data register: DR09"},
        {0, 1, "Address: the constant above", "Data register: DR09"},
        {0, 2, "", "Values stored from DR09 on"},
        {0, 3, "Read from the address shown", "Values stored from DR09 on"},
        {0, 4, "Input register address: the constant above", "Input registers stored from DR09 on"},
        {0, 5, "", "Coil state taken from DR09"},
        {0, 6, "Address: the constant above", "Data register: DR09"},
    };
    for (const auto& r : rows) {
        const auto [address, data] = MuDlg::HintTexts(r.mode, r.function, 5, 9, "DRAVIK");
        EXPECT_STREQ(address, r.address) << r.mode << " " << r.function;
        EXPECT_STREQ(data, r.data) << r.mode << " " << r.function;
    }
    for (const char* brand : {"VXL", "MIRREN"}) {
        const auto [address, data] = MuDlg::HintTexts(1, 3, 5, 9, brand);
        EXPECT_STREQ(address, " ");
        EXPECT_STREQ(data, " ");
    }
    EXPECT_STREQ(MuDlg::FunctionText(6), "Write one register");
}

class MuDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;
    CMU block;
    BlockDialogContext ctx;
    BlockDialogResult result;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nMuCount = 250;
        pool = std::make_unique<COperandPool>(model);
        pool->MarkNumber(OperandKind::Mu, 1);
        pool->MarkNumber(OperandKind::Mu, 2);
        block.m_nType = 57;
        block.m_nMuNo = 1;
        block.m_nSlaveId = 0x11;
        block.m_nMode = 3;
        block.m_nDataDr = 0;
        block.m_nDataConst = 0x04D2;
        block.m_nDr2 = 8;
        ctx.pPool = pool.get();
        ctx.strNumber = "01";
    }
    INT_PTR Run(std::function<void(Driver&)> f) {
        env.Respond().Expect(MuDlg::IDD, std::move(f));
        return RunMuDialog(block, ctx, result);
    }
};

TEST_F(MuDlgTest, FieldsGoBackIntoTheBlock) {
    const INT_PTR r = Run([&](Driver& d) {
        EXPECT_STREQ(d.Text(MuDlg::kIdEdit), "11");
        EXPECT_STREQ(d.Text(MuDlg::kAddressEdit), "04D2");
        EXPECT_EQ(d.Checked(MuDlg::kAddrConstRadio), BST_CHECKED);
        EXPECT_FALSE(d.IsEnabled(MuDlg::kAddrRegCombo));
        EXPECT_STREQ(d.Text(MuDlg::kFunctionText), "Read holding registers");
        EXPECT_STREQ(d.Text(MuDlg::kHintAddress), "Read from the address shown");
        EXPECT_STREQ(d.Text(MuDlg::kHintData), "Values stored from DR08 on");
        // The station ID: 80 is beyond 7F, the previous ID comes back.
        d.SetText(MuDlg::kIdEdit, "80");
        EXPECT_STREQ(d.Text(MuDlg::kIdEdit), "11");
        d.SetText(MuDlg::kIdEdit, "7F");
        d.SetText(MuDlg::kAddressEdit, "FFFF");
        // The register address: "0001" in the disabled field, the constant kept.
        d.Click(MuDlg::kAddrRegRadio);
        EXPECT_STREQ(d.Text(MuDlg::kAddressEdit), "0001");
        EXPECT_FALSE(d.IsEnabled(MuDlg::kAddressEdit));
        EXPECT_TRUE(d.IsEnabled(MuDlg::kAddrRegCombo));
        d.SelectComboIndex(MuDlg::kAddrRegCombo, 0x20 - 1);
        EXPECT_STREQ(d.Text(MuDlg::kHintAddress), "Address taken from DR20");
        d.SelectComboIndex(MuDlg::kFunctionCombo, 4);
        EXPECT_STREQ(d.Text(MuDlg::kFunctionText), "Write one coil bit");
        EXPECT_STREQ(d.Text(MuDlg::kHintAddress), "Coil address taken from DR20");
        d.SelectComboIndex(MuDlg::kDataRegCombo, 0xF0 - 1);
        EXPECT_STREQ(d.Text(MuDlg::kHintData), "Coil state taken from DRF0");
        d.SetText(MuDlg::kLabelEdit, "Meter");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-mu.png");
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(block.m_nSlaveId, 0x7F);
    EXPECT_EQ(block.m_nMode, 5);
    EXPECT_EQ(block.m_nDataDr, 0x20);
    EXPECT_EQ(block.m_nDataConst, 0xFFFF) << "the constant stays while a register holds the address";
    EXPECT_EQ(block.m_nDr2, 0xF0);
    EXPECT_EQ(block.m_strLabel, CString("Meter"));
    EXPECT_EQ(result.strNumber, CString("01"));
    EXPECT_EQ(block.m_nMuNo, 1) << "the dispatcher stores the number";
}

// A table of typed numbers and what the field and OK do with them.
TEST_F(MuDlgTest, NumberFieldAndOkCheck) {
    const struct {
        const char* typed;
        const char* shown;  // the field after typing
        const char* refusal; // nullptr: OK closes
    } rows[] = {
        {"FA", "FA", nullptr}, {"FB", "01", nullptr},        {"1g", "01", nullptr},
        {"02", "02", "MU 02 double used!"}, {"0", "0", nullptr}, {"03", "03", nullptr},
    };
    for (const auto& row : rows) {
        CString afterOk;
        const INT_PTR r = Run([&](Driver& d) {
            d.SetText(MuDlg::kNumberEdit, row.typed);
            EXPECT_STREQ(d.Text(MuDlg::kNumberEdit), row.shown) << row.typed;
            if (row.refusal) {
                env.Respond().ExpectMessageBox(row.refusal, IDOK);
                d.Ok();
                EXPECT_TRUE(d.HasFocus(MuDlg::kNumberEdit));
                d.Cancel();
            } else {
                d.Ok();
            }
        });
        EXPECT_EQ(r, row.refusal ? IDCANCEL : IDOK) << row.typed;
        if (!row.refusal) {
            EXPECT_EQ(result.strNumber, CString(CString(row.shown) == "0" ? "01" : row.shown)) << row.typed;
        }
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    // A model with fewer MODBUS blocks: the field still takes numbers up to FA; OK refuses one past the model's
    // count as a number in use.
    CModelTypeRec small = model;
    small.m_nMuCount = 8;
    pool = std::make_unique<COperandPool>(small);
    ctx.pPool = pool.get();
    const INT_PTR r = Run([&](Driver& d) {
        d.SetText(MuDlg::kNumberEdit, "09");
        EXPECT_STREQ(d.Text(MuDlg::kNumberEdit), "09");
        env.Respond().ExpectMessageBox("MU 09 double used!", IDOK);
        d.Ok();
        EXPECT_TRUE(d.HasFocus(MuDlg::kNumberEdit));
        d.Cancel();
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(MuDlgTest, TypeAheadIntoTheRegisterList) {
    Run([&](Driver& d) {
        d.Focus(MuDlg::kDataRegCombo);
        d.Press('8');
        d.Press('0');
        EXPECT_STREQ(d.Text(MuDlg::kDataRegCombo), "80");
        EXPECT_STREQ(d.Text(MuDlg::kHintData), "Values stored from DR80 on");
        d.Press('F');
        d.Press('1');
        EXPECT_STREQ(d.Text(MuDlg::kDataRegCombo), "01");
        d.Ok();
    });
    EXPECT_EQ(block.m_nDr2, 1);
}

TEST_F(MuDlgTest, ReadOnlyWhileRunning) {
    ctx.bEditable = FALSE;
    const INT_PTR r = Run([&](Driver& d) {
        for (int id : {MuDlg::kFunctionCombo, MuDlg::kNumberEdit, MuDlg::kIdEdit, MuDlg::kAddressEdit, MuDlg::kAddrRegCombo,
                       MuDlg::kAddrConstRadio, MuDlg::kAddrRegRadio, MuDlg::kDataRegCombo})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_TRUE(d.IsEnabled(MuDlg::kLabelEdit));
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(block.m_nMode, 3);
    EXPECT_EQ(block.m_nDataConst, 0x04D2);
}

// A copy of the program's library in which the texts the dialog formats take a text where the dialog passes a
// number (the double-use text 62380 and the hint of the data register, 61761): such a text is not used, as
// the timer and MX dialogs do not use it, and the number is not lost from what the user reads ("MU %s double
// used!" before). The hint line reads as the built-in "DR%.2X" and the double use as "MU 02 double used!".
TEST_F(MuDlgTest, LibraryTextsThatDoNotFitTheirNumbersAreNotUsed) {
    std::ifstream in(std::string(QUARN_BIN_DIR) + "/VEVuvu.dll", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto view = platform::PackView::Parse(bytes);
    ASSERT_TRUE(view.has_value());
    const std::map<std::uint32_t, std::string> edited = {{62380, "%s double used!"},
                                                         {61761, "Values stored from %s on"}};
    platform::PackWriter writer;
    for (const platform::PackEntry& e : view->Entries()) {
        const auto data = view->Data(e);
        std::vector<std::uint8_t> copy(data.begin(), data.end());
        if (e.type == platform::ResourceType::String)
            if (auto it = edited.find(e.id); it != edited.end())
                copy.assign(it->second.begin(), it->second.end());
        ASSERT_TRUE(writer.Add(e.type, e.id, std::move(copy)));
    }
    const auto path = std::filesystem::temp_directory_path() / ("edited-" + std::to_string(::getpid()) + "-VEVuvu.dll");
    {
        const std::vector<std::uint8_t> pack = writer.Build();
        std::ofstream out(path, std::ios::binary);
        out.write((const char*)pack.data(), (std::streamsize)pack.size());
    }
    HINSTANCE hEdited = ::LoadLibrary(path.string().c_str());
    ASSERT_NE(hEdited, nullptr);
    const HINSTANCE hLibrary = AfxGetResourceHandle();
    AfxSetResourceHandle(hEdited);
    const INT_PTR r = Run([&](Driver& d) {
        EXPECT_STREQ(d.Text(MuDlg::kHintData), "DR08");
        d.SetText(MuDlg::kNumberEdit, "02");
        env.Respond().ExpectMessageBox("MU 02 double used!", IDOK);
        d.Ok();
        d.Cancel();
    });
    AfxSetResourceHandle(hLibrary);
    AfxFreeLibrary(hEdited);
    std::filesystem::remove(path);
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test

// A system library opened on first use: its functions found and callable; a missing library or function
// answers false with a message naming it and what needs it; a failure set for tests holds until cleared.
#include "platform/os/SystemLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MathLibrary : platform::SystemLibrary {
    MathLibrary(const char* file, const char* function)
        : SystemLibrary(file, "the test's arithmetic"), m_function(function) {}
    double (*cosine)(double) = nullptr;
    double (*extra)(double) = nullptr;

private:
    void FindFunctions() override {
        Find(cosine, "cos");
        Find(extra, m_function);
    }
    const char* m_function;
};

TEST(SystemLibrary, OpensOnceAndNamesWhatIsMissing) {
    struct Case {
        const char* file;
        const char* function;
        bool opens;
        const char* named; // what the message names besides the purpose
    };
    const Case cases[] = {
        {"libm.so.6", "sin", true, ""},
        {"libm.so.6", "quarn_no_such_function", false, "quarn_no_such_function"},
        {"libquarn-no-such-library.so.9", "sin", false, "libquarn-no-such-library.so.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.function);
        MathLibrary lib(c.file, c.function);
        std::string why;
        EXPECT_EQ(lib.Open(&why), c.opens);
        EXPECT_EQ(lib.Open(&why), c.opens) << "a second open answers the same";
        if (c.opens) {
            EXPECT_TRUE(why.empty());
            ASSERT_NE(lib.cosine, nullptr);
            EXPECT_DOUBLE_EQ(lib.cosine(0.5), std::cos(0.5));
            EXPECT_DOUBLE_EQ(lib.extra(0.5), std::sin(0.5));
        } else {
            EXPECT_NE(why.find(c.named), std::string::npos) << why;
            EXPECT_NE(why.find("the test's arithmetic"), std::string::npos) << why;
        }
    }
}

TEST(SystemLibrary, AFailureSetForTestsHoldsUntilCleared) {
    MathLibrary lib("libm.so.6", "sin");
    ASSERT_TRUE(lib.Open());
    platform::SetSystemLibraryFailure("libm.so.6", true);
    std::string why;
    EXPECT_FALSE(lib.Open(&why)) << "even a library already open";
    EXPECT_NE(why.find("libm.so.6"), std::string::npos) << why;
    platform::SetSystemLibraryFailure("libm.so.6", false);
    EXPECT_TRUE(lib.Open());
}

} // namespace

// The display a program starts on: X11 from DISPLAY, headless on request, and a clear message when neither.
#include "platform/display/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or clears) an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(DisplayChoice, HeadlessOnRequestIsInstalledWhileHeld) {
    ScopedEnv wanted("QUARN_DISPLAY", "headless");
    std::string message;
    {
        auto display = platform::OpenDisplayFromEnvironment(&message);
        ASSERT_TRUE(display);
        EXPECT_EQ(platform::GetDisplayBackend(), display.get());
        EXPECT_NE(dynamic_cast<platform::HeadlessDisplay*>(display.get()), nullptr);
    }
    EXPECT_EQ(platform::GetDisplayBackend(), nullptr);
}

TEST(DisplayChoice, NoDisplayGivesAClearMessage) {
    ScopedEnv wanted("QUARN_DISPLAY", nullptr);
    struct Case {
        const char* display;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "cannot open the X display: DISPLAY is not set"},
        {"", "cannot open the X display: DISPLAY is not set"},
        // A display number no server listens on (and no TCP: the name has no host).
        {":4093", "cannot open the X display \":4093\": no X server answers there"},
    };
    for (const Case& c : cases) {
        ScopedEnv env("DISPLAY", c.display);
        std::string message;
        auto display = platform::OpenDisplayFromEnvironment(&message);
        EXPECT_FALSE(display);
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
        EXPECT_EQ(platform::GetDisplayBackend(), nullptr);
    }
}

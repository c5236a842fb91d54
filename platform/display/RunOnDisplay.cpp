// The programs' start on a display: the one place that turns "no X display" into a message for the user.
#include "platform/display/RunOnDisplay.h"

#include "platform/display/Display.h"
#include "platform/ui/WinApp.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

int RunApplicationOnDisplay(int argc, char** argv) {
    std::string message;
    auto display = OpenDisplayFromEnvironment(&message);
    if (!display) {
        const char* name = argc > 0 && argv[0] ? argv[0] : "quarn";
        if (const char* slash = std::strrchr(name, '/'))
            name = slash + 1;
        std::fprintf(stderr, "%s: %s\n", name, message.c_str());
        return 1;
    }
    return RunApplication(argc, argv);
}

} // namespace platform

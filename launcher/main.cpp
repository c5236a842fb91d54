// Quarn Edit: the one application object, run on the display the environment names (the X display of
// DISPLAY, or headless when QUARN_DISPLAY=headless); without a display it says why and ends.
#include "launcher/app/ZephClientApp.h"

#include "platform/display/RunOnDisplay.h"

int main(int argc, char** argv) {
    static launcher::CZephClientApp theApp;
    return platform::RunApplicationOnDisplay(argc, argv);
}

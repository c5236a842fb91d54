// QuarnFBD: the one application object, run on the display the environment names (the X display of
// DISPLAY, or headless when QUARN_DISPLAY=headless); without a display it says why and ends. The application
// object is made when main starts, after every program-wide object of the libraries is initialised.
#include "fbd/app/shell/LorvoPCApp.h"

#include "platform/display/RunOnDisplay.h"

int main(int argc, char** argv) {
    static fbd::CLorvoPCApp theApp;
    return platform::RunApplicationOnDisplay(argc, argv);
}

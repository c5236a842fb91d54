// A program's main() in one call: open the display the environment names, run the application on it, close
// it.
#pragma once

namespace platform {

// Opens the display (OpenDisplayFromEnvironment); when there is none, writes "<program>: <message>" to stderr
// and returns 1. Otherwise runs the application (RunApplication) and returns its exit code, the display
// closed.
int RunApplicationOnDisplay(int argc, char** argv);

} // namespace platform

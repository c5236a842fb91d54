// Start-up setting of the core module: the C library's number format is fixed to the C locale.

#include "platform/core/Core.h"

#include <clocale>

void platform::InitCoreLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

// Registration of the control classes, run once when the window table is first used.
#include "platform/ui/Controls.h"

#include <mutex>

namespace platform::ui {

void RegisterControlClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterButtonClass();
        RegisterEditClass();
        RegisterStaticClass();
        RegisterListBoxClass();
        RegisterComboBoxClass();
        RegisterHeaderClass();
        RegisterListViewClass();
        RegisterProgressClass();
        RegisterIpAddressClass();
        RegisterScrollBarClass();
        RegisterSliderClass();
        RegisterSpinButtonClass();
        RegisterTabClass();
        RegisterTreeClass();
        RegisterToolTipClass();
        RegisterMenuClass();
        RegisterControlBarClass();
        InstallMenuHooks();
    });
}

} // namespace platform::ui

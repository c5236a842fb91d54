// The standard controls, menus and control bars in one include, and their registration: the layer registers
// the window classes ("Button", "Edit", "Static", "ComboBox", "ListBox", "SysListView32", ...) and installs
// the menu hooks the first time any window is made.
#pragma once

#include "platform/ui/Accelerator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/IpAddressCtrl.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/TreeCtrl.h"

namespace platform::ui {
// Registers every control class and installs the menu and bar hooks; safe to call more than once.
void RegisterControlClasses();
} // namespace platform::ui

// Everything of the gdi module in one include: surfaces, the Win32 drawing calls, the MFC drawing classes,
// window DCs, the PDF printer and the screen settings.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/DcObserver.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/Screen.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/ResourceBitmaps.h"

// A DC can report every call made on it, with its arguments and the attributes of the objects selected at
// the time; the recording DC of the testing module listens here. Without an observer nothing is formatted.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// What was selected in the DC when a call was made.
struct DcAttributes {
    int penStyle = 0;
    int penWidth = 0;
    COLORREF penColor = 0;
    unsigned brushStyle = 0;
    COLORREF brushColor = 0;
    int brushHatch = 0;
    std::string fontFace; // as requested (GB18030)
    int fontHeight = 0;
    int fontWidth = 0;
    int fontWeight = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    int rop2 = 0;
    int mapMode = 0;
};

struct DcCall {
    std::string name;              // the Win32 name of the call ("LineTo", "BitBlt", "DrawText"...)
    std::vector<std::string> args; // each argument as text; texts quoted in UTF-8
    DcAttributes attributes;
};

class IDcObserver {
public:
    virtual ~IDcObserver() = default;
    virtual void OnDcCall(const DcCall& call) = 0;
};

// Attaches an observer to a DC (NULL detaches). The observer must outlive the attachment.
bool SetDcObserver(HDC hdc, IDcObserver* observer);
IDcObserver* GetDcObserver(HDC hdc);

// For tests and tools: the surface a DC draws on (a memory DC's bitmap, a window's surface, the printer's
// current page) and the part of it the DC covers, in surface pixels. NULL when the DC has none.
std::shared_ptr<Surface> GetDcSurface(HDC hdc, RECT* area = nullptr);

} // namespace platform

// The recording DC: a CDC that keeps every call made on it, with its arguments and the attributes of the
// objects selected at the time, and still draws, so one run gives both a picture and a call list. It draws on
// a surface of its own, on a printer page (IsPrinting TRUE, the printer's device capabilities), or listens on
// a DC that already exists. The call list can be filtered and dumped as text for expectations.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/DcObserver.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/Surface.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RecordingDC : public CDC, public IDcObserver {
public:
    // A memory DC on a white surface of the given size.
    RecordingDC(int width, int height, COLORREF background = RGB(255, 255, 255));
    // Listens on an existing DC without owning it: calls made through it (by this object or any other
    // wrapper of the handle) are recorded until this object goes.
    explicit RecordingDC(HDC existing);
    // A printer DC on the given settings, with a document and its first page started; NextPage ends the
    // page and starts the next, Finish ends the document (no file is written).
    static std::unique_ptr<RecordingDC> Printer(const PrinterSettings& settings = PrinterSettings());
    ~RecordingDC() override;

    void OnDcCall(const DcCall& call) override;

    const std::vector<DcCall>& Calls() const { return m_calls; }
    // The calls of one name ("LineTo"), or those a predicate keeps.
    std::vector<DcCall> Calls(std::string_view name) const;
    std::vector<DcCall> CallsWhere(const std::function<bool(const DcCall&)>& keep) const;
    int Count(std::string_view name) const;
    void Clear() { m_calls.clear(); }
    // One line per call: "LineTo(10, 20)"; with attributes, the selected objects that matter to the call
    // follow: "LineTo(10, 20) pen=(0,1,#000000)".
    std::string Dump(bool withAttributes = false) const;
    static std::string Format(const DcCall& call, bool withAttributes);

    // The surface drawn on (the current page of a printer recording).
    Surface& GetSurface();
    bool SavePng(const std::string& path);

    // Printer recordings only.
    void NextPage();
    std::shared_ptr<const PrintedDocument> Finish();

private:
    RecordingDC() = default;
    std::vector<DcCall> m_calls;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    bool m_borrowed = false;
    bool m_printer = false;
    bool m_finished = false;
};

} // namespace platform

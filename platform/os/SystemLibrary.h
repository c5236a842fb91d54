// System shared libraries that only some features need (printing's cairo and CUPS), opened with dlopen at
// their first use rather than linked: a launch then maps neither them nor the dozens of libraries they pull
// in (docs/platform-gdi.md, "Printing's libraries"). A user derives a table of the functions it calls, looks
// them up in FindFunctions, and calls Open before each use; the library stays open for the process's life.
#pragma once

#include <mutex>
#include <string>

namespace platform {

class SystemLibrary {
public:
    // fileName: the library's soname ("libcairo.so.2"); purpose: what needs it, for the message ("printing").
    SystemLibrary(std::string fileName, std::string purpose);
    virtual ~SystemLibrary() = default;
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // Opens the library and looks up its functions, once for the process (callers on other threads wait for
    // the first). True when the library and every function were found; else false with a message naming the
    // library, what needs it and why it failed in *why. Cheap after the first call.
    bool Open(std::string* why = nullptr);
    const std::string& FileName() const { return m_fileName; }

protected:
    // Looks up every function of the table with Find.
    virtual void FindFunctions() = 0;
    template <class F> void Find(F*& fn, const char* symbol) { fn = reinterpret_cast<F*>(Symbol(symbol)); }

private:
    void* Symbol(const char* symbol);
    std::string m_fileName, m_purpose;
    std::once_flag m_once;
    void* m_handle = nullptr;
    std::string m_error; // empty once everything was found
};

// For tests: makes Open of a library with this file name fail as on a machine without it (true), or work
// again (false). A library already open is not closed; Open just answers false while the failure is set.
void SetSystemLibraryFailure(const std::string& fileName, bool fail);

} // namespace platform

// dlopen with RTLD_NOW, so a library whose own dependencies are missing fails here with the loader's message
// rather than at a later call; RTLD_LOCAL keeps its symbols out of the program's lookups.
#include "platform/os/SystemLibrary.h"

#include <dlfcn.h>

#include <set>

namespace platform {

namespace {

std::mutex g_failureMutex;
std::set<std::string>& g_failures = *new std::set<std::string>;

bool MadeToFail(const std::string& fileName) {
    std::lock_guard lock(g_failureMutex);
    return g_failures.count(fileName) != 0;
}

} // namespace

SystemLibrary::SystemLibrary(std::string fileName, std::string purpose)
    : m_fileName(std::move(fileName)), m_purpose(std::move(purpose)) {}

bool SystemLibrary::Open(std::string* why) {
    const std::string prefix = "cannot load " + m_fileName + ", which " + m_purpose + " needs: ";
    if (MadeToFail(m_fileName)) {
        if (why)
            *why = prefix + m_fileName + ": cannot open shared object file (made to fail)";
        return false;
    }
    std::call_once(m_once, [this] {
        m_handle = ::dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char* err = ::dlerror();
            m_error = err ? err : m_fileName + ": cannot open shared object file";
            return;
        }
        FindFunctions();
    });
    if (!m_error.empty() && why)
        *why = prefix + m_error;
    return m_error.empty();
}

void* SystemLibrary::Symbol(const char* symbol) {
    ::dlerror();
    void* fn = ::dlsym(m_handle, symbol);
    if (!fn && m_error.empty())
        m_error = m_fileName + " has no function " + symbol;
    return fn;
}

void SetSystemLibraryFailure(const std::string& fileName, bool fail) {
    std::lock_guard lock(g_failureMutex);
    if (fail)
        g_failures.insert(fileName);
    else
        g_failures.erase(fileName);
}

} // namespace platform

// CObject, the run-time class registry and CDumpContext. The registry is filled during start-up by the
// IMPLEMENT_ macros and keeps each class under its namespace-qualified name; plain names are resolved only
// when they are unambiguous.

#include "platform/core/Object.h"

#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace {

// byQualified holds one class per qualified name. byPlain is a multimap so that two classes with
// the same plain name in different namespaces can both be counted when names are resolved.
struct Registry {
    std::mutex mutex;
    std::map<std::string, CRuntimeClass*> byQualified;
    std::multimap<std::string, CRuntimeClass*> byPlain;
};

// A function-local static is built on first use. Registrars running during start-up in any
// translation unit therefore find it constructed, whatever the order of static initialisation.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// Returns the fallback name when there is no type_info or demangling fails. free releases the
// buffer __cxa_demangle allocated, and does nothing on the null it returns on failure.
std::string Demangle(const std::type_info* ti, const char* fallback) {
    if (!ti)
        return fallback ? fallback : "";
    int status = 0;
    char* name = abi::__cxa_demangle(ti->name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : (fallback ? fallback : "");
    std::free(name);
    return result;
}

} // namespace

// Schema 0xFFFF is the value IsSerializable reads as not serializable. The null base ends
// IsDerivedFrom's walk, and the null creation function makes CreateObject return nullptr.
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr,
                                       nullptr,   &typeid(CObject)};
static platform::RuntimeClassRegistrar quarn_register_CObject(&CObject::classCObject);

// Demangling runs outside the lock. A second registration under the same qualified name is ignored
// and adds no plain-name entry, so duplicates cannot make a plain name look ambiguous.
platform::RuntimeClassRegistrar::RuntimeClassRegistrar(CRuntimeClass* pClass) {
    Registry& r = GetRegistry();
    std::string qualified = Demangle(pClass->m_pTypeInfo, pClass->m_lpszClassName);
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.byQualified.emplace(qualified, pClass).second)
        r.byPlain.emplace(pClass->m_lpszClassName, pClass);
}

CObject* CRuntimeClass::CreateObject() {
    if (!m_pfnCreateObject)
        return nullptr;
    return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    // The walk starts at this class itself, so every class counts as derived from itself.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CString CRuntimeClass::GetQualifiedName() const {
    return CString(Demangle(m_pTypeInfo, m_lpszClassName).c_str());
}

// An exact qualified name wins. Otherwise the plain name must belong to exactly one registered
// class: with two classes named X in different namespaces, "X" returns nullptr and only the
// qualified names resolve.
CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (!lpszClassName)
        return nullptr;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto q = r.byQualified.find(lpszClassName);
    if (q != r.byQualified.end())
        return q->second;
    if (r.byPlain.count(lpszClassName) != 1)
        return nullptr;
    return r.byPlain.find(lpszClassName)->second;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const {
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const {
    // Writes a line such as "a CObject at $0x…" using the class's plain name and the object's
    // address.
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << (const void*)this << "\n";
}

// ---------------------------------------------------------------------------------------------------------------

CDumpContext afxDump;

// Text gathers in m_text until Flush writes it out.
CDumpContext& CDumpContext::operator<<(const char* psz) {
    m_text += psz ? psz : "(null)";
    return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject* pOb) {
    if (!pOb)
        return *this << "NULL";
    pOb->Dump(*this);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const void* p) {
    m_text.AppendFormat("$%p", p);
    return *this;
}

CDumpContext& CDumpContext::operator<<(char c) {
    m_text += c;
    return *this;
}

CDumpContext& CDumpContext::operator<<(BYTE by) {
    m_text.AppendFormat("%u", (UINT)by);
    return *this;
}

CDumpContext& CDumpContext::operator<<(WORD w) {
    m_text.AppendFormat("%u", (UINT)w);
    return *this;
}

CDumpContext& CDumpContext::operator<<(short n) {
    m_text.AppendFormat("%d", (int)n);
    return *this;
}

CDumpContext& CDumpContext::operator<<(int n) {
    m_text.AppendFormat("%d", n);
    return *this;
}

CDumpContext& CDumpContext::operator<<(UINT u) {
    m_text.AppendFormat("%u", u);
    return *this;
}

CDumpContext& CDumpContext::operator<<(long n) {
    // Widening to long long lets one format string serve whatever width long has.
    m_text.AppendFormat("%lld", (long long)n);
    return *this;
}

CDumpContext& CDumpContext::operator<<(unsigned long u) {
    m_text.AppendFormat("%llu", (unsigned long long)u);
    return *this;
}

CDumpContext& CDumpContext::operator<<(LONGLONG n) {
    m_text.AppendFormat("%lld", n);
    return *this;
}

CDumpContext& CDumpContext::operator<<(ULONGLONG u) {
    m_text.AppendFormat("%llu", u);
    return *this;
}

CDumpContext& CDumpContext::operator<<(float f) {
    m_text.AppendFormat("%g", (double)f);
    return *this;
}

CDumpContext& CDumpContext::operator<<(double d) {
    m_text.AppendFormat("%g", d);
    return *this;
}

CDumpContext& CDumpContext::DumpAsHex(DWORD dw) {
    m_text.AppendFormat("0x%08X", dw);
    return *this;
}

// A width of zero or less falls back to 16. With 20 bytes and width 16 this writes two lines, of
// 16 and 4 bytes, each starting with lpszLine and each byte written as " %02X".
void CDumpContext::HexDump(LPCTSTR lpszLine, BYTE* pby, int nBytes, int nWidth) {
    if (nWidth <= 0)
        nWidth = 16;
    for (int i = 0; i < nBytes; i += nWidth) {
        m_text += lpszLine ? lpszLine : "";
        for (int j = i; j < nBytes && j < i + nWidth; ++j)
            m_text.AppendFormat(" %02X", (UINT)pby[j]);
        m_text += "\n";
    }
}

void CDumpContext::Flush() {
    // In quiet mode nothing is printed, but the text is still discarded, so it does not pile up.
    if (!m_bQuiet && !m_text.IsEmpty())
        std::fputs(m_text, stderr);
    m_text.Empty();
}

void platform::AssertFailed(const char* file, int line, const char* expression) {
    // The message is flushed before abort because abort ends the process without flushing stdio
    // streams.
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expression);
    std::fflush(stderr);
    std::abort();
}

// CObject and run-time classes: class name, size, schema, base class and a factory, declared by the DECLARE_/
// IMPLEMENT_ macros. Every class implemented with the macros is registered under its namespace-qualified name
// ("fbd::CMainFrame") as well as its plain name ("CMainFrame"), so both editors' classes live side by side.
// Registration happens when the object file holding the IMPLEMENT_ macro is linked in; a class that nothing
// else references in a static library is not linked and so cannot be found by name.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <type_traits>
#include <typeinfo>

class CObject;
class CArchive;
class CDumpContext;

struct CRuntimeClass {
    LPCSTR m_lpszClassName; // plain name, as the class is written in its namespace
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that are not serial
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    const std::type_info* m_pTypeInfo; // gives the namespace-qualified name

    // A new object from the factory; NULL for classes without one (DECLARE_DYNAMIC only).
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // Namespace-qualified name, e.g. "fbd::CMainFrame" (plain name for global classes).
    CString GetQualifiedName() const;

    // Looks a class up by name. A qualified name ("lad::CMainFrame") finds exactly that class; a plain name
    // ("CMainFrame") finds the class only when one registered class has it, and NULL when it is ambiguous.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    static CObject* CreateObject(LPCSTR lpszClassName);
};

namespace platform {
// Adds a class to the name registry (run by IMPLEMENT_ macros during start-up).
struct RuntimeClassRegistrar {
    explicit RuntimeClassRegistrar(CRuntimeClass* pClass);
};
// RUNTIME_CLASS(X): refuses to compile for a class that lacks its own DECLARE_DYNAMIC.
template <class T> CRuntimeClass* RuntimeClassOf() {
    static_assert(
        std::is_same_v<typename T::QuarnThisClass, T>,
        "RUNTIME_CLASS needs DECLARE_DYNAMIC, DECLARE_DYNCREATE or DECLARE_SERIAL in the class itself");
    return T::GetThisClass();
}
} // namespace platform

#define RUNTIME_CLASS(class_name) (::platform::RuntimeClassOf<class_name>())

#define VERSIONABLE_SCHEMA (0x80000000u)

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    using QuarnThisClass = class_name;                                                                       \
    static CRuntimeClass class##class_name;                                                                  \
    static constexpr CRuntimeClass* GetThisClass() {                                                         \
        return &class##class_name;                                                                           \
    }                                                                                                        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define QUARN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                           \
    CRuntimeClass class_name::class##class_name = {                                                          \
        #class_name, (int)sizeof(class_name),         (UINT)(wSchema),                                       \
        pfnNew,      base_class_name::GetThisClass(), &typeid(class_name)};                                  \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                                     \
        return &class_name::class##class_name;                                                               \
    }                                                                                                        \
    static ::platform::RuntimeClassRegistrar quarn_register_##class_name(&class_name::class##class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    QUARN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    QUARN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                               \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    QUARN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

class CObject {
public:
    using QuarnThisClass = CObject;
    static CRuntimeClass classCObject;
    static constexpr CRuntimeClass* GetThisClass() { return &classCObject; }

    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

    // Empty by default: the classes that store themselves override it.
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Diagnostic output of Dump: collects text and writes it to stderr on Flush (or to nothing when quiet).
class CDumpContext {
public:
    explicit CDumpContext(bool bQuiet = true) : m_bQuiet(bQuiet) {}
    int GetDepth() const { return m_nDepth; }
    void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }
    CDumpContext& operator<<(const char* psz);
    CDumpContext& operator<<(const CString& s) { return *this << (const char*)s; }
    CDumpContext& operator<<(const CObject* pOb);
    CDumpContext& operator<<(const CObject& ob) { return *this << &ob; }
    CDumpContext& operator<<(const void* p);
    CDumpContext& operator<<(char c);
    CDumpContext& operator<<(BYTE by);
    CDumpContext& operator<<(WORD w);
    CDumpContext& operator<<(short n);
    CDumpContext& operator<<(int n);
    CDumpContext& operator<<(UINT u);
    CDumpContext& operator<<(long n);
    CDumpContext& operator<<(unsigned long u);
    CDumpContext& operator<<(LONGLONG n);
    CDumpContext& operator<<(ULONGLONG u);
    CDumpContext& operator<<(float f);
    CDumpContext& operator<<(double d);
    CDumpContext& DumpAsHex(DWORD dw);
    void HexDump(LPCTSTR lpszLine, BYTE* pby, int nBytes, int nWidth);
    void Flush();
    // What has been written since the last Flush (ours, for tests).
    const CString& GetText() const { return m_text; }

private:
    bool m_bQuiet;
    int m_nDepth = 0;
    CString m_text;
};

extern CDumpContext afxDump;

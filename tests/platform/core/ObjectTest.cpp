// Run-time classes: kind tests, schemas, and creation by name, with the same class name in two namespaces.

#include "platform/core/Collections.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <memory>

// The class is only dynamic: it has run-time class data for kind tests but no factory, so creating
// it through its class yields null.
class CTestShape : public CObject {
    DECLARE_DYNAMIC(CTestShape)
};
IMPLEMENT_DYNAMIC(CTestShape, CObject)

class CTestBlock : public CTestShape {
    // The serial declaration makes the class both creatable by name and serializable.
    // IMPLEMENT_SERIAL gives it schema 1.
    DECLARE_SERIAL(CTestBlock)
public:
    // A default of 42 lets the creation test confirm that the constructor ran on an object made by
    // name.
    int m_nValue = 42;
};
IMPLEMENT_SERIAL(CTestBlock, CTestShape, 1)

namespace fbd {
// Two classes both named CMainFrame, one in `fbd` and one in `lad`, check that the registry tells
// them apart by namespace.
class CMainFrame : public CObject {
    DECLARE_DYNCREATE(CMainFrame)
protected:
    CMainFrame() = default;

public:
    // Which returns 1 here and 2 in `lad`, so a test can tell which of the two classes was built.
    int Which() const { return 1; }
};
IMPLEMENT_DYNCREATE(CMainFrame, CObject)
} // namespace fbd

namespace lad {
class CMainFrame : public CObject {
    DECLARE_DYNCREATE(CMainFrame)
public:
    int Which() const { return 2; }
};
IMPLEMENT_DYNCREATE(CMainFrame, CObject)
} // namespace lad

namespace {

TEST(RuntimeClass, KindAndSchema) {
    CTestBlock block;
    EXPECT_TRUE(block.IsKindOf(RUNTIME_CLASS(CTestBlock)));
    EXPECT_TRUE(block.IsKindOf(RUNTIME_CLASS(CTestShape)));
    // IsKindOf follows the base-class chain from CTestBlock through CTestShape up to CObject.
    EXPECT_TRUE(block.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(block.IsKindOf(RUNTIME_CLASS(fbd::CMainFrame)));
    EXPECT_STREQ(block.GetRuntimeClass()->m_lpszClassName, "CTestBlock");
    EXPECT_EQ(RUNTIME_CLASS(CTestBlock)->m_wSchema, 1u);
    EXPECT_EQ(RUNTIME_CLASS(CTestBlock)->m_pBaseClass, RUNTIME_CLASS(CTestShape));
    EXPECT_TRUE(block.IsSerializable());
    // CTestShape was declared only dynamic, so it is not serializable, although its subclass is.
    EXPECT_FALSE(CTestShape().IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CTestShape)->CreateObject(), nullptr);
    // The recorded object size matches sizeof for the class.
    EXPECT_EQ(RUNTIME_CLASS(CTestBlock)->m_nObjectSize, (int)sizeof(CTestBlock));
    CStringArray strings;
    // The library's own collection classes carry run-time class data too.
    EXPECT_TRUE(strings.IsKindOf(RUNTIME_CLASS(CStringArray)));
}

TEST(RuntimeClass, CreateByPlainAndQualifiedName) {
    // Creation by name returns a new heap object that the caller owns; the unique_ptr deletes it.
    std::unique_ptr<CObject> block(CRuntimeClass::CreateObject("CTestBlock"));
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->IsKindOf(RUNTIME_CLASS(CTestBlock)));
    // A value of 42 shows that the default member initializer ran in the object built by name.
    EXPECT_EQ(static_cast<CTestBlock*>(block.get())->m_nValue, 42);

    CRuntimeClass* f = CRuntimeClass::FromName("fbd::CMainFrame");
    CRuntimeClass* l = CRuntimeClass::FromName("lad::CMainFrame");
    ASSERT_EQ(f, RUNTIME_CLASS(fbd::CMainFrame));
    ASSERT_EQ(l, RUNTIME_CLASS(lad::CMainFrame));
    EXPECT_NE(f, l);
    // Both are registered under the plain name the macros were given.
    EXPECT_STREQ(f->m_lpszClassName, "CMainFrame");
    // The qualified name joins the namespace and the plain name with `::`.
    EXPECT_EQ(f->GetQualifiedName(), "fbd::CMainFrame");
    // The plain name alone is ambiguous between the two editors, so it finds nothing rather than the wrong
    // one.
    EXPECT_EQ(CRuntimeClass::FromName("CMainFrame"), nullptr);

    std::unique_ptr<CObject> frame(l->CreateObject());
    ASSERT_TRUE(frame->IsKindOf(RUNTIME_CLASS(lad::CMainFrame)));
    EXPECT_EQ(static_cast<lad::CMainFrame*>(frame.get())->Which(), 2);
    std::unique_ptr<CObject> other(CRuntimeClass::CreateObject("fbd::CMainFrame"));
    ASSERT_TRUE(other->IsKindOf(RUNTIME_CLASS(fbd::CMainFrame)));
    EXPECT_EQ(static_cast<fbd::CMainFrame*>(other.get())->Which(), 1);

    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    // A name that is unknown or null returns null instead of failing.
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
}

TEST(Collections, ArraysKeepEntriesAndClamp) {
    CStringArray a;
    a.Add("one");
    a.Add(CString("two"));
    // Growing keeps the existing entries and fills the new slots with empty strings. Shrinking to
    // 1 then drops everything after index 0.
    a.SetSize(4);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[0], "one");
    EXPECT_EQ(a[1], "two");
    EXPECT_TRUE(a[3].IsEmpty());
    a.SetSize(1);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetAt(0), "one");
    a.InsertAt(0, "zero");
    a.InsertAt(5, "five"); // past the end: grows first
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[5], "five");
    // Before this call the array holds zero, one, "", "", "", five. Removing 3 entries from index
    // 1 leaves zero, "", five, a size of 3.
    a.RemoveAt(1, 3);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[0], "zero");
    // SetAtGrow extends the array to 5 entries, so the upper bound (size minus one) is 4.
    a.SetAtGrow(4, "grown");
    EXPECT_EQ(a.GetUpperBound(), 4);

    CDWordArray d;
    d.SetSize(3);
    EXPECT_EQ(d[2], 0u);
    // ElementAt returns a writable reference into the array.
    d.ElementAt(1) = 7;
    CDWordArray e;
    e.Copy(d);
    // Append returns the index of the first appended element, 3 here. `e[4]` is then the copy of
    // `d[1]`, which is 7.
    EXPECT_EQ(e.Append(d), 3);
    EXPECT_EQ(e.GetSize(), 6);
    EXPECT_EQ(e[4], 7u);
    CArray<CPoint, CPoint> points;
    points.Add(CPoint(1, 2));
    EXPECT_EQ(points[0].y, 2);
}

TEST(Collections, ListsIterateByPosition) {
    CStringList list;
    list.AddTail("b");
    list.AddTail("c");
    list.AddHead("a");
    std::string joined;
    // GetNext returns the entry at `pos` and advances `pos`, which becomes null after the tail and
    // ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        joined += list.GetNext(pos).GetString();
    EXPECT_EQ(joined, "abc");
    POSITION pb = list.Find("b");
    ASSERT_NE(pb, nullptr);
    list.InsertAfter(pb, "b2");
    // After the insert and removal the list is a, b2, c, so index 1 is b2.
    list.RemoveAt(pb);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), "b2");
    EXPECT_EQ(list.Find("zz"), nullptr);
    EXPECT_EQ(list.RemoveHead(), "a");
    EXPECT_EQ(list.RemoveTail(), "c");
    EXPECT_EQ(list.GetHead(), "b2");
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);

    CPtrList ptrs;
    int x = 0, y = 0;
    ptrs.AddTail(&x);
    ptrs.AddTail(&y);
    POSITION pos = ptrs.GetTailPosition();
    // GetPrev walks backwards from the tail and leaves `pos` null once the head has been returned.
    EXPECT_EQ(ptrs.GetPrev(pos), &y);
    EXPECT_EQ(ptrs.GetPrev(pos), &x);
    EXPECT_EQ(pos, nullptr);
}

TEST(Collections, MapLookupAndWalk) {
    CMapStringToString m;
    // Both operator[] and SetAt insert a key that is not yet present.
    m["b"] = "2";
    m.SetAt("a", "1");
    CString v;
    EXPECT_TRUE(m.Lookup("a", v));
    EXPECT_EQ(v, "1");
    EXPECT_FALSE(m.Lookup("z", v));
    std::string walk;
    for (POSITION pos = m.GetStartPosition(); pos;) {
        CString key, value;
        m.GetNextAssoc(pos, key, value);
        walk += std::string(key.View()) + "=" + std::string(value.View()) + ";";
    }
    // The walk is expected to list a before b, although b was added first.
    EXPECT_EQ(walk, "a=1;b=2;");
    // RemoveKey returns true for a key that exists and removes its pair, leaving one entry.
    EXPECT_TRUE(m.RemoveKey("a"));
    EXPECT_EQ(m.GetCount(), 1);
}

} // namespace

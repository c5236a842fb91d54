// The MFC collections: growable arrays (CArray and its typed family), doubly linked lists iterated by
// POSITION (CList, CStringList, CPtrList, CObList) and a keyed map (CMap). Arrays sit on std::vector; SetSize
// keeps the existing entries and value-initialises new ones; out-of-range indexes are caught by ASSERT in
// debug builds.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/String.h"

#include <map>
#include <utility>
#include <vector>

// Wraps std::vector<TYPE>; ARG_TYPE is the parameter type used by SetAt, Add and InsertAt.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray& src) : CObject(src), m_data(src.m_data) {}
    // Copies the elements only; the CObject base is left as it is.
    CArray& operator=(const CArray& src) {
        m_data = src.m_data;
        return *this;
    }

    INT_PTR GetSize() const { return (INT_PTR)m_data.size(); }
    INT_PTR GetCount() const { return (INT_PTR)m_data.size(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // -1 for an empty array.
    INT_PTR GetUpperBound() const { return (INT_PTR)m_data.size() - 1; }
    // New entries are value-initialised (zero for numbers and pointers); existing ones are kept.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
        // nGrowBy is ignored. A negative size trips the ASSERT in debug builds and empties the
        // array otherwise: SetSize(-3) gives size 0.
        ASSERT(nNewSize >= 0);
        m_data.resize(nNewSize > 0 ? (size_t)nNewSize : 0);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR nIndex) const {
        ASSERT(nIndex >= 0 && nIndex < GetSize());
        return m_data[(size_t)nIndex];
    }
    TYPE& GetAt(INT_PTR nIndex) {
        ASSERT(nIndex >= 0 && nIndex < GetSize());
        return m_data[(size_t)nIndex];
    }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) {
        ASSERT(nIndex >= 0 && nIndex < GetSize());
        m_data[(size_t)nIndex] = newElement;
    }
    // Same as GetAt; the reference stays valid only until the vector reallocates.
    TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

    // Grows the array as needed to hold index nIndex.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
        ASSERT(nIndex >= 0);
        // Size 2 with SetAtGrow(5, x) grows to 6; indexes 2 to 4 are value-initialised.
        if (nIndex >= GetSize())
            m_data.resize((size_t)nIndex + 1);
        m_data[(size_t)nIndex] = newElement;
    }
    INT_PTR Add(ARG_TYPE newElement) {
        m_data.push_back(newElement);
        // The index of the new element, which is always the last.
        return GetSize() - 1;
    }
    // Appends a copy of src; returns the index of the first appended element.
    INT_PTR Append(const CArray& src) {
        INT_PTR nOld = GetSize();
        // When appending the array to itself, a copy is taken first, because std::vector does not
        // allow inserting a range of its own elements.
        if (&src == this) {
            std::vector<TYPE> copy(src.m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return nOld;
    }
    void Copy(const CArray& src) {
        if (&src != this)
            m_data = src.m_data;
    }
    // Inserts nCount copies before nIndex; an index past the end grows the array first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
        ASSERT(nIndex >= 0 && nCount >= 0);
        if (nIndex < 0 || nCount <= 0)
            return;
        // The element is copied first because newElement may refer into m_data, which the insert
        // can reallocate. With size 2, InsertAt(4, x, 2) pads to 4 and appends two copies, giving
        // 6. A zero or negative count does nothing.
        TYPE value(newElement);
        if (nIndex >= GetSize()) {
            m_data.resize((size_t)nIndex);
            m_data.insert(m_data.end(), (size_t)nCount, value);
        } else {
            m_data.insert(m_data.begin() + nIndex, (size_t)nCount, value);
        }
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
        ASSERT(pNewArray != nullptr && nStartIndex >= 0);
        if (!pNewArray || nStartIndex < 0)
            return;
        // Copying first lets pNewArray be this. A start past the end pads with value-initialised
        // entries, as in the single-element form.
        std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex > GetSize())
            m_data.resize((size_t)nStartIndex);
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        ASSERT(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize());
        if (nIndex < 0 || nCount <= 0 || nIndex >= GetSize())
            return;
        // In release builds the count is cut at the end: size 5 with RemoveAt(3, 10) removes
        // indexes 3 and 4.
        INT_PTR nEnd = nIndex + nCount > GetSize() ? GetSize() : nIndex + nCount;
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nEnd);
    }

    // Standard iteration, so range-for works over the arrays.
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

protected:
    std::vector<TYPE> m_data;
};

// The const char* overload lets string literals be added as CString; the base constructors are
// inherited.
class CStringArray : public CArray<CString, const CString&> {
    DECLARE_DYNAMIC(CStringArray)
public:
    using CArray::CArray;
    INT_PTR Add(const CString& s) { return CArray::Add(s); }
    INT_PTR Add(const char* psz) { return CArray::Add(CString(psz)); }
};

// The number and pointer arrays take ARG_TYPE by value.
class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_DYNAMIC(CByteArray)
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_DYNAMIC(CWordArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObArray)
};

// Doubly linked list; a POSITION is a node. GetNext/GetPrev return the element at pos and move pos on (NULL
// after the last). Removing the element at a position invalidates only that position.
template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject {
    // Each element sits in its own heap node; a POSITION is that node's address.
    struct Node {
        Node* pNext;
        Node* pPrev;
        TYPE data;
    };

public:
    CList() = default;
    // The block size is ignored; nodes are allocated one at a time.
    explicit CList(INT_PTR nBlockSize) {}
    CList(const CList& src) : CObject(src) { AddTail(&src); }
    CList& operator=(const CList& src) {
        if (&src != this) {
            RemoveAll();
            AddTail(&src);
        }
        return *this;
    }
    // All nodes are freed. Pointer elements are not deleted; only the nodes are.
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() {
        ASSERT(m_pHead != nullptr);
        return m_pHead->data;
    }
    const TYPE& GetHead() const {
        ASSERT(m_pHead != nullptr);
        return m_pHead->data;
    }
    TYPE& GetTail() {
        ASSERT(m_pTail != nullptr);
        return m_pTail->data;
    }
    const TYPE& GetTail() const {
        ASSERT(m_pTail != nullptr);
        return m_pTail->data;
    }

    TYPE RemoveHead() {
        ASSERT(m_pHead != nullptr);
        Node* p = m_pHead;
        // The value is copied out before its node is freed.
        TYPE value = p->data;
        FreeNode(p);
        return value;
    }
    TYPE RemoveTail() {
        ASSERT(m_pTail != nullptr);
        Node* p = m_pTail;
        TYPE value = p->data;
        FreeNode(p);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return ToPos(LinkBefore(m_pHead, newElement)); }
    POSITION AddTail(ARG_TYPE newElement) { return ToPos(LinkBefore(nullptr, newElement)); }
    void AddHead(const CList* pNewList) {
        if (!pNewList)
            return;
        // Working from a copy lets pNewList be this. Walking the copy from its tail and adding
        // each element at the head keeps the order: [a, b] onto [c] gives [a, b, c].
        CList copy(*pNewList);
        for (Node* p = copy.m_pTail; p; p = p->pPrev)
            AddHead(p->data);
    }
    void AddTail(const CList* pNewList) {
        if (!pNewList)
            return;
        // Adding a list to itself goes through a copy; walking this list while appending to it
        // would reach the new nodes and never end.
        if (pNewList == this) {
            CList copy(*pNewList);
            AddTail(&copy);
            return;
        }
        for (Node* p = pNewList->m_pHead; p; p = p->pNext)
            AddTail(p->data);
    }
    void RemoveAll() {
        while (m_pHead)
            FreeNode(m_pHead);
    }

    POSITION GetHeadPosition() const { return ToPos(m_pHead); }
    POSITION GetTailPosition() const { return ToPos(m_pTail); }
    // For [a, b] starting at the head position: the first call returns a and moves pos to b, the
    // second returns b and sets pos to NULL.
    TYPE& GetNext(POSITION& rPosition) {
        Node* p = FromPos(rPosition);
        ASSERT(p != nullptr);
        rPosition = ToPos(p->pNext);
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const {
        Node* p = FromPos(rPosition);
        ASSERT(p != nullptr);
        rPosition = ToPos(p->pNext);
        return p->data;
    }
    TYPE& GetPrev(POSITION& rPosition) {
        Node* p = FromPos(rPosition);
        ASSERT(p != nullptr);
        rPosition = ToPos(p->pPrev);
        return p->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const {
        Node* p = FromPos(rPosition);
        ASSERT(p != nullptr);
        rPosition = ToPos(p->pPrev);
        return p->data;
    }
    TYPE& GetAt(POSITION position) {
        ASSERT(position != nullptr);
        return FromPos(position)->data;
    }
    const TYPE& GetAt(POSITION position) const {
        ASSERT(position != nullptr);
        return FromPos(position)->data;
    }
    void SetAt(POSITION pos, ARG_TYPE newElement) {
        ASSERT(pos != nullptr);
        FromPos(pos)->data = newElement;
    }
    void RemoveAt(POSITION position) {
        ASSERT(position != nullptr);
        // A NULL position is ignored in release builds.
        if (position)
            FreeNode(FromPos(position));
    }
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
        // NULL inserts at the head. InsertAfter's NULL goes to the tail; after the last node,
        // pNext is null, so LinkBefore appends there too.
        if (!position)
            return AddHead(newElement);
        return ToPos(LinkBefore(FromPos(position), newElement));
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
        if (!position)
            return AddTail(newElement);
        return ToPos(LinkBefore(FromPos(position)->pNext, newElement));
    }
    // Searches from the element after startAfter (from the head when NULL); NULL when absent.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        Node* p = startAfter ? FromPos(startAfter)->pNext : m_pHead;
        for (; p; p = p->pNext)
            if (p->data == searchValue)
                return ToPos(p);
        return nullptr;
    }
    // The position of the zero-based nIndex-th element; NULL when out of range.
    POSITION FindIndex(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* p = m_pHead;
        // Walks from the head, so the cost grows with nIndex.
        while (nIndex-- > 0)
            p = p->pNext;
        return ToPos(p);
    }

private:
    static POSITION ToPos(Node* p) { return reinterpret_cast<POSITION>(p); }
    static Node* FromPos(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    // A null pBefore appends at the tail. Inserting before the head leaves pPrev null, so the node
    // becomes the new head. m_pHead, m_pTail and m_nCount are kept in step here and in FreeNode.
    Node* LinkBefore(Node* pBefore, ARG_TYPE value) {
        Node* p = new Node{nullptr, nullptr, TYPE(value)};
        p->pNext = pBefore;
        p->pPrev = pBefore ? pBefore->pPrev : m_pTail;
        if (p->pPrev)
            p->pPrev->pNext = p;
        else
            m_pHead = p;
        if (pBefore)
            pBefore->pPrev = p;
        else
            m_pTail = p;
        ++m_nCount;
        return p;
    }
    // Unlinks the node, moves the head or tail past it when it was one, then deletes it.
    void FreeNode(Node* p) {
        if (p->pPrev)
            p->pPrev->pNext = p->pNext;
        else
            m_pHead = p->pNext;
        if (p->pNext)
            p->pNext->pPrev = p->pPrev;
        else
            m_pTail = p->pPrev;
        --m_nCount;
        delete p;
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

// Declaring AddHead and AddTail here hides all of CList's overloads, so each form callers need is
// declared again.
class CStringList : public CList<CString, const CString&> {
    DECLARE_DYNAMIC(CStringList)
public:
    CStringList() = default;
    explicit CStringList(INT_PTR nBlockSize) {}
    POSITION AddHead(const CString& s) { return CList::AddHead(s); }
    POSITION AddTail(const CString& s) { return CList::AddTail(s); }
    POSITION AddHead(const char* psz) { return CList::AddHead(CString(psz)); }
    POSITION AddTail(const char* psz) { return CList::AddTail(CString(psz)); }
    void AddHead(const CStringList* pNewList) { CList::AddHead(pNewList); }
    void AddTail(const CStringList* pNewList) { CList::AddTail(pNewList); }
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    CPtrList() = default;
    explicit CPtrList(INT_PTR nBlockSize) {}
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObList)
public:
    CObList() = default;
    explicit CObList(INT_PTR nBlockSize) {}
};

// Keyed map over std::map (KEY needs operator<). A POSITION names an entry; GetNextAssoc walks in key order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject {
    using Map = std::map<KEY, VALUE>;

public:
    CMap() = default;
    // The block size is ignored.
    explicit CMap(INT_PTR nBlockSize) {}

    INT_PTR GetCount() const { return (INT_PTR)m_map.size(); }
    INT_PTR GetSize() const { return (INT_PTR)m_map.size(); }
    BOOL IsEmpty() const { return m_map.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        // The argument is converted to KEY, e.g. LPCTSTR to CString. rValue is left untouched when
        // the key is absent.
        auto it = m_map.find(KEY(key));
        if (it == m_map.end())
            return FALSE;
        rValue = it->second;
        return TRUE;
    }
    // The value for key, inserted value-initialised when absent.
    VALUE& operator[](ARG_KEY key) { return m_map[KEY(key)]; }
    // Inserts the key or overwrites its value.
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { m_map[KEY(key)] = newValue; }
    // TRUE only when the key was present.
    BOOL RemoveKey(ARG_KEY key) { return m_map.erase(KEY(key)) > 0; }
    void RemoveAll() { m_map.clear(); }
    // Neither call touches the map. GetHashTableSize returns a fixed number that does not depend
    // on the contents.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {}
    UINT GetHashTableSize() const { return 17; }

    // A position is the address of the std::map entry. It stays valid while that entry is in the
    // map, since std::map does not move entries when others are added or removed.
    POSITION GetStartPosition() const { return m_map.empty() ? nullptr : ToPos(&*m_map.begin()); }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        ASSERT(rNextPosition != nullptr);
        // The entry is found again by its key and the iterator stepped to the next one, so the
        // walk goes in ascending key order with one lookup per step. Removing the entry a position
        // names makes that position unusable.
        auto* entry = reinterpret_cast<const typename Map::value_type*>(rNextPosition);
        rKey = entry->first;
        rValue = entry->second;
        auto it = m_map.find(entry->first);
        ++it;
        rNextPosition = it == m_map.end() ? nullptr : ToPos(&*it);
    }

private:
    static POSITION ToPos(const typename Map::value_type* p) {
        return reinterpret_cast<POSITION>(const_cast<typename Map::value_type*>(p));
    }
    Map m_map;
};

// String keys are stored as CString, so lookups compare contents rather than pointers.
// Pointer-keyed maps order by address.
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {};
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {};
class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {};

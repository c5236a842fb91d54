// Pin records and the view's pin table. Every connection point of the diagram is one record that names its
// block by symbol; links name pins by id. The table owns its records by value, in insertion order, and keeps
// an index of the ids for FindById, made when first needed and made again after any change of the records.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <utility>

namespace fbd {

class PinRecord {
public:
    PinRecord() = default;
    virtual ~PinRecord() = default;
    PinRecord(const PinRecord&) = default;
    PinRecord& operator=(const PinRecord&) = default;

    // Nonzero when the sheet point lies in the square of 8 around the pin (left and top edges in).
    BOOL HitTest(int x, int y) const;

    int m_nPinId = 0;
    CPoint m_ptPin{0, 0};
    int m_nPinKind = 0; // 0 input, nonzero output
    CString m_strBlockSymbol;
    int m_bConnected = 0;
    int m_nValue = 0;     // written by the simulator while it evaluates (the pin's current state)
    int m_nPrevValue = 0; // the state of the previous scan, read for a connected input
    CString m_strConnection;
    int m_nExtra = 0; // kept and copied; stored by the project file under one old header only
    int m_nLinkCount = 0;
    CString m_strPinNo;
    int m_nSourceId = 0;
    int m_bValueInput = 0; // set by the program read from the relay: the input carries a value

    bool operator==(const PinRecord&) const = default;
};

// The records of a pin table: a deque that counts every access able to change it (non-const element access,
// iterators, inserting, erasing, assigning). The table's id index remembers the count it was made at and is
// made again when the count has moved on, so code that edits the records directly keeps lookups right.
class PinQueue : public std::deque<PinRecord> {
    using Base = std::deque<PinRecord>;

public:
    PinQueue() = default;
    PinQueue(const PinQueue& other) : Base(other) {}
    PinQueue(PinQueue&& other) noexcept : Base(std::move(other)) { other.Touch(); }
    PinQueue(const Base& other) : Base(other) {}
    PinQueue(std::initializer_list<PinRecord> list) : Base(list) {}
    PinQueue& operator=(const PinQueue& other) {
        Base::operator=(other);
        Touch();
        return *this;
    }
    PinQueue& operator=(PinQueue&& other) noexcept {
        Base::operator=(std::move(other));
        Touch();
        other.Touch();
        return *this;
    }
    PinQueue& operator=(const Base& other) {
        Base::operator=(other);
        Touch();
        return *this;
    }
    ~PinQueue() = default;

    // The number of accesses so far that could have changed a record or the order.
    std::uint64_t Changes() const { return m_changes; }

    reference operator[](size_type i) {
        Touch();
        return Base::operator[](i);
    }
    const_reference operator[](size_type i) const { return Base::operator[](i); }
    reference at(size_type i) {
        Touch();
        return Base::at(i);
    }
    const_reference at(size_type i) const { return Base::at(i); }
    reference front() {
        Touch();
        return Base::front();
    }
    const_reference front() const { return Base::front(); }
    reference back() {
        Touch();
        return Base::back();
    }
    const_reference back() const { return Base::back(); }
    iterator begin() {
        Touch();
        return Base::begin();
    }
    const_iterator begin() const { return Base::begin(); }
    iterator end() {
        Touch();
        return Base::end();
    }
    const_iterator end() const { return Base::end(); }
    reverse_iterator rbegin() {
        Touch();
        return Base::rbegin();
    }
    const_reverse_iterator rbegin() const { return Base::rbegin(); }
    reverse_iterator rend() {
        Touch();
        return Base::rend();
    }
    const_reverse_iterator rend() const { return Base::rend(); }

    void clear() {
        Touch();
        Base::clear();
    }
    void push_back(const PinRecord& pin) {
        Touch();
        Base::push_back(pin);
    }
    void push_back(PinRecord&& pin) {
        Touch();
        Base::push_back(std::move(pin));
    }
    void push_front(const PinRecord& pin) {
        Touch();
        Base::push_front(pin);
    }
    template <class... Args> reference emplace_back(Args&&... args) {
        Touch();
        return Base::emplace_back(std::forward<Args>(args)...);
    }
    template <class... Args> reference emplace_front(Args&&... args) {
        Touch();
        return Base::emplace_front(std::forward<Args>(args)...);
    }
    template <class... Args> iterator emplace(const_iterator pos, Args&&... args) {
        Touch();
        return Base::emplace(pos, std::forward<Args>(args)...);
    }
    void pop_back() {
        Touch();
        Base::pop_back();
    }
    void pop_front() {
        Touch();
        Base::pop_front();
    }
    template <class... Args> iterator insert(const_iterator pos, Args&&... args) {
        Touch();
        return Base::insert(pos, std::forward<Args>(args)...);
    }
    iterator insert(const_iterator pos, std::initializer_list<PinRecord> list) {
        Touch();
        return Base::insert(pos, list);
    }
    iterator erase(const_iterator pos) {
        Touch();
        return Base::erase(pos);
    }
    iterator erase(const_iterator first, const_iterator last) {
        Touch();
        return Base::erase(first, last);
    }
    template <class... Args> void assign(Args&&... args) {
        Touch();
        Base::assign(std::forward<Args>(args)...);
    }
    void assign(std::initializer_list<PinRecord> list) {
        Touch();
        Base::assign(list);
    }
    template <class... Args> void resize(Args&&... args) {
        Touch();
        Base::resize(std::forward<Args>(args)...);
    }
    void swap(PinQueue& other) noexcept {
        Touch();
        other.Touch();
        Base::swap(other);
    }

private:
    void Touch() { ++m_changes; }
    std::uint64_t m_changes = 0;
};

class PinTable {
public:
    PinTable();
    PinTable(const PinTable& other);
    PinTable& operator=(const PinTable& other);
    PinTable(PinTable&& other) noexcept;
    PinTable& operator=(PinTable&& other) noexcept;
    virtual ~PinTable();

    // Id of the first pin in table order whose square holds the point, skipping the pins of split items
    // (block symbols starting with "1" to "9"); -1 when none.
    int HitTest(int x, int y) const;
    // The largest pin id; 0 for an empty table or when no id is positive.
    int GetMaxId() const;

    // Appends a record and counts it.
    void Add(const PinRecord& pin);
    int Size() const;
    // The last record with the id, or nullptr. Through the id index: constant time while the records stay
    // as they are.
    const PinRecord* FindById(int nPinId) const;
    PinRecord* FindById(int nPinId);
    // The position of the first record with the id (within Size()), or -1.
    int IndexOfId(int nPinId) const;

    int m_nCount = 0;
    PinQueue m_pins;

    // Same count and the same records in the same order (the id index is a cache, not part of the value).
    bool operator==(const PinTable& other) const {
        return m_nCount == other.m_nCount &&
               static_cast<const std::deque<PinRecord>&>(m_pins) == static_cast<const std::deque<PinRecord>&>(other.m_pins);
    }

private:
    struct IdIndex;
    // Positions of the first and last record of an id, or {-1, -1}; the index is made or made again first.
    std::pair<int, int> Locate(int nPinId) const;
    mutable std::unique_ptr<IdIndex> m_index;
};

} // namespace fbd

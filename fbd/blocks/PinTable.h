// Pin records and the view's pin table. Every connection point of the diagram is one record that names its
// block by symbol; links name pins by id. The table owns its records by value, in insertion order.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

#include <deque>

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

class PinTable {
public:
    PinTable() = default;
    PinTable(const PinTable& other) = default;
    PinTable& operator=(const PinTable& other) = default;
    virtual ~PinTable();

    // Id of the first pin in table order whose square holds the point, skipping the pins of split items
    // (block symbols starting with "1" to "9"); -1 when none.
    int HitTest(int x, int y) const;
    // The largest pin id; 0 for an empty table or when no id is positive.
    int GetMaxId() const;

    // Appends a record and counts it.
    void Add(const PinRecord& pin);
    int Size() const;
    // The last record with the id, or nullptr.
    const PinRecord* FindById(int nPinId) const;
    PinRecord* FindById(int nPinId);

    int m_nCount = 0;
    std::deque<PinRecord> m_pins;

    bool operator==(const PinTable&) const = default;
};

} // namespace fbd

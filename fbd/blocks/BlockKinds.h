// The block kinds of the FBD diagram as data: one row per kind, named by its type code, with everything the
// editor, the capacity count, the operand pool and the project file need to know of a kind: its class, its
// pins in each mode (bit or analog, loop inputs), its operand kind and number field, its program bytes, its
// symbol picture and property dialog. Code that needs a property of a kind reads the row instead of testing
// type codes; a switch on the type code remains only where the code is itself the data (the project file's
// record of each kind).
#pragma once

#include "platform/core/WinTypes.h"

#include <initializer_list>
#include <optional>
#include <span>

namespace fbd {

class CItemBase;

// The type codes a block can have. The numbers are those of the project file and the relay program.
enum class BlockType : int {
    Input = 2,         // I
    AnalogInput = 3,   // Ai
    HsInput = 4,       // HS-I, the 1 kHz input
    Output = 5,        // Q
    XInput = 6,        // X, extension input
    YOutput = 7,       // Y, extension output
    Marker = 8,        // M
    NMarker = 9,       // N
    Hmi = 10,          // H, text screen
    Pwm = 11,          // P
    Shift = 12,        // S
    DataLink = 13,     // L
    High = 14,         // constant 1
    Low = 15,          // constant 0
    Pulse = 16,        // pulse relay
    RsTrigger = 17,    // RS
    Dif = 18,          // D, rising edge
    Ddif = 19,         // d, falling edge
    Timer = 20,        // T
    Counter = 21,      // C
    Rtc = 22,          // clock switch
    Comparator = 23,   // analog comparator
    And = 24,          //
    AndEdge = 25,      //
    Nand = 26,         //
    NandEdge = 27,     //
    Or = 28,           //
    Nor = 29,          //
    Xor = 30,          //
    Not = 31,          //
    Z = 32,            // Z operand
    AnalogValue = 33,  // V
    Split = 36,        // one end of a cut link
    TempInput = 37,    // AT
    AnalogOutput = 38, // AQ
    DataRegister = 39, // DR
    AddSub = 50,       // AS
    MulDiv = 51,       // MD
    Pid = 52,          // PID
    Mx = 53,           // multiplexer
    Ar = 54,           // analog ramp
    Mu = 57,           // MODBUS
    Boolean = 58,      // truth table
};

inline constexpr int Code(BlockType t) {
    return static_cast<int>(t);
}
inline constexpr bool IsType(int nType, BlockType t) {
    return nType == Code(t);
}
inline constexpr bool IsTypeIn(int nType, std::initializer_list<BlockType> types) {
    for (BlockType t : types)
        if (nType == Code(t))
            return true;
    return false;
}

// The groups of the operand pool, in the pool's order.
enum class OperandKind {
    Input,        // "I"
    AnalogInput,  // "Ai"
    AnalogValue,  // "V"
    TempInput,    // "AT"
    AnalogOutput, // "AQ"
    DataRegister, // "DR"
    AddSub,
    Output,   // "Q"
    XInput,   // "X"
    YOutput,  // "Y"
    Z,        // "Z"
    Hmi,      // "H"
    DataLink, // "L"
    Marker,   // "M"
    NMarker,  // "N"
    Pwm,      // "P"
    Shift,    // "S"
    HsInput,  // "HS-I"
    Timer,
    Counter,
    Rtc,
    Comparator,
    MulDiv,
    Pid,
    Mx,
    Ar,
    Mu,
};
inline constexpr int kOperandKinds = 27;

// A set of pin numbers: bit n stands for pin n.
using PinSet = unsigned;
inline constexpr PinSet Pins(int first, int last) {
    PinSet s = 0;
    for (int n = first; n <= last; ++n)
        s |= 1u << n;
    return s;
}
// Whether pin number n is in the set; numbers outside 0 .. 31 never are.
inline constexpr bool HasPin(PinSet s, int n) {
    return n >= 0 && n < 32 && ((s >> n) & 1u) != 0;
}

// The pins of a kind in one mode. Output pins are numbered "0" upwards, input pins "1" upwards; a block has
// outputs first in its pin count, the rest are inputs. Sets of inputs name pins by number.
inline constexpr int kKeepPins = -1;
struct PinLayout {
    int pins = 0;          // pin count a block placed in this mode gets; kKeepPins: the mode keeps the count
    int outputs = 0;       // outputs "0" .. outputs - 1
    PinSet analogIn = 0;   // inputs that carry an analog value (the far end of a new link)
    PinSet acceptIn = 0;   // of those, the ones that take an analog link while free
    PinSet nearIn = 0;     // inputs that count as analog where a new link starts
    bool nearOut1 = false; // output 1 counts as analog where a new link starts
    PinSet operandIn = 0;  // inputs an analog operand block (Ai, V, AT, AQ) may feed
    PinSet unusedIn = 0;   // inputs the mode does not use: nothing links to them
    bool unusedOut1 = false; // output 1 is not used in this mode
    bool hsCountIn1 = false; // input 1 counts pulses of a 1 kHz input and takes nothing else
    int loopInputs = 0;      // inputs 1 .. loopInputs carry the block's signal for the feedback search
    int routeInputs = 1;     // inputs whose first link route is staggered by 10 units each
    int linkRouteInputs = 1; // the same for the first route a link record draws itself
    int programBytes = 0;    // bytes of the block in the relay program
};

// What a kind is, as flags of its row.
enum KindFlag : unsigned {
    kKindNamedOperand = 1u << 0,        // takes a named operand (I01, Q03 ...) from the pool as its symbol
    kKindNumbered = 1u << 1,            // a function block that counts against the block limit
    kKindBlockLimit = 1u << 2,          // placing it is refused at the block limit and the program byte limit
    kKindPlacingDialog = 1u << 3,       // placing it runs its property dialog
    kKindRuleMode = 1u << 4,            // its mode selects the link rules (the kinds without: mode 0)
    kKindAnalogCapable = 1u << 5,       // has analog pins: the analog/digital link rule applies
    kKindAnalogSource = 1u << 6,        // its output feeds analog inputs only
    kKindAnalogOperand = 1u << 7,       // an analog operand whose links net tracing checks itself
    kKindAnalogWhileFree = 1u << 8,     // every pin is analog while no link leaves it
    kKindAnalogOutputs = 1u << 9,       // every output pin is analog and takes an analog link
    kKindHighSpeedSource = 1u << 10,    // feeds the counting input of a high-speed counter and nothing else
    kKindLoopWalk = 1u << 11,           // the feedback search walks through it
    kKindTall = 1u << 12,               // 60 by 120 on the sheet
    kKindNewFirmware = 1u << 13,        // needs a relay of the second capacity file
    kKindNotInOldFiles = 1u << 14,      // project files of version 2.5 and below have no record of it
    kKindMarkNumberOnLoad = 1u << 15,   // reading a project marks its number used in the pool
    kKindSimulationSwitch = 1u << 16,   // a press on it while simulating shows the switch pointer
    kKindMonitorSwitch = 1u << 17,      // a press on it while monitoring shows the switch pointer
    kKindNoNumberInOldFiles = 1u << 18, // its record in files of version 2.5 and below holds no number
};

// When a kind's property dialog may change the values that a running simulation or monitor also changes.
enum class EditingFlag {
    None,                // the dialog has no such values
    NoSimulation,        // editable while no simulation runs
    NoSimulationMonitor, // editable while neither a simulation nor a monitor runs
};

// When the block references inside the HMI screens are renewed after a kind's property dialog.
enum class HmiRenewal {
    Never,
    OkNameChanged, // after OK, when the operand name changed
    Ok,            // after OK
    Closed,        // after the dialog closed, with OK or not
};

// How a kind's property dialog is run (the dialog dispatcher reads it). Cancel, Esc and the close box end
// every kind's dialog without a change of the block; a kind renewed on every close (the timer) still brings
// the HMI screens up to date then. `cancelCloses`: Cancel runs the closing steps as OK does (an undo step, the
// redraw, the modified mark); the data register and the analog function blocks end without them.
struct BlockPropsFrame {
    EditingFlag editing = EditingFlag::None;
    HmiRenewal hmi = HmiRenewal::Never;
    bool cancelCloses = true;
};

// The input pins a kind's evaluation reads before it changes anything. The simulator evaluates their sources
// first, in this order, so a chain of links is followed without the kinds' evaluations nested in each other. A
// pin read only after the block changed a value (a counter's reset) is not among them.
struct FirstReads {
    enum class Pins : unsigned char {
        None,
        FirstInput, // the block's first input pin, whatever its number
        Numbered,   // pins 1 .. count by number: the first pin with the number, input or output
        Inputs,     // input pins 1 .. count by number
    };
    Pins pins = Pins::None;
    unsigned char count = 0;
    // The modes in which the last of them is read (bit m: mode m); 0: every mode.
    unsigned lastInModes = 0;
};

struct BlockKind {
    BlockType type;
    const char* name;       // the kind's name as the sheet's hover text shows it; empty for the split item
    const char* className;  // class name
    bool ownRuntimeClass;   // false: the class answers the run-time class query with CItemBase's
    CItemBase* (*create)(); // a new object of the kind's class, type code and pin count not yet stored
    int pinCount;           // pins of a new block
    const char* prefix;     // symbol prefix: the pool's operand name prefix, "B" for function blocks
    std::optional<OperandKind> operand; // the pool group its numbers or names come from
    int* (*number)(CItemBase&);    // the block's number within its kind (1 .. the model's count), or null
    int (*mode)(const CItemBase&); // the block's mode, or null for kinds without modes
    std::span<const PinLayout> layouts; // by mode; the last row serves every mode beyond the others
    UINT symbolId;                      // picture of a new block
    UINT dialogId;                      // template of its property dialog
    unsigned flags;
    BlockPropsFrame props = {};         // how its property dialog closes
    FirstReads firstReads = {};         // the inputs its evaluation reads first

    bool Is(KindFlag f) const { return (flags & f) != 0; }
    // The pin layout of a mode; modes outside the table take the table's last row.
    const PinLayout& Layout(int nMode) const;
    // The mode of a block of this kind: 0 for kinds without modes.
    int ModeOf(const CItemBase& block) const;
    // The block's number within its kind; none for kinds without numbers.
    std::optional<int> NumberOf(const CItemBase& block) const;
};

// Every kind, in type code order.
std::span<const BlockKind> BlockKinds();
// The row of a type code, or nullptr for a code no block has.
const BlockKind* FindBlockKind(int nType);
// The row of a named type.
const BlockKind& KindOf(BlockType type);

// The flags of a type code; none for a code without a row.
bool KindHas(int nType, KindFlag f);
// The layout of a type code in a mode; the empty layout for a code without a row.
const PinLayout& LayoutOf(int nType, int nMode);
// Tall kinds (PID, MX, AR) are 120 units high.
bool IsTallType(int nType);

} // namespace fbd

// The one definition of the FBD block symbols: a row per block kind and mode variant with its three bitmap
// ids (normal, simulation, monitor), its body size, where its pins stand and what its face shows; and the
// painter that turns a row into the three pictures. Pin places are in sheet units, as the sheet editor puts
// the pins; a 48-pixel picture spans 60 sheet units, so a pin at sheet y stands at pixel y * 48 / 60.
#pragma once

#include "tools/symbolgen/Canvas.h"

#include <string>
#include <vector>

namespace symbolgen {

enum class Body { Square, Tall, Split };

// Pictograms drawn under (or instead of) the caption.
enum class Picto {
    None,
    Contact,
    Coil,
    AnalogWave,
    PulseTrain,
    Thermometer,
    Keypad,
    Screen,
    LinkArrows,
    ShiftArrows,
    PwmWave,
    PulseRelay,
    RisingEdge,
    FallingEdge,
    SmallRisingEdge,
    SmallFallingEdge,
    TimerOnDelay,
    TimerOffDelay,
    TimerFlash,
    CounterDigits,
    CounterKhz,
    RtcClock,
    HighLevel,
    LowLevel,
    Register,
    AddSub,
    MulDiv,
    PidResponse,
    Mux,
    RampTwoLevel,
    RampFourLevel,
    Modbus,
    TruthTable,
    SplitArrow,
    SplitNotch,
};

struct SymbolDef {
    int type;            // block type code
    std::string variant; // which modes the row serves ("" when the kind has one row)
    int ids[3];          // normal, simulation, monitor; equal ids mean one picture for every state
    Body body;
    std::vector<int> inputs;  // sheet y of each input pin, relative to the block's top
    std::vector<int> outputs; // sheet y of each output pin
    std::string caption;      // upper-case caption at the top of the face
    int captionScale;         // 1 or 2
    Picto picto;
    bool negated; // a negation circle on the output
    // A name beside each input stub, inside the frame, in the order of inputs; empty: none. A face that names
    // its inputs draws neither caption nor pictogram.
    std::vector<std::string> inputLabels = {};
};

enum class State { Normal = 0, Simulation = 1, Monitor = 2 };

const std::vector<SymbolDef>& SymbolDefinitions();

// The picture of one row in one state.
Canvas PaintSymbol(const SymbolDef& def, State state);

// The normal pictures of the block picture strip (bitmap 570), in strip order, as bitmap ids.
const std::vector<int>& StripOrder();
inline constexpr int kStripBitmapId = 570;

} // namespace symbolgen

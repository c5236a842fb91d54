// The capacity rule, the description texts and the writers of the model files. The rule reads the model code
// bits only; the plain and the older-firmware capacity files differ by fixed limits applied to the same
// records, and the description of every model is made from the same bits.
#include "tools/datagen/ModelFiles.h"

#include "tools/datagen/FileOut.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace datagen {

namespace {

bool Has(std::uint8_t code, ModelBit bit) {
    return (code & bit) != 0;
}

// A large body gives 12 inputs, and a small AC body without the eight-input bit gives 6. Every
// other code gives 8. For example, 0x08 gives 6 and 0x48 gives 8.
int InputCount(std::uint8_t code) {
    if (Has(code, kBitLarge))
        return 12;
    return Has(code, kBitAcSupply) && !Has(code, kBitEightIn) ? 6 : 8;
}

// Terminals 7-8 of an eight-input small body are the analog inputs I09 and I0A; an AC large body has none.
int AnalogInputCount(std::uint8_t code) {
    // A small body has two analog inputs exactly when InputCount gives it 8.
    if (Has(code, kBitLarge))
        return Has(code, kBitAcSupply) ? 0 : 4;
    return InputCount(code) == 8 ? 2 : 0;
}

int OutputCount(std::uint8_t code) {
    return Has(code, kBitLarge) ? 8 : 4;
}

// Accepts 1 to kMaxModelName characters, each from 0x21 to 0x7E, so a name never holds a blank.
void CheckName(const std::string& name) {
    if (name.empty() || name.size() > kMaxModelName)
        throw std::invalid_argument("model name \"" + name + "\" must have 1 to 19 characters");
    for (unsigned char c : name)
        if (std::isspace(c) || c < 0x21 || c > 0x7E)
            throw std::invalid_argument("model name \"" + name + "\" must be one word of printable ASCII");
}

// A line may be empty. Any byte from 0x20 to 0x7E is allowed, so blanks inside a line are fine.
void CheckLine(const std::string& line) {
    if (line.size() > kMaxDescriptionLine)
        throw std::invalid_argument("description line \"" + line + "\" is longer than " +
                                    std::to_string(kMaxDescriptionLine) + " characters");
    for (unsigned char c : line)
        if (c < 0x20 || c > 0x7E)
            throw std::invalid_argument("description line \"" + line +
                                        "\" holds a control or non-ASCII byte");
    // The reader skips whitespace after the count, so a leading blank would vanish from a first line.
    if (!line.empty() && line.front() == ' ')
        throw std::invalid_argument("description line \"" + line + "\" begins with a blank");
}

} // namespace

// Builds the name from the bits in a fixed order: size digits, output type, add-on N, supply, then
// the L, H and E suffixes. Example: 0x5A (eight-in, large, AC, add-on) gives the prefix followed
// by 20HRN-AH.
std::string ModelName(std::uint8_t code) {
    std::string name = "Zeph-";
    name += Has(code, kBitLarge) ? "20" : (Has(code, kBitAcSupply) && !Has(code, kBitEightIn) ? "10" : "12");
    name += Has(code, kBitTransistor) ? "HT" : "HR";
    if (Has(code, kBitAddOn))
        name += 'N';
    name += Has(code, kBitAcSupply) ? "-A" : "-D";
    if (Has(code, kBitDataLink))
        name += 'L';
    if (Has(code, kBitEightIn))
        name += 'H';
    if (Has(code, kBitSeriesE))
        name += 'E';
    return name;
}

// Most counts are fixed limits. The bits set only the I/O counts, L, H, PWM and the fast inputs.
// Example: 0x34 (data link, large, transistor) gives 12 inputs, 4 analog, 8 outputs, L 8, H 31,
// PWM 2 and 2 fast inputs.
ModelRecord PlainCapacity(std::uint8_t code) {
    ModelRecord r;
    r.name = ModelName(code);
    auto& c = r.counts;
    c[kInput] = InputCount(code);
    c[kAnalogInput] = AnalogInputCount(code);
    c[kOutput] = OutputCount(code);
    c[kMarker] = 63;
    c[kNMarker] = 63;
    c[kX] = 12;
    c[kY] = 12;
    c[kL] = Has(code, kBitDataLink) ? 8 : 0;
    // An add-on display unit has no text screens, so H is 0.
    c[kH] = Has(code, kBitAddOn) ? 0 : 31;
    c[kPWM] = Has(code, kBitTransistor) ? 2 : 0;
    c[kShift] = 1;
    c[kRTC] = 31;
    c[kTimer] = 31;
    c[kCounter] = 31;
    c[kComparatorAnalog] = 31;
    c[k1KHzInput] = Has(code, kBitAcSupply) ? 0 : 2;
    c[kAS] = 31;
    c[kMD] = 31;
    c[kPID] = 15;
    c[kMX] = 15;
    c[kAR] = 15;
    c[kZ] = 4;
    c[kAT] = 4;
    c[kAQ] = 4;
    c[kDR] = 240;
    return r;
}

// Keeps the name and the I/O counts of the plain record. Six counts are capped at 15, so 31
// becomes 15 and H 0 stays 0. PWM is capped at 1, and ten counts are set to 0.
ModelRecord OlderFirmwareCapacity(const ModelRecord& plain) {
    ModelRecord r = plain;
    auto& c = r.counts;
    for (CapacityField f : {kTimer, kCounter, kRTC, kComparatorAnalog, kMarker, kH})
        c[f] = std::min(c[f], 15);
    c[kPWM] = std::min(c[kPWM], 1);
    for (CapacityField f : {kNMarker, kShift, kAS, kMD, kPID, kMX, kAR, kAT, kAQ, kDR})
        c[f] = 0;
    return r;
}

std::array<std::string, kDescriptionLines> Description(std::uint8_t code) {
    const int inputs = InputCount(code);
    const int analog = AnalogInputCount(code);
    const int outputs = OutputCount(code);
    // The last output number follows the output count: Q08 for a large body, otherwise Q04.
    const std::string lastOutput = outputs == 8 ? "Q08" : "Q04";

    std::string io = "I/O: " + std::to_string(inputs) + " inputs";
    if (analog > 0)
        io += " (" + std::to_string(analog) + " analog)";
    io += ", " + std::to_string(outputs) + " outputs";

    // The analog line follows AnalogInputCount: 4 names I09-I0C, 2 names I09 and I0A, and anything
    // else gives "none".
    std::string analogLine = "Analog in: none";
    if (analog == 4)
        analogLine = "Analog in: I09-I0C, 0-10 V";
    else if (analog == 2)
        analogLine = "Analog in: I09 and I0A, 0-10 V";

    // The line order is the file order. Each model always contributes the same eleven lines,
    // starting with its name.
    return {
        ModelName(code),
        io,
        Has(code, kBitAcSupply) ? "Supply: 100-240 V AC, 50/60 Hz" : "Supply: 24 V DC",
        Has(code, kBitTransistor) ? "Outputs: Q01-" + lastOutput + ", transistor 0.5 A"
                                  : "Outputs: Q01-" + lastOutput + ", relay contacts 8 A",
        Has(code, kBitAddOn) ? "Display: add-on LCD, no text screens"
                             : "Display: LCD 4 x 16, keys, text screens",
        "Expansion: 3 units, X01-X0C, Y01-Y0C",
        Has(code, kBitTransistor) ? "PWM: 2 outputs, P01 and P02" : "PWM: none",
        Has(code, kBitDataLink) ? "Data link: L01-L08 and MODBUS (MU)" : "Data link: none",
        analogLine,
        Has(code, kBitAcSupply) ? "Fast inputs: none" : "Fast inputs: 2, counting up to 1 kHz",
        Has(code, kBitSeriesE) ? "E unit: takes programs made for E only"
                               : "Clock: real time, summer time rules",
    };
}

// Writes a "Total=N" header, then eleven lines per code with no separator. A list of 31 codes
// therefore gives 1 + 341 lines. Each line is checked before it is appended, so a bad line throws
// before any text is returned.
std::string ModelListText(std::span<const std::uint8_t> codes) {
    std::string text = "Total=" + std::to_string(codes.size()) + "\n";
    for (std::uint8_t code : codes) {
        for (const std::string& line : Description(code)) {
            CheckLine(line);
            text += line;
            text += '\n';
        }
    }
    return text;
}

// Each record becomes 26 "key=value" lines. Mode carries the name, and counts[f] pairs with
// kCapacityKeys[f + 1] because key 0 is the name. This relies on CapacityField and kCapacityKeys
// listing the counts in the same order.
std::string CapacityFileText(const std::vector<ModelRecord>& records) {
    std::string text;
    for (const ModelRecord& r : records) {
        CheckName(r.name);
        text += std::string(kCapacityKeys[0]) + "=" + r.name + "\n";
        for (int f = 0; f < kCapacityFieldCount; ++f)
            text += std::string(kCapacityKeys[f + 1]) + "=" + std::to_string(r.counts[f]) + "\n";
    }
    return text;
}

// Both record lists grow together, so index i in each describes the same code. The three files are
// written one after another. A write that throws leaves the files after it untouched.
void WriteModelFiles(const std::string& dir, const std::string& base, std::span<const std::uint8_t> codes) {
    std::vector<ModelRecord> plain;
    std::vector<ModelRecord> older;
    for (std::uint8_t code : codes) {
        plain.push_back(PlainCapacity(code));
        // The older record is derived from the plain record just pushed.
        older.push_back(OlderFirmwareCapacity(plain.back()));
    }
    // Build every text before writing any file, so a bad table leaves the old files untouched.
    const std::string list = ModelListText(codes);
    const std::string plainText = CapacityFileText(plain);
    const std::string olderText = CapacityFileText(older);
    WriteFileAtomically(dir + "/" + base + ".spe", list);
    WriteFileAtomically(dir + "/" + base + ".typ", plainText);
    WriteFileAtomically(dir + "/" + base + "2.typ", olderText);
}

} // namespace datagen

// The model files of a brand: the model list (".spe") and the two capacity files (".typ", "2.typ"). All three
// come from one list of relay model codes and one rule that turns a code into a name, capacities and a
// description, so they always list the same models in the same order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datagen {

// Model code bits: what each one adds to or takes from a relay.
enum ModelBit : std::uint8_t {
    kBitSeriesE = 0x01,    // E unit: takes only programs made for an E unit
    kBitAddOn = 0x02,      // add-on display and keys, no HMI text screens
    kBitTransistor = 0x04, // transistor outputs and PWM
    kBitAcSupply = 0x08,   // AC supply: no analog inputs, no fast inputs
    kBitLarge = 0x10,      // large body: 12 inputs, 8 outputs
    kBitDataLink = 0x20,   // data link L01-L08 and MODBUS
    kBitEightIn = 0x40,    // eight input terminals on the small body
};

// The capacity keys in file order; "Mode" is the name, the other 25 are counts.
inline constexpr std::array<const char*, 26> kCapacityKeys = {
    "Mode",       "Input", "Analog input", "Output", "Marker", "N Marker", "X",       "Y",
    "L",          "H",     "PWM",          "Shift",  "RTC",    "Timer",    "Counter", "Comparator Analog",
    "1KHz Input", "AS",    "MD",           "PID",    "MX",     "AR",       "Z",       "AT",
    "AQ",         "DR"};

// Index of each count in ModelRecord::counts (key index - 1).
enum CapacityField {
    kInput,
    kAnalogInput,
    kOutput,
    kMarker,
    kNMarker,
    kX,
    kY,
    kL,
    kH,
    kPWM,
    kShift,
    kRTC,
    kTimer,
    kCounter,
    kComparatorAnalog,
    k1KHzInput,
    kAS,
    kMD,
    kPID,
    kMX,
    kAR,
    kZ,
    kAT,
    kAQ,
    kDR,
    kCapacityFieldCount
};

constexpr int kDescriptionLines = 11;
// Longest description line written. A reader takes at most 42 characters a line, line feed included; two
// characters of margin keep a line whole even when a copy of the file gains CR LF line ends.
constexpr std::size_t kMaxDescriptionLine = 40;
constexpr std::size_t kMaxModelName = 19;

struct ModelRecord {
    std::string name;
    std::array<int, kCapacityFieldCount> counts{};
};

// The models of the brand "DRAVIK", model index order.
inline constexpr std::array<std::uint8_t, 31> kDravikModelCodes = {
    0x08, 0x00, 0x40, 0x04, 0x0A, 0x02, 0x06, 0x0B, 0x03, 0x07, 0x18, 0x10, 0x50, 0x14, 0x1A, 0x12,
    0x16, 0x1B, 0x13, 0x17, 0x30, 0x34, 0x42, 0x43, 0x52, 0x53, 0x48, 0x4A, 0x58, 0x5A, 0x70};

std::string ModelName(std::uint8_t code);
// Capacities for current firmware (the plain capacity file).
ModelRecord PlainCapacity(std::uint8_t code);
// The same model limited to what firmware up to 2.5 offers (the second capacity file).
ModelRecord OlderFirmwareCapacity(const ModelRecord& plain);
std::array<std::string, kDescriptionLines> Description(std::uint8_t code);

// File texts, line feed line ends. Throw std::invalid_argument when a name or a line breaks the format.
std::string ModelListText(std::span<const std::uint8_t> codes);
std::string CapacityFileText(const std::vector<ModelRecord>& records);

// Writes <dir>/<base>.spe, <dir>/<base>.typ and <dir>/<base>2.typ.
void WriteModelFiles(const std::string& dir, const std::string& base, std::span<const std::uint8_t> codes);

} // namespace datagen

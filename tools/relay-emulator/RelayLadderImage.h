// The ladder records' kind letters, shared by the relay's ladder records and its ladder runner.
#pragma once

#include "lad/program/ElementKinds.h"

#include <string>

namespace relayemu {

// The table of a kind letter ("FW"/"FR" records) or two ("GW"/"GR"); LadTable::None for none.
lad::LadTable LadTableOfLetters(const std::string& letters);

} // namespace relayemu
